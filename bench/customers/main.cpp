// Times the customer window over a generated register of 50,000 customers (opening, moving to
// the last row, a quick search by code and by name, saving an edit; target 100 ms each), and
// the complete customer listing to PDF: the reading of its rows beside the bare SQL of the
// same selection (target 1.5 times at most), and the time per page printed.
//
//   bench-customers [customers]                 SQLite in a temporary folder
//   bench-customers [customers] --pg "<conn>"   PostgreSQL: a database made for the run on that
//                                               server ("host=127.0.0.1 port=5432 user=fat dbname=postgres")
#include "core/decimal.h"
#include "core/text.h"
#include "data/database.h"
#include "data/error.h"
#include "data/installation.h"
#include "data/table.h"
#include "data/transaction.h"
#include "masters/pcliente.h"
#include "masters/prelcli.h"
#include "reports/registry.h"

#include "benchutil.h"
#include "reports/render.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

using fat::Decimal;
using namespace fat::data;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

template <typename F>
double timed(F &&f)
{
    const auto t0 = Clock::now();
    f();
    return msSince(t0);
}

void report(const char *what, double ms, double target)
{
    std::printf("%-44s %9.2f ms   %s\n", what, ms, target <= 0 ? "" : ms <= target ? "ok" : "OVER TARGET");
}

QVariant d(qint64 v) { return QVariant::fromValue(Decimal(v)); }

void generate(Database &db, int customers)
{
    Transaction tx(db);
    Table t(db, QStringLiteral("geral.clientes"));
    const char *cities[] = {"Campinas", "Santos", "Recife", "Curitiba", "Belém"};
    for (int i = 1; i <= customers; ++i) {
        Row r;
        r.set(QStringLiteral("clie"), d(i));
        r.set(QStringLiteral("nome"), QStringLiteral("Cliente %1 Comércio Ltda").arg(customers - i, 6, 10, QLatin1Char('0')));
        r.set(QStringLiteral("fanta"), QStringLiteral("Fantasia %1").arg(i));
        r.set(QStringLiteral("contato"), QStringLiteral("Contato %1").arg(i % 97));
        r.set(QStringLiteral("fone1"), fat::alignRight(QStringLiteral("1933%1").arg(i % 10000, 4, 10, QLatin1Char('0')), 12));
        r.set(QStringLiteral("logra"), QStringLiteral("Rua %1").arg(i % 500));
        r.set(QStringLiteral("nume"), QString::number(i % 1000));
        r.set(QStringLiteral("bair"), QStringLiteral("Centro"));
        r.set(QStringLiteral("cida"), QString::fromUtf8(cities[i % 5]));
        r.set(QStringLiteral("esta"), QStringLiteral("SP"));
        r.set(QStringLiteral("cep"), QStringLiteral("13010000"));
        r.set(QStringLiteral("tipo"), QStringLiteral("T%1").arg(i % 3));
        r.set(QStringLiteral("ativo"), d(i % 10 == 0 ? 2 : 1));
        if (const WriteResult w = t.insert(r); !w)
            throw DataError(w.detail);
    }
    Table tipos(db, QStringLiteral("geral.tipocf"));
    for (int k = 0; k < 3; ++k) {
        Row r;
        r.set(QStringLiteral("codigo"), QStringLiteral("T%1").arg(k));
        r.set(QStringLiteral("descr"), QStringLiteral("Tipo %1").arg(k));
        tipos.insert(r);
    }
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString pg;
    if (const int at = int(args.indexOf(QStringLiteral("--pg"))); at >= 0 && at + 1 < args.size()) {
        pg = args.at(at + 1);
        args.remove(at, 2);
    }
    const int customers = args.isEmpty() ? 50000 : args.first().toInt();

    QTemporaryDir dir;
    QString pgName;
    if (!pg.isEmpty()) {
        pgName = QStringLiteral("fat_bench_customers_%1").arg(QCoreApplication::applicationPid());
        {
            auto server = ConnectionSettings::fromConnectionString(pg);
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
            c.setConnectOptions();
            c.setHostName(server.values.value(QStringLiteral("host")));
            c.setPort(server.values.value(QStringLiteral("port"), QStringLiteral("5432")).toInt());
            c.setUserName(server.values.value(QStringLiteral("user")));
            c.setDatabaseName(server.values.value(QStringLiteral("dbname"), QStringLiteral("postgres")));
            if (!c.open() || !QSqlQuery(c).exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(pgName))) {
                std::fprintf(stderr, "cannot create the benchmark database\n");
                return 1;
            }
        }
        auto mine = ConnectionSettings::fromConnectionString(pg);
        mine.values.insert(QStringLiteral("dbname"), pgName);
        QDir().mkpath(Installation::atRoot(dir.path()).programFolder());
        mine.write(Installation::atRoot(dir.path()).connectionSettingsFile());
    }
    int rc = 0;
    try {
        const Installation inst = Installation::create(dir.path());
        Database db(inst);
        Database::setCurrent(&db);
        fat::ui::Session::instance().setDatabase(&db);
        fat::ui::RecordingMessages messages;
        fat::ui::Messages::install(&messages);
        std::printf("%s, %d customers\n", pg.isEmpty() ? "SQLite" : "PostgreSQL", customers);
        const double gen = timed([&] { generate(db, customers); });
        std::printf("%-44s %9.0f ms\n", "generating", gen);

        // The window.
        fat::masters::Pcliente *w = nullptr;
        report("pcliente: open", timed([&] {
                   w = new fat::masters::Pcliente;
                   w->show();
                   w->open();
                   QCoreApplication::processEvents();
               }),
               100);
        // Once more, the connection and its statements warm, as every opening after the first.
        delete w;
        report("pcliente: open again", timed([&] {
                   w = new fat::masters::Pcliente;
                   w->show();
                   w->open();
                   QCoreApplication::processEvents();
               }),
               100);
        report("pcliente: last row", timed([&] {
                   w->ultimo();
                   QCoreApplication::processEvents();
               }),
               100);
        w->pages()->setCurrentIndex(0);
        // One search per keystroke: the text grows a character at a time.
        const auto typing = [&](QLineEdit *box, const QString &text) {
            double worst = 0;
            for (int n = 1; n <= text.size(); ++n)
                worst = std::max(worst, timed([&] {
                    box->setText(text.left(n));
                    QCoreApplication::processEvents();
                }));
            return worst;
        };
        report("pcliente: search by code (worst key)", typing(w->searchCode(), QString::number(customers / 2)), 100);
        report("pcliente: search by name (worst key)", typing(w->searchName(), QStringLiteral("Cliente 0123")), 100);
        w->pages()->setCurrentIndex(1);
        w->oitoBotoes(2);
        w->box(QStringLiteral("contato"))->setText(QStringLiteral("Outro contato"));
        report("pcliente: save an edit", timed([&] {
                   w->oitoBotoes(1);
                   QCoreApplication::processEvents();
               }),
               100);
        delete w;

        // The complete listing: its rows beside the bare SQL of the same selection.
        QVariantList bound;
        const QString sql = *fat::masters::partnerSelectionSql(db, {}, bound);
        const double bare = timed([&] {
            QSqlQuery q(db.connection());
            q.setForwardOnly(true);
            q.exec(sql);
            // Each row's values taken out, as any reader of the rows must.
            const int columns = q.record().count();
            QList<QVariantList> all;
            while (q.next()) {
                QVariantList values;
                values.reserve(columns);
                for (int i = 0; i < columns; ++i)
                    values << q.value(i);
                all << values;
            }
        });
        fat::masters::registerPartnerLayouts(fat::reports::ReportRegistry::instance());
        fat::reports::Dataset rows;
        const double read = timed([&] { fat::masters::selectPartners(db, {}, rows); });
        fatbench::printMsVersus(QStringLiteral("listing: rows read for the layout"), read, bare);
        std::printf("%-44s %s\n", "listing: target 1.50 x the bare SQL", read / bare <= 1.5 ? "ok" : "OVER TARGET");
        const auto layout = fat::reports::ReportRegistry::instance().find(QStringLiteral("Rcliente"));
        fat::reports::ReportPages pages;
        const double laid = timed([&] { pages = layout->layOut(rows); });
        const double pdf = timed([&] { fat::reports::writePdf(pages, dir.filePath(QStringLiteral("clientes.pdf"))); });
        std::printf("%-44s %9.2f ms   (%d pages)\n", "listing: laid out", laid, pages.pageCount());
        std::printf("%-44s %9.2f ms\n", "listing: written as PDF", pdf);
        std::printf("%-44s %9.3f ms\n", "listing: per page printed", (laid + pdf) / std::max(1, pages.pageCount()));
        fat::ui::Messages::install(nullptr);
        fat::ui::Session::instance().setDatabase(nullptr);
        Database::setCurrent(nullptr);
    } catch (const DataError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        rc = 1;
    }
    if (!pgName.isEmpty()) {
        QSqlDatabase c = QSqlDatabase::database(QStringLiteral("bench-admin"));
        QSqlQuery(c).exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(pgName));
    }
    return rc;
}
