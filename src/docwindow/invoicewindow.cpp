#include "docwindow/invoicewindow.h"

#include "data/database.h"
#include "documents/handoff.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace fat::docwindow {

InvoiceWindow::InvoiceWindow(const QString &windowName, QWidget *parent)
    : DocumentWindow(windowName, QStringLiteral("fatura.nota"), u'R', parent), store_(data::Database::current())
{
}

// ---- State: the invoice windows' actions on the invoice shown, under its hold

Acted InvoiceWindow::settle(const InvoiceOutcome &o)
{
    return settled(o, [this](const std::optional<documents::Invoice> &now) { showAsStored(now); });
}

bool InvoiceWindow::passes(const QString &refusal)
{
    tudo_ok_ = hasDocument() && refusal.isEmpty();
    if (!refusal.isEmpty())
        ui::messages().message(this, QStringLiteral("Atenção ..."), refusal, ui::Messages::Icon::Critical);
    return tudo_ok_;
}

bool InvoiceWindow::startStored()
{
    const InvoiceOutcome o = startOnInvoice(hold_, this, db());
    if (!o.done())
        showAsStored(o.stored);
    return o.done();
}

Acted InvoiceWindow::saveDocument()
{
    std::optional<documents::Invoice> saving = toSave();
    if (!saving)
        return Acted::notTried();
    const InvoiceOutcome o = saveShown(hold_, this, store_, *saving, incluindo());
    if (o.done()) {
        shown_ = *saving;
        hold_.hold(*saving);
    }
    return settle(o);
}

Acted InvoiceWindow::saveItems()
{
    std::optional<documents::Invoice> saving = itemsToSave();
    if (!saving)
        return Acted::notTried();
    const InvoiceOutcome o = saveInvoice(hold_, this, store_, *saving, documents::InvoiceStore::Lines::Replace);
    if (o.done()) {
        shown_ = *saving;
        itemsSaved();
    }
    return settle(o);
}

bool InvoiceWindow::confirmRemove()
{
    return ui::messages().question(this, QStringLiteral("Atenção !!!"),
                                   QStringLiteral("Confirma exclusão - Nota fiscal: ") + shown_->nota.nota.trimmed()
                                       + stateDecl_.removeAlso,
                                   ui::Messages::Buttons::YesNo, ui::Messages::Answer::No)
           == ui::Messages::Answer::Yes;
}

Acted InvoiceWindow::removeDocument() { return settle(removeInvoice(hold_, this, store_)); }

bool InvoiceWindow::confirmLineRemove(int at)
{
    const documents::Compnota &line = shown_->lines.at(at);
    return ui::messages().question(this, QStringLiteral("Atenção !!!"),
                                   QStringLiteral("Confirma exclusão - Material: ") + line.item.trimmed()
                                       + QStringLiteral(" - ") + line.nomeitem,
                                   ui::Messages::Buttons::YesNo, ui::Messages::Answer::No)
           == ui::Messages::Answer::Yes;
}

void InvoiceWindow::rereadRow()
{
    try {
        row_ = table().byId(shown_->id);
    } catch (const data::DataError &) {
        row_.reset();
    }
}

data::StockDocument InvoiceWindow::stockDocument() const
{
    const documents::Nota &n = shown_->nota;
    data::StockDocument doc;
    doc.notaId = shown_->id;
    doc.empr = n.empr;
    doc.emissao = n.emissao;
    doc.ndoc = n.nota;
    doc.nsaida = n.nsaida;
    for (const documents::Compnota &l : std::as_const(shown_->lines))
        doc.lines.append({l.item, l.qtde, l.punit});
    return doc;
}

void InvoiceWindow::handOffInvoice(const QString &origem, const data::StockDocument &doc, const QString &partner,
                                   const QString &kind)
{
    const qint64 nsaida = documents::handoff().afterInvoiceSaved(this, origem, doc, partner, kind);
    if (nsaida == 0 || nsaida == shown_->nota.nsaida)
        return;
    // The stock document's number goes into the invoice as stored.
    if (const data::WriteResult w = recordStockDocument(hold_, db(), *shown_, nsaida); !w)
        refusal(w);
}

void InvoiceWindow::handOffOutgoing(const QString &origem)
{
    const documents::Nota &n = shown_->nota;
    data::StockDocument doc = stockDocument();
    doc.clie = n.clie;
    doc.vend = n.vend;
    doc.pcomi = n.pcomi;
    QString partner;
    QString kind;
    try {
        if (const std::optional<data::Row> c = db().table(QStringLiteral("geral.clientes"))
                                                   .first(data::Filter().equal(QStringLiteral("clie"), n.clie).limit(1)))
            partner = c->text(QStringLiteral("nome"));
        kind = documents::receivablesKind(db(), n.empr, n.nota, n.nparc);
    } catch (const data::DataError &) {
    }
    handOffInvoice(origem, doc, partner, kind);
}

bool InvoiceWindow::endToFreight(QObject *watched, QEvent *event, const QTableView *stored, const QTableView *work,
                                 const QStringList &columns, const QStringList &toFreight)
{
    if ((watched != stored && watched != work) || event->type() != QEvent::KeyPress
        || static_cast<QKeyEvent *>(event)->key() != Qt::Key_End)
        return false;
    const QString field = columns.value(static_cast<const QTableView *>(watched)->currentIndex().column());
    const bool storedOnly = watched == stored && (field == u"nomeitem" || field == u"ptotal");
    if (!toFreight.contains(field) && !storedOnly)
        return false;
    box(QStringLiteral("Tfrete"))->setFocus(Qt::OtherFocusReason);
    return true;
}

void InvoiceWindow::closed() { ui::Session::instance().setTemnota(false); }

} // namespace fat::docwindow
