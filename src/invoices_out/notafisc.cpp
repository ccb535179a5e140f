/*
 * Prints a whole selection of outgoing and incoming invoices in one run. The boxes are turned into
 * criteria, the criteria into a list of invoice keys, and the keys go either to the continuous
 * form or to blank sheets, which can also be previewed. Both ways share the selection step and a
 * progress dialog that can cancel the run. The list boxes go back to their opening values whenever
 * the window is activated, so a run must take its keys before it shows a dialog.
 */
#include "invoices_out/notafisc.h"

#include "data/database.h"
#include "invoices_out/batchlists.h"
#include "invoices_out/confignf.h"
#include "invoices_out/pesqnota.h"
#include "invoices_out/rnotas.h"
#include "reports/output.h"
#include "shell/windowregistry.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fat::invoices_out {

using ui::Messages;

namespace {

// Takes each byte as one Latin-1 character, which suits the plain ASCII names passed here.
// Accented captions go through QStringLiteral instead.
QString f(const char *s) { return QString::fromLatin1(s); }

QPushButton *addButton(QWidget *parent, QHBoxLayout *row, const char *name, const QString &text, const QString &tip)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(f(name));
    b->setToolTip(tip);
    row->addWidget(b);
    return b;
}

QDateEdit *dateBox(QWidget *parent, const char *name, QDate value)
{
    auto *d = new QDateEdit(value, parent);
    d->setObjectName(f(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

} // namespace

Notafisc::Notafisc(data::Database &db, QWidget *parent) : ui::WorkWindow(QStringLiteral("notafisc"), parent), db_(db)
{
    // CustomizeWindowHint drops the default title bar buttons, so the Fechar button is the
    // window's own way to close.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
    // The main toolbar stays enabled; closing enables both.
    setDisables(ui::Target::MenuBar);
    setEnablesOnClose(ui::Target::MenuBar | ui::Target::MainToolbar);

    auto *outer = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Impresão de notas fiscais"));
    outer->addWidget(tabs);
    auto *form = new QFormLayout(page);

    // Read once, when the window is built; natures added later appear in a newly opened window.
    // Both boxes get the same entries, so first to last spans the whole list.
    const QStringList natures = natureEntries(db_);
    naturini_ = new QComboBox(page);
    naturini_->setObjectName(f("Natuini"));
    naturini_->addItems(natures);
    naturfim_ = new QComboBox(page);
    naturfim_->setObjectName(f("Natufim"));
    naturfim_->addItems(natures);
    auto *nat = new QGroupBox(QStringLiteral("Natureza da operação"), page);
    auto *natForm = new QFormLayout(nat);
    natForm->addRow(QStringLiteral("Inicial"), naturini_);
    natForm->addRow(QStringLiteral("Final"), naturfim_);
    form->addRow(nat);

    // One reading of the clock serves both ends, so they stay 30 days apart even around midnight.
    // For 31 March the period starts on 1 March.
    const QDate today = QDate::currentDate();
    dataini_ = dateBox(page, "Dataini", today.addDays(-30));
    datafim_ = dateBox(page, "Datafim", today);
    auto *period = new QHBoxLayout;
    period->addWidget(dataini_);
    period->addWidget(new QLabel(QStringLiteral("até"), page));
    period->addWidget(datafim_);
    form->addRow(QStringLiteral("Período de"), period);

    selecionar_ = new QComboBox(page);
    selecionar_->setObjectName(f("Selecionar"));
    // The order matters: criteria() goes by position, taking 1 as incoming and 2 as outgoing.
    selecionar_->addItems({QStringLiteral("Todas as notas"), QStringLiteral("notas de entrada"), QStringLiteral("notas de saída")});
    form->addRow(QStringLiteral("Selecionar"), selecionar_);
    cliente_ = new QComboBox(page);
    cliente_->setObjectName(f("Cliente"));
    // criteria() reads position 0 as no particular customer, so the entry for all customers has to
    // come first.
    cliente_->addItems(partnerEntries(db_, f("geral.clientes"), f("clie"), allCustomers()));
    form->addRow(QStringLiteral("Cliente"), cliente_);

    auto *formulario = new QGroupBox(QStringLiteral("Formulário"), page);
    formulario->setObjectName(f("Opformulario"));
    auto *fl = new QVBoxLayout(formulario);
    continuo_ = new QRadioButton(QStringLiteral("Contínuo"), formulario);
    folha_ = new QRadioButton(QStringLiteral("Folha em branco"), formulario);
    fl->addWidget(continuo_);
    fl->addWidget(folha_);
    auto *group = new QButtonGroup(formulario);
    group->addButton(continuo_, 1);
    group->addButton(folha_, 2);
    continuo_->setChecked(true);
    form->addRow(formulario);

    auto *buttons = new QHBoxLayout;
    video_ = addButton(this, buttons, "Video", QStringLiteral("Vídeo"), QStringLiteral("Relatório no video"));
    relatorio_ = addButton(this, buttons, "Relatorio", QStringLiteral("Imprimir"), QStringLiteral("Imprime relatório"));
    final_ = addButton(this, buttons, "final", QStringLiteral("Fechar"), QStringLiteral("Fecha esta janela"));
    outer->addLayout(buttons);
    // Preview exists for blank sheets only. The continuous form is already chosen at this point
    // and folha_ has not toggled, so the connection below would not set the starting state.
    video_->setEnabled(false);

    connect(folha_, &QRadioButton::toggled, video_, &QPushButton::setEnabled);
    connect(video_, &QPushButton::clicked, this, [this] { folhabranco(true); });
    connect(relatorio_, &QPushButton::clicked, this, [this] {
        // One button serves both forms, and the choice is read at the click.
        if (continuo_->isChecked())
            formcontinuo();
        else
            folhabranco(false);
    });
    connect(final_, &QPushButton::clicked, this, &QWidget::close);
    // A filled combo box starts at its first entry; this moves the final nature to the last one.
    resetLists();
}

bool Notafisc::event(QEvent *e)
{
    // Activation also comes when a message or progress dialog gives the focus back, so the lists
    // are reset after a run as well. The dates and the form choice are kept.
    if (e->type() == QEvent::WindowActivate)
        resetLists();
    return ui::WorkWindow::event(e);
}

void Notafisc::resetLists()
{
    naturini_->setCurrentIndex(0);
    // With no natures this is index -1, which means no selection.
    naturfim_->setCurrentIndex(naturfim_->count() - 1);
    selecionar_->setCurrentIndex(0);
    cliente_->setCurrentIndex(0);
}

BatchCriteria Notafisc::criteria() const
{
    BatchCriteria c;
    // Without any nature the range stays as at open.
    if (naturini_->count() > 0) {
        c.naturini = entryNumber(naturini_->currentText(), 5);
        c.naturfim = entryNumber(naturfim_->currentText(), 5);
    }
    c.dataini = dataini_->date();
    c.datafim = datafim_->date();
    // Position 0 assigns nothing and leaves entsaida at its default, so both kinds are selected.
    if (selecionar_->currentIndex() == 1)
        c.entsaida = u'E';
    else if (selecionar_->currentIndex() == 2)
        c.entsaida = u'S';
    // An empty list has index -1 and also gives 0.
    c.clie = cliente_->currentIndex() > 0 ? entryNumber(cliente_->currentText(), 6) : 0;
    return c;
}

// False means the failure has already been shown to the user, so callers just return.
bool Notafisc::select(QList<documents::InvoiceKey> &keys)
{
    QString error;
    if (selectBatch(db_, criteria(), keys, &error))
        return true;
    ui::messages().message(this, QStringLiteral("Atenção !!!"),
                           QStringLiteral("As notas fiscais não puderam ser lidas.\n") + error, Messages::Icon::Warning);
    return false;
}

namespace {

// The run shows how far it got and keeps the window painting; Cancel stops it there.
BatchProgress progressOver(QWidget *parent, const QString &label, std::shared_ptr<QProgressDialog> &dialog)
{
    // The caller owns the dialog through the shared pointer, while the returned function holds a
    // bare pointer. The dialog therefore has to live until the run is over. The range 0 to 0 shows
    // a busy bar until the first call brings the total.
    dialog = std::make_shared<QProgressDialog>(label, QStringLiteral("Cancelar"), 0, 0, parent);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(500);
    QProgressDialog *d = dialog.get();
    return [d](int done, int total) {
        // The maximum goes first so that the value falls within the range. On a modal dialog
        // setValue() also processes events, which repaints the window and lets a click on Cancel
        // be seen by the check that follows. Returning false asks the run to stop.
        d->setMaximum(total);
        d->setValue(done);
        return !d->wasCanceled();
    };
}

} // namespace

void Notafisc::formcontinuo()
{
    const PrintParameters par = printParameters(db_);
    // Looked up before any invoice is read, since without a placement for the layout there is
    // nothing to print with.
    const BatchPlacement *placement = batchPlacement(par.cliente);
    if (!placement) {
        ui::messages().message(this, QStringLiteral("Atenção !!!"),
                               QStringLiteral("O layout \"%1\" dos parâmetros de nota fiscal não imprime notas em lote "
                                              "no formulário contínuo. Nenhuma nota foi impressa.")
                                   .arg(par.cliente),
                               Messages::Icon::Warning);
        return;
    }
    QList<documents::InvoiceKey> keys;
    // The keys are fixed before the question below. Closing that question activates the window
    // again and resets the lists, so criteria read afterwards would no longer be the user's.
    if (!select(keys))
        return;
    if (ui::messages().question(this, QString(), QStringLiteral("Impressora preparada para imprimir formulário pré-impresso?"),
                                Messages::Buttons::YesNo, Messages::Answer::Yes)
        != Messages::Answer::Yes)
        return;
    std::shared_ptr<QProgressDialog> dialog;
    const ContinuousRun run =
        runContinuous(db_, keys, *placement, progressOver(this, QStringLiteral("Imprimindo notas fiscais..."), dialog));
    // Closes the progress window before a message can appear over it.
    dialog.reset();
    // A run that left nothing out ends without a message. The count is filled in before the list
    // is appended, so a percent sign in the list is not taken for a placeholder.
    if (!run.leftOut.isEmpty())
        ui::messages().message(this, QStringLiteral("Atenção !!!"),
                               QStringLiteral("%1 nota(s) impressa(s). Estas notas não foram impressas:\n").arg(run.printed)
                                   + run.leftOut.join(u'\n'),
                               Messages::Icon::Warning);
}

void Notafisc::folhabranco(bool preview)
{
    QList<documents::InvoiceKey> keys;
    if (!select(keys))
        return;
    std::shared_ptr<QProgressDialog> dialog;
    // The parameters are read anew for each run, so a change to them counts without reopening the
    // window.
    const BlankSheetRun run = blankSheetRows(db_, keys, printParameters(db_).nproduto,
                                             progressOver(this, QStringLiteral("Lendo notas fiscais..."), dialog));
    dialog.reset();
    // Preview and print receive pages built in the same way; only the output differs.
    const reports::ReportPages pages = listnfolhaPages(db_, run, db_.installation().programFolder());
    if (preview)
        reports::ReportOutput::instance().preview(pages, this);
    else
        reports::ReportOutput::instance().print(pages, this);
}

void registerBatchWindows(shell::WindowRegistry &registry)
{
    // The factories ask for the current database when a window is opened, not when it is
    // registered.
    registry.add(QStringLiteral("notafisc"),
                 [](QWidget *parent) -> ui::WorkWindow * { return new Notafisc(data::Database::current(), parent); });
    registry.add(QStringLiteral("rnotas"),
                 [](QWidget *parent) -> ui::WorkWindow * { return new Rnotas(data::Database::current(), parent); });
    registry.add(QStringLiteral("confignf"), [](QWidget *parent) -> ui::WorkWindow * { return new Confignf(parent); });
    // The search window and the listings take no registry argument, but they are registered here
    // so that one call sets up the whole batch group.
    registerInvoiceSearchWindow();
    registerListnfolha();
    registerRnotasLayouts();
    registerConfignfLayout();
}

} // namespace fat::invoices_out
