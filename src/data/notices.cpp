/*
 * Keeps one process-wide callback, built on first use; a new registration replaces the old one.
 */
#include "data/notices.h"

namespace fat::data {

namespace {
UserNotifier &notifier()
{
    static UserNotifier n;
    return n;
}
} // namespace

void setUserNotifier(UserNotifier n) { notifier() = std::move(n); }

void notifyUser(const QString &title, const QString &text)
{
    if (notifier())
        notifier()(title, text);
}

} // namespace fat::data
