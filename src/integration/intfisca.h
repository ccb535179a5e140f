#pragma once

#include "integration/fiscalposting.h"
#include "integration/runwindow.h"

#include <memory>

namespace fat::data {
class Database;
}

namespace fat::integration {

// Posts the current company's printed invoices of the period and bounds into the fiscal
// books (Intfisca outgoing, Intfisce incoming): straight into them when the fiscal-books
// database is installed, into the staging tables otherwise; the mode is chosen on opening.
class FiscalPostingWindow : public RunWindow
{
    Q_OBJECT
public:
    using Book = FiscalPosting::Book;

    FiscalPostingWindow(data::Database &db, Book book, QWidget *parent = nullptr);
    ~FiscalPostingWindow() override;

    // m.remoto: staged mode.
    bool remoto() const { return !posting_->direct(); }
    void run() override;
    const FiscalRunResult &lastResult() const { return result_; }

    // The list of what a run left out, as the second message shows it.
    static QString skippedText(const QList<FiscalSkip> &skipped);

private:
    data::Database &db_;
    Book book_;
    std::unique_ptr<FiscalPosting> posting_;
    FiscalRunResult result_;
};

class Intfisca : public FiscalPostingWindow
{
    Q_OBJECT
public:
    explicit Intfisca(data::Database &db, QWidget *parent = nullptr);
    // The window, or nullptr after saying why it cannot open.
    static Intfisca *create(QWidget *parent);
};

class Intfisce : public FiscalPostingWindow
{
    Q_OBJECT
public:
    explicit Intfisce(data::Database &db, QWidget *parent = nullptr);
    static Intfisce *create(QWidget *parent);
};

} // namespace fat::integration
