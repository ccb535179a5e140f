/*
 * Runs work on its own thread beneath a local event loop, with blocking calls back to the GUI
 * thread.
 */
#include "shell/datacare/background.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace fat::datacare {

void runInBackground(const std::function<void()> &work)
{
    QThread *thread = QThread::create(work);
    QEventLoop loop;
    // Quit is queued to the calling thread, so an end just before exec is still seen.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    if (!thread->isFinished())
        loop.exec();
    thread->wait();
    delete thread;
}

void onGuiThread(QObject *context, const std::function<void()> &fn)
{
    // A blocking queued call to one's own thread would deadlock.
    if (QThread::currentThread() == context->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(context, fn, Qt::BlockingQueuedConnection);
}

} // namespace fat::datacare
