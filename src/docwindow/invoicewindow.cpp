#include "docwindow/invoicewindow.h"

#include "data/database.h"
#include "data/error.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QLineEdit>

namespace fat::docwindow {

InvoiceWindow::InvoiceWindow(const QString &windowName, QWidget *parent)
    : DocumentWindow(windowName, QStringLiteral("fatura.nota"), u'R', parent), store_(data::Database::current())
{
}

// header form

void InvoiceWindow::bindHeader(std::function<documents::Nota *()> edited, std::function<void()> refresh)
{
    edited_ = edited;
    bind::connectLists(this, bound_, std::move(edited), std::move(refresh));
}

void InvoiceWindow::showBound(bool lists)
{
    if (!lists) {
        const std::optional<data::Row> company = ui::Session::instance().company();
        box(QStringLiteral("Tempresa"))->setText(company ? company->text(QStringLiteral("razao")) : QString());
    }
    bind::showFields(*this, bound_, shown_ ? &shown_->nota : nullptr, lists);
}

void InvoiceWindow::setTotalsTypable(bool typable)
{
    for (const char *name : {"Tbaseicms", "Ttoticms", "Tpesoliq"})
        box(QString::fromLatin1(name))->setReadOnly(!typable);
}

void InvoiceWindow::onTypedTotals(std::function<void(QLineEdit *, const Decimal &)> typed)
{
    for (const char *name : {"Tbaseicms", "Ttoticms", "Tpesoliq"}) {
        QLineEdit *b = box(QString::fromLatin1(name));
        connect(b, &QLineEdit::textEdited, this, [this, b, typed](const QString &text) {
            if (!edited_())
                return;
            if (const std::optional<Decimal> v = ui::parseAmount(text))
                typed(b, v->rounded(bind::decimals(b)));
        });
    }
}

void InvoiceWindow::takeAgent(int vend, const QVariant &key)
{
    shown_->nota.vend = vend;
    try {
        if (const std::optional<data::Row> a = db().table(QStringLiteral("geral.comissio"))
                                                   .first(data::Filter().equal(QStringLiteral("vend"), key).limit(1)))
            shown_->nota.pcomi = a->decimal(QStringLiteral("perc"));
    } catch (const data::DataError &) {
    }
}

// ---- Moves and their notices, the timed re-read, the searches and the company bar

InvoiceWindow::~InvoiceWindow()
{
    if (opened())
        ui::Session::instance().setTemnota(false);
}

void InvoiceWindow::open()
{
    ui::Session::instance().setTemnota(true);
    DocumentWindow::open();
}

bool InvoiceWindow::showRow(const std::optional<data::Row> &row)
{
    if (!row)
        return false;
    row_ = row;
    showInvoice(row->id());
    return true;
}

void InvoiceWindow::showInvoice(qint64 id)
{
    try {
        shown_ = store_.load(id);
    } catch (const data::DataError &e) {
        ui::messages().message(this, readErrorTitle(), e.message(), ui::Messages::Icon::Critical);
        shown_.reset();
    }
    if (!shown_)
        row_.reset();
    hold_.hold(shown_);
    showShown();
}

void InvoiceWindow::showEmpty()
{
    row_.reset();
    shown_.reset();
    hold_.release();
    showShown();
}

void InvoiceWindow::showAsStored(const std::optional<documents::Invoice> &now) { showStoredOrNext(now ? now->id : 0); }

void InvoiceWindow::rereadShown()
{
    if (keepsForeignShown() && foreignInvoice()) {
        if (!table().byId(shown_->id))
            primeiro(); // deleted elsewhere
        return;
    }
    if (!list().holds(shown_->id)) {
        // Deleted, printed or cancelled elsewhere: it leaves the list.
        primeiro();
        return;
    }
    const std::optional<documents::Invoice> now = store_.load(shown_->id);
    if (now && !sameInvoice(*now, *shown_)) {
        row_ = table().byId(now->id);
        shown_ = now;
        hold_.hold(now);
        showShown();
        troca_figura();
    }
}

Decimal InvoiceWindow::openingIcmsRate() const
{
    try {
        const QString estados = QStringLiteral("geral.estados");
        if (ui::Session::instance().parametr().text(QStringLiteral("calc_icms")) == u"E" && db().dictionary().contains(estados))
            if (const std::optional<data::Row> e =
                    db().table(estados).first(data::Filter().orderBy({QStringLiteral("sigla")}).limit(1)))
                return e->decimal(QStringLiteral("icms"));
    } catch (const data::DataError &) {
    }
    return {};
}

void InvoiceWindow::companyChosen()
{
    if (browsing())
        primeiro();
}

QWidget *InvoiceWindow::openSearch()
{
    if (search_)
        return search_;
    if (!browsing() || !searchOffered())
        return nullptr;
    setHostEnabled(false);
    search_ = buildSearch();
    if (!search_)
        setHostEnabled(true);
    return search_;
}

ui::InvoiceSearchScope InvoiceWindow::invoiceSearchScope() const
{
    // Only the invoices of the list: a row outside it would be shown as if it could be edited.
    data::Filter f;
    f.equal(QStringLiteral("cancela"), false).equal(QStringLiteral("impressa"), false);
    return {ui::Session::instance().companyNumero(), listedDirection(), f};
}

void InvoiceWindow::showListed(const documents::InvoiceKey &key)
{
    if (!browsing())
        return;
    try {
        if (key.empr == ui::Session::instance().companyNumero())
            if (const std::optional<data::Row> r = list().with(QStringLiteral("nota"), key.nota))
                showRow(r);
    } catch (const data::DataError &e) {
        ui::messages().message(this, readErrorTitle(), e.message(), ui::Messages::Icon::Critical);
    }
    troca_figura();
    afterMove();
}

void InvoiceWindow::invoiceSearchClosed()
{
    search_ = nullptr;
    setHostEnabled(true);
    troca_figura();
}

} // namespace fat::docwindow
