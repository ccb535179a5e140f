/*
 * Starts one shared timer on first use and forwards each timeout as refresh(); zero or negative
 * intervals fall back to the default.
 */
#include "data/refreshtimer.h"

namespace fat::data {

RefreshTimer::RefreshTimer()
{
    timer_.setInterval(DefaultIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &RefreshTimer::refresh);
    timer_.start();
}

RefreshTimer &RefreshTimer::instance()
{
    static RefreshTimer timer;
    return timer;
}

void RefreshTimer::setIntervalMs(int ms)
{
    timer_.setInterval(ms > 0 ? ms : DefaultIntervalMs);
}

} // namespace fat::data
