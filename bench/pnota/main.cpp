// Fills an installation with outgoing invoices and their lines (by default 200,000 invoices
// and 2,000,000 lines over ten companies and three years), then times the outgoing invoice
// window opening and moving over them (target: at most 100 ms each). Beside the moves, the bare
// SQL of what a move shows, through the driver: the company's first or last invoice by its key
// and that invoice's lines.
//
//   bench-pnota <folder> [--notas=N] [--linhas=M] [--empresas=E] [--anos=A] [--so-medir]
//
// The folder is created with a fresh installation when it holds none; --so-medir reuses the
// invoices already there.
#include "data/database.h"
#include "data/installation.h"
#include "data/table.h"
#include "data/transaction.h"
#include "documents/invoice.h"
#include "invoices_out/pnota.h"
#include "ui/messages.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include "benchutil.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace fat;

namespace {

using Clock = std::chrono::steady_clock;

// Fractional milliseconds since t0, on a steady clock so that a change of the system time cannot
// bend a measurement.
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The text after the equals sign of the first argument that starts with --name=, or the fallback
// when none does. The first match wins, and a further equals sign stays part of the value.
QString option(const QStringList &args, const QString &name, const QString &fallback)
{
    for (const QString &a : args)
        if (a.startsWith(QStringLiteral("--") + name + u'='))
            return a.section(u'=', 1);
    return fallback;
}

// Company codes are text padded with blanks on the left to three characters: 1 becomes "  1" and
// 10 becomes " 10". Inserts and filters must both go through this form, or a lookup misses the
// row.
QString company(int n) { return QString::number(n).rightJustified(3, u' '); }

// Adds the companies that are absent, then the invoices with their lines in batches. A refused row
// or commit prints a message and ends the fill; batches committed before it stay in the database.
void fill(data::Database &db, int notas, int linhas, int empresas, int anos)
{
    data::Table empresa = db.table(QStringLiteral("geral.empresa"));
    // Looked up before the insert, so that a second fill of the same folder does not add a company
    // again.
    for (int e = 1; e <= empresas; ++e)
        if (!empresa.first(data::Filter().equal(QStringLiteral("numero"), company(e)))) {
            data::Row r;
            r.set(QStringLiteral("numero"), company(e));
            r.set(QStringLiteral("razao"), QStringLiteral("Empresa %1").arg(e));
            empresa.insert(r);
        }
    data::Table nota = db.table(QStringLiteral("fatura.nota"));
    data::Table compnota = db.table(QStringLiteral("fatura.compnota"));
    const QDate start = QDate::currentDate().addYears(-anos);
    const int days = std::max(1, int(start.daysTo(QDate::currentDate())));
    const auto t0 = Clock::now();
    int lineNo = 0;
    // One transaction per 2000 invoices spares a commit per row and bounds what one transaction
    // holds: the default 200,000 invoices take 100 commits, each with about 20,000 lines.
    constexpr int Batch = 2000;
    for (int first = 0; first < notas; first += Batch) {
        data::Transaction t(db);
        for (int i = first; i < std::min(notas, first + Batch); ++i) {
            // Companies take turns while the number below rises once per full turn. With ten
            // companies, i = 9 is invoice 1 of company 10 and i = 10 is invoice 2 of company 1, so
            // the numbers of a company have no gaps or duplicates.
            const int e = i % empresas + 1;
            documents::Nota n = documents::newNota(company(e), documents::Saida, QStringLiteral("pnota"));
            n.nota = documents::alignedNumber(QString::number(i / empresas + 1));
            // Spreads the dates evenly from the start to the day before today. The product is
            // widened first: 2,000,000 invoices over 1096 days would pass the range of a 32-bit
            // int.
            n.emissao = n.dsaida = start.addDays(qint64(i) * days / std::max(1, notas));
            data::Row h = documents::InvoiceStore::toRow(n);
            if (!nota.insert(h)) {
                std::fprintf(stderr, "nota %d recusada\n", i);
                return;
            }
            // The lines spread evenly, the remainder on the first invoices.
            const int count = linhas / notas + (i < linhas % notas ? 1 : 0);
            // lineNo runs on across invoices, so the material codes below cycle from MAT00000 to
            // MAT04999 and neighbouring invoices hold different materials.
            for (int l = 0; l < count; ++l, ++lineNo) {
                documents::Compnota c;
                c.item = QStringLiteral("MAT%1").arg(lineNo % 5000, 5, 10, QChar(u'0'));
                c.nomeitem = QStringLiteral("Material %1").arg(lineNo % 5000);
                c.qtde = Decimal(l + 1);
                c.punit = Decimal(10);
                // Kept equal to quantity times unit price: the third line has quantity 3 at 10,
                // hence 30.
                c.ptotal = Decimal(10 * (l + 1));
                data::Row r = documents::InvoiceStore::toRow(c, documents::InvoiceKey::of(n));
                if (!compnota.insert(r)) {
                    std::fprintf(stderr, "linha %d recusada\n", lineNo);
                    return;
                }
            }
        }
        if (!t.commit()) {
            std::fprintf(stderr, "gravação recusada: %s\n", qPrintable(t.error()));
            return;
        }
        // The carriage return rewrites the same console line; without a newline the text needs the
        // flush below to appear.
        std::printf("\r%d notas, %d linhas (%.0f s)", std::min(notas, first + Batch), lineNo, msSince(t0) / 1000);
        std::fflush(stdout);
    }
    std::printf("\n");
}

// Takes its own copy because it sorts. The list must not be empty. The verdict rests on the
// slowest sample, not on the median, so a single slow move is enough to miss the target.
void report(const char *what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s median %7.2f ms   max %7.2f ms   %s\n", what, ms[ms.size() / 2], ms.back(),
                ms.back() <= 100 ? "ok" : "ACIMA DE 100 ms");
}

// Quietly answers every question No and records nothing.
class Silent : public ui::Messages
{
public:
    void message(QWidget *, const QString &, const QString &, Icon) override {}
    // A real box would wait for a click that cannot come on the offscreen platform.
    Answer question(QWidget *, const QString &, const QString &, Buttons, Answer) override { return Answer::No; }
    void notice(QWidget *, const QString &, int) override {}
};

} // namespace

// Returns 2 when the folder is not the first argument and 0 after a measurement, whether or not
// the target was met: the verdict is in the printed text.
int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when it is constructed. A
    // platform already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith(u"--")) {
        std::fprintf(stderr, "uso: bench-pnota <pasta> [--notas=N] [--linhas=M] [--empresas=E] [--anos=A] [--so-medir]\n");
        return 2;
    }
    const QString root = QFileInfo(args.first()).absoluteFilePath();
    // Text that is no number reads as 0, and 0 invoices skips the fill.
    const int notas = option(args, QStringLiteral("notas"), QStringLiteral("200000")).toInt();
    const int linhas = option(args, QStringLiteral("linhas"), QStringLiteral("2000000")).toInt();
    // At least one, since fill divides by the number of companies.
    const int empresas = std::max(1, option(args, QStringLiteral("empresas"), QStringLiteral("10")).toInt());
    const int anos = std::max(1, option(args, QStringLiteral("anos"), QStringLiteral("3")).toInt());

    const bool fresh = !QDir(data::Installation::atRoot(root).programFolder()).exists();
    const data::Installation inst = fresh ? data::Installation::create(root) : data::Installation::atRoot(root);
    data::Database db(inst);
    data::Database::setCurrent(&db);
    if (!args.contains(QStringLiteral("--so-medir")) && notas > 0)
        fill(db, notas, linhas, empresas, anos);

    Silent silent;
    ui::Messages::install(&silent);
    ui::Session &session = ui::Session::instance();
    session.setDatabase(&db);
    session.selectCompany(company(1));

    std::vector<double> opening, moves;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = Clock::now();
        auto *w = new invoices_out::Pnota;
        w->show();
        // Runs the pending paint and queued events inside the measurement, so that the time covers
        // the window as shown and not just the call.
        app.processEvents();
        opening.push_back(msSince(t0));
        for (int i = 0; i < 20; ++i) {
            // Anterior comes after Ultimo, and Posterior after the Primeiro of the round before,
            // so a step does not start at the end it would run into. Five windows of 20 rounds
            // give 400 samples.
            for (const char *b : {"Posterior", "Ultimo", "Anterior", "Primeiro"}) {
                const auto t1 = Clock::now();
                w->button(QString::fromLatin1(b))->click();
                app.processEvents();
                moves.push_back(msSince(t1));
            }
        }
        // Taken down outside the timed part, so that the next run builds a new window.
        w->close();
        delete w;
        ui::WorkWindows::instance().reset();
    }
    report("abertura", opening);
    report("movimentos", moves);

    // The bare side of a move: the first and the last invoice of the company in turn, each with its lines.
    fatbench::BareSelect firstNota(db, QStringLiteral("SELECT * FROM fatura.nota WHERE empr = ? ORDER BY empr, nota, id LIMIT 1"));
    fatbench::BareSelect lastNota(db, QStringLiteral("SELECT * FROM fatura.nota WHERE empr = ? ORDER BY empr DESC, nota DESC, id DESC LIMIT 1"));
    fatbench::BareSelect lines(db, QStringLiteral("SELECT * FROM fatura.compnota WHERE empr = ? AND nota = ? ORDER BY empr, nota, item, id"));
    data::Table nota = db.table(QStringLiteral("fatura.nota"));
    // Finds the numbers of the two end invoices beforehand, so that this search is not part of the
    // bare timing.
    const std::optional<data::Row> first = nota.first(data::Filter().equal(QStringLiteral("empr"), company(1)));
    const std::optional<data::Row> last =
        nota.first(data::Filter().equal(QStringLiteral("empr"), company(1)).descending());
    const QVariant empr = company(1);
    const QVariant firstNumber = first ? first->text(QStringLiteral("nota")) : QString();
    const QVariant lastNumber = last ? last->text(QStringLiteral("nota")) : QString();
    // Even runs read the first invoice and odd runs the last, each followed by its own lines, so
    // both ends weigh the same.
    const std::vector<double> bare = fatbench::timeRuns(80, [&](int i) {
        (i % 2 ? lastNota : firstNota).run({empr});
        lines.run({empr, i % 2 ? lastNumber : firstNumber});
    });
    // report sorted its own copy, so the samples are still in click order here and the middle
    // element would not be the median.
    std::sort(moves.begin(), moves.end());
    fatbench::printMsVersus(QStringLiteral("pnota: a move"), moves[moves.size() / 2], bare[bare.size() / 2]);
    // The handler and the database are locals of main, so the pointers handed out are withdrawn
    // before those objects are destroyed.
    ui::Messages::install(nullptr);
    session.setDatabase(nullptr);
    data::Database::setCurrent(nullptr);
    return 0;
}
