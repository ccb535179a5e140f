/*
 * Turns the invoices of a period into a fiscal file on disk from a small window with two date
 * boxes. One press of the confirm button runs a chain whose order matters: read the dates, read
 * the invoices, build the lines, join them into bytes, check those bytes, ask for a path, write. A
 * step that fails ends the run with false and a message; a cancelled file dialog ends it silently.
 * The path is asked for late, so no dialog appears for a file that could not be produced.
 */
#include "periodic/iapura.h"

#include "periodic/fiscalfile.h"
#include "periodic/fiscallayout.h"
#include "periodic/periodframe.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fat::periodic {

using ui::Messages;
using ui::Session;

namespace {
const QString Title = QStringLiteral("Atenção !!!");
}

Iapura::Iapura(QWidget *parent) : ui::WorkWindow(QStringLiteral("iapura"), parent)
{
    // No title: no frame and no close box; `final` is the only way out.
    setDisables(ui::Target::MenuBar | ui::Target::MainToolbar);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    auto *group = new QGroupBox(QStringLiteral("Data de Lançamento"), page);
    dataini_ = new DateBox(group);
    dataini_->setObjectName(QStringLiteral("Tdataini"));
    datafim_ = new DateBox(group);
    datafim_->setObjectName(QStringLiteral("Tdatafim"));
    auto *g = new QGridLayout(group);
    g->addWidget(new QLabel(QStringLiteral("Inicial"), group), 0, 0);
    g->addWidget(dataini_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Final"), group), 1, 0);
    g->addWidget(datafim_, 1, 1);
    auto *pl = new QVBoxLayout(page);
    pl->addWidget(group);
    pl->addStretch();
    tabs->addTab(page, QStringLiteral("Apuração em Disquete"));

    confirma_ = new QPushButton(this);
    confirma_->setObjectName(QStringLiteral("Confirma"));
    confirma_->setToolTip(QStringLiteral("Processa Integração"));
    confirma_->setIcon(ui::commandIcon({QStringLiteral("dialog-ok"), QStringLiteral("emblem-default")},
                                       QStyle::SP_DialogApplyButton));
    final_ = new QPushButton(QStringLiteral("Fecha"), this);
    final_->setObjectName(QStringLiteral("final"));
    final_->setToolTip(QStringLiteral("Fecha esta janela"));
    // The answer of generate is dropped here: it has already told the user how the run ended.
    connect(confirma_, &QPushButton::clicked, this, [this] { generate(); });
    connect(final_, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirma_);
    buttons->addWidget(final_);
    auto *box = new QVBoxLayout(this);
    box->addWidget(tabs);
    box->addLayout(buttons);
    dataini_->setFocus();
}

// Takes the path from the chooser when one is set and builds no dialog then; otherwise runs a
// modal save dialog. Both give an empty string for a cancel, which generate takes as the end of
// the run.
QString Iapura::chooseFile()
{
    if (chooser_)
        return chooser_();
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("*.txt"));
    // A name typed without an extension gets this one: `julho` is saved as `julho.txt`.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do Arquivo"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Gravar"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool Iapura::generate()
{
    QList<QDate> period;
    // readDates has already named the bad text and moved the focus, so no second message is shown.
    // The dates come back in the order of the boxes: 0 is the start, 1 the end.
    if (!readDates(this, {dataini_, datafim_}, period))
        return false;
    data::Database *db = Session::instance().database();
    if (!db || !Session::instance().hasCompany()) {
        ui::messages().message(this, Title, QStringLiteral("Nenhuma empresa selecionada."));
        return false;
    }
    FiscalData data;
    QString error;
    if (!readFiscalData(*db, Session::instance().companyNumero(), period.at(0), period.at(1), data, &error)) {
        ui::messages().message(this, Title, QStringLiteral("As notas fiscais do período não puderam ser lidas.\n") + error);
        return false;
    }
    const FiscalFile file = buildFiscalFile(data);
    if (!file.overflows.isEmpty()) {
        // A value cut to its field would be a wrong record: nothing is written.
        ui::messages().message(this, Title,
                               QStringLiteral("O arquivo não foi gerado: valores que não cabem nos seus campos.\n")
                                   + file.overflows.mid(0, 10).join(u'\n'));
        return false;
    }
    // What is offered is what was checked against the layout, byte for byte.
    const QByteArray bytes = fiscalFileBytes(file.lines);
    if (const QList<layout::Fault> faults = layout::check(bytes); !faults.isEmpty()) {
        QStringList shown;
        for (const layout::Fault &f : faults.mid(0, 10))
            shown << layout::describe(f);
        // `shown` still holds ten entries when the difference is taken: 37 faults list ten and end
        // with "... e mais 27.". Ten faults or fewer add no such line.
        if (faults.size() > shown.size())
            shown << QStringLiteral("... e mais %1.").arg(faults.size() - shown.size());
        ui::messages().message(this, Title,
                               QStringLiteral("O arquivo não foi gerado: o conteúdo não segue o leiaute.\n")
                                   + shown.join(u'\n'));
        return false;
    }
    const QString path = chooseFile();
    if (path.isEmpty())
        return false;
    QProgressDialog progress(QStringLiteral("Gravando o arquivo..."), QStringLiteral("Cancelar"), 0,
                             int(file.lines.size()), this);
    // Events are processed during the writing, so the window must be blocked: otherwise a click on
    // the confirm button could start a second run inside this one.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // The callback answers false once the user has cancelled. It refreshes the dialog on multiples
    // of 500 and on the last line, so 1200 lines redraw at 500, 1000 and 1200 at most. Without
    // processEvents a click on Cancelar might not be noticed.
    const bool ok = writeFiscalFile(bytes, path, &error, [&progress](int done, int total) {
        if (done % 500 == 0 || done == total) {
            progress.setValue(done);
            QApplication::processEvents();
        }
        return !progress.wasCanceled();
    });
    // Hides the dialog and stops its 500 ms timer, so that it cannot pop up over the message that
    // follows.
    progress.reset();
    if (!ok) {
        ui::messages().message(this, Title, error);
        return false;
    }
    ui::messages().message(this, Title, QStringLiteral(" Arquivo gerado com sucesso.\n"), Messages::Icon::Information);
    return true;
}

} // namespace fat::periodic
