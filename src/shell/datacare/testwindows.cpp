/*
 * Drives two small dialogs and the external command that one of them runs. Teste3 shows the orders
 * read from the database and opens Teste with the installation of that database. On a click, Teste
 * takes the default printer, loads the command from the settings file, runs it and prints one
 * line, sending problems out through its `reported` signal. The command is looked up at the click,
 * so an edited settings file counts without reopening the window.
 */
#include "shell/datacare/testwindows.h"

#include "core/dates.h"
#include "data/database.h"
#include "shell/datacare/oneoff.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace fat::datacare {

QString ExternalCommand::settingsFile(const fat::data::Installation &inst)
{
    return QDir(inst.programFolder()).filePath(QStringLiteral("manutencao.ini"));
}

// Gives a command only once the file exists, names a program and that program passes the path
// checks. Each refusal fills `why`, which must not be null; on success it is left untouched.
std::optional<ExternalCommand> ExternalCommand::configured(const fat::data::Installation &inst, QString *why)
{
    const QString file = settingsFile(inst);
    if (!QFileInfo::exists(file)) {
        *why = QStringLiteral("Nenhum comando COMPRIME configurado em %1.").arg(file);
        return std::nullopt;
    }
    QSettings ini(file, QSettings::IniFormat);
    ExternalCommand c;
    c.program = ini.value(QStringLiteral("comprime/programa")).toString();
    c.arguments = ini.value(QStringLiteral("comprime/argumentos")).toStringList();
    const QFileInfo program(c.program);
    if (c.program.isEmpty()) {
        *why = QStringLiteral("Nenhum comando COMPRIME configurado em %1.").arg(file);
        return std::nullopt;
    }
    // With an absolute path QProcess does not search PATH, so the program started is the one
    // tested here. isFile is needed because folders can carry the executable permission too.
    if (!program.isAbsolute() || !program.isFile() || !program.isExecutable()) {
        *why = QStringLiteral("O comando COMPRIME deve ser um programa indicado pelo caminho completo: %1").arg(c.program);
        return std::nullopt;
    }
    return c;
}

bool ExternalCommand::run(QString *why) const
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.start();
    if (!p.waitForStarted()) {
        *why = QStringLiteral("Não foi possível executar %1: %2").arg(program, p.errorString());
        return false;
    }
    // -1 sets no time limit, so the calling thread stands still until the program ends. A crash or
    // a non-zero exit code then counts as failure.
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = QStringLiteral("%1 terminou com erro (%2).").arg(program).arg(p.exitCode());
        return false;
    }
    return true;
}

Teste::Teste(const fat::data::Installation &inst, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint), inst_(inst)
{
    auto *comprime = new QPushButton(QStringLiteral("Comprime"), this);
    comprime->setObjectName(QStringLiteral("comprime"));
    auto *fecha = new QPushButton(QStringLiteral("Fecha"), this);
    fecha->setObjectName(QStringLiteral("fecha"));
    auto *box = new QHBoxLayout(this);
    box->addWidget(comprime);
    box->addWidget(fecha);
    connect(comprime, &QPushButton::clicked, this, &Teste::comprime);
    connect(fecha, &QPushButton::clicked, this, &QDialog::accept);
}

QString Teste::fixedLine() { return QStringLiteral("Teste de impressão comprimida"); }

// The printer is claimed before the command runs, so without a usable printer the command is not
// started. A command that is missing or fails is reported, and the line is printed all the same.
void Teste::comprime()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        emit reported(QStringLiteral("Nenhuma impressora padrão."));
        return;
    }
    QPrinter printer(info);
    QPainter painter;
    if (!painter.begin(&printer)) {
        emit reported(QStringLiteral("Não foi possível usar a impressora %1.").arg(info.printerName()));
        return;
    }
    QString why;
    if (const auto command = ExternalCommand::configured(inst_, &why)) {
        if (!command->run(&why))
            emit reported(why);
    } else {
        emit reported(why);
    }
    QFont fixed(QStringLiteral("monospace"), 10);
    fixed.setStyleHint(QFont::TypeWriter);
    painter.setFont(fixed);
    // drawText takes y as the baseline, not the top of the text: at 0 the letters would lie above
    // the printable area, so they are moved down by the ascent.
    painter.drawText(QPointF(0, painter.fontMetrics().ascent()), fixedLine());
    painter.end();
}

Teste3::Teste3(fat::data::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setWindowTitle(QStringLiteral("Form1"));
    combo_ = new QComboBox(this);
    list_ = new QListWidget(this);
    for (const Teste3Order &o : teste3Orders(db_))
        combo_->addItem(QStringLiteral("%1  %2  %3").arg(o.nped, formatDate(o.emissao), o.fanta));
    // activated comes from the user's choice alone, also when the current item is chosen again, so
    // one order can enter the list more than once.
    connect(combo_, &QComboBox::activated, this, [this](int index) { list_->addItem(combo_->itemText(index)); });
    auto *fecha = new QPushButton(QStringLiteral("Fecha"), this);
    auto *teste = new QPushButton(QStringLiteral("Teste"), this);
    connect(fecha, &QPushButton::clicked, this, &QDialog::accept);
    connect(teste, &QPushButton::clicked, this, [this] {
        Teste t(db_.installation(), this);
        t.exec();
    });
    auto *row = new QHBoxLayout;
    row->addWidget(combo_);
    row->addWidget(list_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(teste);
    buttons->addWidget(fecha);
    auto *box = new QVBoxLayout(this);
    box->addLayout(row);
    box->addLayout(buttons);
}

} // namespace fat::datacare
