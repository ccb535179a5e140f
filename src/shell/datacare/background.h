#pragma once

#include <functional>

class QObject;

namespace fat::datacare {

// Runs `work` in a thread of its own and returns when it has ended; meanwhile the calling
// (GUI) thread's events go on, so the windows stay responsive. `work` must not touch the
// run's connection or any widget directly: it goes through onGuiThread for that.
void runInBackground(const std::function<void()> &work);

// Runs `fn` on the thread of `context` (the GUI thread) and waits for it; runs it at once
// when already there.
void onGuiThread(QObject *context, const std::function<void()> &fn);

} // namespace fat::datacare
