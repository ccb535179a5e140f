#pragma once

#include "integration/runwindow.h"
#include "integration/stocktransfer.h"

namespace fat::data {
class Database;
}

namespace fat::integration {

// Moves the current company's staged stock exits (Integras) or entries (Integrae) of the
// period and number limits into the stock system.
class StockTransferWindow : public RunWindow
{
    Q_OBJECT
public:
    using Direction = data::StockGateway::Direction;

    StockTransferWindow(data::Database &db, Direction direction, QWidget *parent = nullptr);

    void run() override;
    // What the last confirmed run did.
    const StockTransferResult &lastResult() const { return result_; }

private:
    data::Database &db_;
    Direction direction_;
    StockTransferResult result_;
};

class Integras : public StockTransferWindow
{
    Q_OBJECT
public:
    explicit Integras(data::Database &db, QWidget *parent = nullptr);
    // The window, or nullptr after saying why it cannot open (no right, no stock database).
    static Integras *create(QWidget *parent);
};

class Integrae : public StockTransferWindow
{
    Q_OBJECT
public:
    explicit Integrae(data::Database &db, QWidget *parent = nullptr);
    static Integrae *create(QWidget *parent);
};

} // namespace fat::integration
