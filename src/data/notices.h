#pragma once

#include <QString>
#include <functional>

namespace fat::data {

// How the storage layer tells the user something it cannot leave to its caller (a table lock
// refused during the schema upgrade). The window framework routes it to its message service;
// with nothing routed the notice is dropped.
using UserNotifier = std::function<void(const QString &title, const QString &text)>;
void setUserNotifier(UserNotifier notifier);
void notifyUser(const QString &title, const QString &text);

} // namespace fat::data
