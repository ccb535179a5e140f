#pragma once

#include <QObject>
#include <QTimer>

namespace fat::data {

// The process-wide timer on which lists and grids re-read their rows, so that other
// workstations' changes show. 10 seconds unless set otherwise (the invoice window sets 1 s).
class RefreshTimer : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultIntervalMs = 10000;

    static RefreshTimer &instance();

    int intervalMs() const { return timer_.interval(); }
    void setIntervalMs(int ms);

signals:
    void refresh();

private:
    RefreshTimer();
    QTimer timer_;
};

} // namespace fat::data
