/*
 * Decides whether stock has to follow when an invoice or order has been saved, or when an invoice
 * or one of its lines is being removed, going by switches read afresh from fatura.parametr at each
 * call. After a save the document is staged and a dialog then asks and posts; without a stock
 * database it is only staged and the user is told. The removals ask nothing: they reverse the
 * posting on the connection they are given, or refuse when the stock database is absent.
 */
#include "integration/stockhandoff.h"

#include "data/database.h"
#include "data/stockgateway.h"
#include "data/table.h"
#include "integration/stockdialog.h"
#include "ui/messages.h"
#include "ui/session.h"

namespace fat::integration {

using data::StockGateway;

// Without a row in parametr the defaults stand: integramat stays false, so nothing is posted,
// staged or reversed.
StockSwitches StockSwitches::read(data::Database &db)
{
    StockSwitches s;
    if (std::optional<data::Row> p = data::Table(db, QStringLiteral("fatura.parametr")).first()) {
        s.integramat = p->logical(QStringLiteral("integramat"));
        s.cancmat = p->logical(QStringLiteral("cancmat"));
        s.baixaprod = int(p->decimal(QStringLiteral("baixaprod")).toInteger());
        s.precomat = p->text(QStringLiteral("precomat"));
    }
    return s;
}

namespace {

// The session's own connection comes first; the current one serves only when the session has none.
data::Database &sessionDb()
{
    if (data::Database *db = ui::Session::instance().database())
        return *db;
    return data::Database::current();
}

// The switch is on but there is nothing to post into: the movement is staged for the
// transfer, and the user told so.
bool stockReachable(QWidget *caller, data::Database &db, StockGateway::Direction direction,
                    const data::StockDocument &doc, bool order)
{
    StockGateway gateway(db);
    if (gateway.isPresent())
        return true;
    // Staged before the warning is put up, so that its last line can say the document was kept;
    // that line is left out when staging failed.
    const bool staged = gateway.stage(direction, doc, data::partPriceOf(StockSwitches::read(db).precomat), order).ok;
    QString text = QStringLiteral("%1\nIntegração com Gerência de Materiais não efetuada.").arg(StockGateway::absentMessage());
    if (staged)
        text += u'\n' + StockGateway::stagedMessage();
    ui::messages().message(caller, QStringLiteral("Atenção !!!"), text, ui::Messages::Icon::Warning);
    return false;
}

} // namespace

QString StockHandoff::refusedDeleteMessage()
{
    return QStringLiteral("%1\nA nota não pode ser excluída sem o estorno do estoque.").arg(StockGateway::absentMessage());
}

qint64 StockHandoff::afterInvoiceIncluded(QWidget *caller, const QString &callerName,
                                          const data::StockDocument &invoice, const QString &partnerName)
{
    data::Database &db = sessionDb();
    // An invoice that already has a stock number is not posted again: with nsaida 57 the caller
    // gets 57 back and no dialog opens.
    if (!StockSwitches::read(db).integramat || invoice.nsaida != 0)
        return invoice.nsaida;
    const auto direction = callerName == u"pnotaent" ? StockGateway::Direction::Entry : StockGateway::Direction::Exit;
    if (!stockReachable(caller, db, direction, invoice, false))
        return 0;
    Estoque dialog(db, callerName, invoice, partnerName, caller);
    dialog.stageFirst();
    dialog.exec();
    // A number is handed back only with an ok result; otherwise the caller gets 0, the value that
    // stands for no posting.
    return dialog.result().ok ? dialog.result().numero : 0;
}

void StockHandoff::afterOrderIncluded(QWidget *caller, const data::StockDocument &order, const QString &partnerName)
{
    data::Database &db = sessionDb();
    const StockSwitches s = StockSwitches::read(db);
    // Orders write stock off only with baixaprod at exactly 1; any other value ends here, before
    // anything is staged.
    if (!s.integramat || s.baixaprod != 1)
        return;
    if (!stockReachable(caller, db, StockGateway::Direction::Exit, order, true))
        return;
    Baixaped dialog(db, order, partnerName, caller);
    dialog.stageFirst();
    dialog.exec();
}

data::WriteResult StockHandoff::invoiceRemoving(data::Database &db, const QString &entsaida, const QString &empr,
                                                qint64 nsaida)
{
    const StockSwitches s = StockSwitches::read(db);
    // nsaida 0 means the invoice has no stock posting, so there is nothing to reverse.
    if (!s.integramat || !s.cancmat || nsaida == 0)
        return {};
    StockGateway gateway(db);
    // Refused rather than skipped: going on would remove the invoice and leave its stock movement
    // standing.
    if (!gateway.isPresent())
        return data::WriteResult::refused(data::WriteResult::Kind::DeleteRefused, refusedDeleteMessage());
    return gateway.reverse(entsaida == u"E" ? StockGateway::Direction::Entry : StockGateway::Direction::Exit, empr,
                           nsaida);
}

// Takes no direction, unlike invoiceRemoving: the line is reversed as an exit line.
data::WriteResult StockHandoff::invoiceLineRemoving(data::Database &db, const QString &empr, qint64 nsaida,
                                                    const QString &item)
{
    const StockSwitches s = StockSwitches::read(db);
    if (!s.integramat || !s.cancmat || nsaida == 0)
        return {};
    StockGateway gateway(db);
    if (!gateway.isPresent())
        return data::WriteResult::refused(data::WriteResult::Kind::DeleteRefused, refusedDeleteMessage());
    return gateway.reverseExitLine(empr, nsaida, item);
}

void installStockHandoff()
{
    // Handed over by address, so it must outlive every call; a function static lasts for the rest
    // of the run.
    static StockHandoff stock;
    documents::Handoff::install(&stock);
}

} // namespace fat::integration
