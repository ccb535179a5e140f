/*
 * Carries a print from the stored titles to the printer: reads the titles and the layout or model,
 * builds one job per title with the layout functions, sends it and shows a message for a failure
 * or refusal. Everything that can refuse a print is checked before the printer question, so nobody
 * prepares the printer for a run that cannot start. Blank-sheet runs skip that question and go
 * through the report output instead. Single prints end in a confirmation that may store emitida;
 * the batches here end without one and write no mark. Nothing is kept between calls, so
 * parameters, positions and texts are read again for each run.
 */
#include "titles/printcontrol.h"

#include "data/database.h"
#include "data/table.h"
#include "printing/printjob.h"
#include "reports/output.h"
#include "reports/registry.h"
#include "titles/printreport.h"
#include "ui/messages.h"

namespace fat::titles {

using documents::TitleKind;
using ui::Messages;

namespace {

const QString Attention = QStringLiteral("Atenção !!!");

// Only an explicit Yes goes on; the callers turn every other answer into Declined, before anything
// has been sent.
bool printerReady(QWidget *parent)
{
    return ui::messages().question(parent, QString(), PrinterReady, Messages::Buttons::YesNo, Messages::Answer::Yes)
        == Messages::Answer::Yes;
}

void fail(QWidget *parent, const QString &text)
{
    ui::messages().message(parent, Attention, text, Messages::Icon::Critical);
}

// False means the user has already seen the reason, so a caller only returns Failed and must not
// show a second message.
bool send(data::Database &db, const printing::PrintJob &job, QWidget *parent)
{
    QString error;
    if (printing::sendForm(db.installation(), job, &error))
        return true;
    fail(parent, QStringLiteral("A impressão foi interrompida: %1").arg(error));
    return false;
}

QString unknownLayout(const QString &name, const QString &what)
{
    // Both texts go through one arg call, which replaces the markers in a single pass: a stored
    // layout name that itself contains %1 is shown as it is and not filled in again.
    return QStringLiteral("Não há formulário de %1 com o nome \"%2\" (parâmetros de impressão da nota fiscal). "
                          "Nada foi impresso.").arg(what, name);
}

// The confirmation after a single print; Yes stores the mark at once.
PrintOutcome confirm(data::Database &db, TitleKind kind, qint64 id, QWidget *parent)
{
    const QString text = kind == TitleKind::Duplicata ? QStringLiteral("A duplicata foi emitida corretamente?")
                                                      : QStringLiteral("A ficha foi emitida corretamente?");
    // Any answer but Yes still returns Printed, since the paper has gone out; the title merely
    // keeps its present mark.
    if (ui::messages().question(parent, Attention, text, Messages::Buttons::YesNo, Messages::Answer::No)
        != Messages::Answer::Yes)
        return PrintOutcome::Printed;
    // The row is read only now, after the question, because another station may have changed or
    // deleted the title while the box was open. Updating a copy read before the print could write
    // back old values.
    data::Table table = db.table(documents::titleTable(kind));
    std::optional<data::Row> row = table.byId(id);
    if (!row) {
        fail(parent, QStringLiteral("O título foi excluído por outra estação; a emissão não foi registrada."));
        // Failed here is about the mark, not the paper: the form has already been printed or
        // previewed when this is returned.
        return PrintOutcome::Failed;
    }
    row->set(QStringLiteral("emitida"), true);
    const data::WriteResult w = table.update(*row);
    if (!w) {
        fail(parent, QStringLiteral("A emissão não foi registrada: %1").arg(w.detail));
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

void previewDuplicat(const QList<PrintTitle> &titles, QWidget *parent)
{
    // Registration has to come before the lookup, as the layout found is used without a further
    // test and "Duplicat" must be in the registry by then.
    registerTitleLayouts();
    const std::optional<reports::ReportLayout> layout = reports::ReportRegistry::instance().find(QStringLiteral("Duplicat"));
    reports::ReportOutput::instance().preview(layout->layOut(duplicatDataset(titles)), parent);
}

} // namespace

PrintParameters PrintParameters::read(data::Database &db)
{
    // Without the table, or with an empty one, the defaults stay: no layout name, 3 lines, 80
    // columns. An empty name equals none of the known layouts, so a pre-printed duplicata run is
    // then refused.
    PrintParameters p;
    if (!db.dictionary().contains(QStringLiteral("fatura.partnota")))
        return p;
    if (const std::optional<data::Row> r = db.table(QStringLiteral("fatura.partnota")).first()) {
        p.layout = printing::formName(r->text(QStringLiteral("cliente")));
        // Stored numbers replace the defaults even when they are zero; formcontinuoJob brings them
        // into range, so a stored 0 prints as one line.
        p.linExtenso = int(r->decimal(QStringLiteral("lin_extenso")).toInteger());
        p.colExtenso = int(r->decimal(QStringLiteral("col_extenso")).toInteger());
    }
    return p;
}

QList<FormPosition> duplicataPositions(data::Database &db)
{
    QList<FormPosition> out;
    data::Filter byOrder;
    // The order is what gives a row its meaning: the first id is item 1, the second item 2.
    // Without it the fields could land in each other's places.
    byOrder.orderBy({QStringLiteral("id")});
    for (const data::Row &r : db.table(QStringLiteral("fatura.parpdupl")).rows(byOrder)) {
        FormPosition p;
        p.linha = int(r.decimal(QStringLiteral("linha")).toInteger());
        p.coluna = int(r.decimal(QStringLiteral("coluna")).toInteger());
        p.imprimir = r.logical(QStringLiteral("imprimir"));
        // Rows switched off are appended too. If row 5 were left out, row 6 would move to index 4
        // and be printed as item 5.
        out.append(p);
        // The form has 18 items, so later rows are ignored; a shorter table gives a shorter list,
        // which formcontinuoJob accepts.
        if (out.size() == 18)
            break;
    }
    return out;
}

PrintOutcome printDuplicataBatch(data::Database &db, const TitleSelection &selection, bool blankSheet, QWidget *parent)
{
    const PrintParameters params = PrintParameters::read(db);
    const bool known = params.layout == Zambrelito || params.layout == Lumbrena || params.layout == Formcontinuo;
    // The blank-sheet preview does not use the parameters' layout, so an unknown name stops only
    // the pre-printed run.
    if (!blankSheet && !known) {
        fail(parent, unknownLayout(params.layout, QStringLiteral("duplicata")));
        return PrintOutcome::Refused;
    }
    QList<PrintTitle> titles;
    QString error;
    if (!selectTitles(db, selection, titles, &error)) {
        fail(parent, QStringLiteral("As duplicatas não puderam ser lidas: %1").arg(error));
        return PrintOutcome::Failed;
    }
    if (blankSheet) {
        previewDuplicat(titles, parent);
        return titles.isEmpty() ? PrintOutcome::Empty : PrintOutcome::Printed;
    }
    if (!printerReady(parent))
        return PrintOutcome::Declined;
    // Positions are read once for the whole run, and only for the one layout that uses them.
    const QList<FormPosition> positions = params.layout == Formcontinuo ? duplicataPositions(db) : QList<FormPosition>();
    for (const PrintTitle &pt : titles) {
        printing::PrintJob job;
        if (params.layout == Zambrelito)
            job = zambrelitoJob(pt.title, pt.customer, ZambrelitoColumns::Batch);
        else if (params.layout == Lumbrena)
            job = lumbrenaJob(pt.title, pt.customer);
        else
            job = formcontinuoJob(pt.title, pt.customer, positions, params.linExtenso, params.colExtenso);
        // The first failure ends the run. If the third of five titles fails, two forms are already
        // out and the last two are not tried.
        if (!send(db, job, parent))
            return PrintOutcome::Failed;
    }
    return titles.isEmpty() ? PrintOutcome::Empty : PrintOutcome::Printed;
}

PrintOutcome printSlipBatch(data::Database &db, const TitleSelection &selection, const QString &accountName,
                            const QString &account, QWidget *parent, const QDate &today)
{
    const SlipModel model = slipModel(db, accountName, account);
    if (!model.ok()) {
        fail(parent, model.refusal);
        return PrintOutcome::Refused;
    }
    // Works on a copy with the kind and the unissued condition forced, so whatever the caller set
    // in those two fields has no effect here.
    TitleSelection s = selection;
    s.kind = TitleKind::Ficha;
    s.unissuedOnly = true;
    QList<PrintTitle> slips;
    QString error;
    if (!selectTitles(db, s, slips, &error)) {
        fail(parent, QStringLiteral("As fichas de compensação não puderam ser lidas: %1").arg(error));
        return PrintOutcome::Failed;
    }
    // An empty selection is reported before the printer question, unlike the duplicata batch,
    // which asks first and returns Empty without a message.
    if (slips.isEmpty()) {
        ui::messages().message(parent, QStringLiteral("Atenção!!!"), QStringLiteral("Não foi selecionado nenhum registro."),
                               Messages::Icon::Information);
        return PrintOutcome::Empty;
    }
    if (!printerReady(parent))
        return PrintOutcome::Declined;
    const SlipTexts texts = SlipTexts::read(db);
    for (const PrintTitle &pt : slips)
        if (!send(db, slipJob(pt.title, pt.customer, texts, model.rows, SlipCaller::Batch, today), parent))
            return PrintOutcome::Failed;
    return PrintOutcome::Printed;
}

PrintOutcome printDuplicataSingle(data::Database &db, qint64 id, bool blankSheet, QWidget *parent)
{
    PrintTitle pt;
    if (!readPrintTitle(db, TitleKind::Duplicata, id, pt)) {
        fail(parent, QStringLiteral("A duplicata não foi encontrada; nada foi impresso."));
        return PrintOutcome::Failed;
    }
    // This branch comes before the parameters are read, so a preview works whatever layout name is
    // stored. The confirmation follows the preview as it does a real print.
    if (blankSheet) {
        previewDuplicat({pt}, parent);
        return confirm(db, TitleKind::Duplicata, id, parent);
    }
    const PrintParameters params = PrintParameters::read(db);
    // The single print knows one layout only; lumbrena and formcontinuo, which the batch accepts,
    // are refused here.
    if (params.layout != Zambrelito) {
        fail(parent, unknownLayout(params.layout, QStringLiteral("duplicata")));
        return PrintOutcome::Refused;
    }
    if (!printerReady(parent))
        return PrintOutcome::Declined;
    if (!send(db, zambrelitoJob(pt.title, pt.customer, ZambrelitoColumns::Window), parent))
        return PrintOutcome::Failed;
    return confirm(db, TitleKind::Duplicata, id, parent);
}

PrintOutcome printSlipSingle(data::Database &db, qint64 id, const QString &accountName, const QString &account,
                             bool blankSheet, QWidget *parent, const QDate &today)
{
    PrintTitle pt;
    if (!readPrintTitle(db, TitleKind::Ficha, id, pt)) {
        fail(parent, QStringLiteral("A ficha de compensação não foi encontrada; nada foi impressa."));
        return PrintOutcome::Failed;
    }
    const SlipModel model = slipModel(db, accountName, account);
    if (!model.ok()) {
        fail(parent, model.refusal);
        return PrintOutcome::Refused;
    }
    // The job is built before the branch, so the blank sheet and the pre-printed form get the same
    // cells, with the Window treatment of zero amounts.
    const printing::PrintJob job = slipJob(pt.title, pt.customer, SlipTexts::read(db), model.rows, SlipCaller::Window, today);
    if (blankSheet) {
        // The slip's page through the printer dialog (a printer or a PDF file).
        if (!reports::ReportOutput::instance().print(job.cells(), parent))
            return PrintOutcome::Declined;
    } else {
        if (!printerReady(parent))
            return PrintOutcome::Declined;
        if (!send(db, job, parent))
            return PrintOutcome::Failed;
    }
    return confirm(db, TitleKind::Ficha, id, parent);
}

} // namespace fat::titles
