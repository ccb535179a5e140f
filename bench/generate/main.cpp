// Makes a realistic installation for trying and benchmarking the program: a fresh
// installation folder (SQLite), or one whose connection settings point at an empty
// PostgreSQL database, filled through the storage layer.

#include "benchutil.h"
#include "generator.h"

#include "data/database.h"
#include "data/error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

using namespace fat::data;
using namespace fatbench;

// Everything the user typed is checked before anything is written: a wrong argument count or a
// folder with content ends with exit code 2. A DataError from the work itself ends with 1, success
// with 0.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes a fresh installation at FOLDER filled with generated "
                                                    "companies, customers, suppliers, materials and agents."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("Installation root to make (must not exist "
                                                                          "or be empty)."));
    const Sizes defaults;
    // The default goes into both the help text and the option's own default value, so the two
    // cannot drift apart. An option left out therefore still yields a number when its value is
    // read below.
    auto sizeOption = [](const char *name, const char *what, int value) {
        return QCommandLineOption(QString::fromLatin1(name), QStringLiteral("%1 (%2).").arg(QString::fromUtf8(what)).arg(value),
                                  QStringLiteral("n"), QString::number(value));
    };
    const QCommandLineOption companies = sizeOption("companies", "Companies", defaults.companies);
    const QCommandLineOption customers = sizeOption("customers", "Customers", defaults.customers);
    const QCommandLineOption suppliers = sizeOption("suppliers", "Suppliers", defaults.suppliers);
    const QCommandLineOption materials = sizeOption("materials", "Materials", defaults.materials);
    const QCommandLineOption perMaterial = sizeOption("suppliers-per-material", "Supplier rows of each material (0-15)",
                                                      defaults.suppliersPerMaterial);
    const QCommandLineOption agents = sizeOption("agents", "Commissioned agents", defaults.agents);
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed (20260101)."), QStringLiteral("n"),
                                  QStringLiteral("20260101"));
    const QCommandLineOption pg(QStringLiteral("pg"),
                                QStringLiteral("Write to this PostgreSQL database instead (libpq connection string "
                                               "of an empty database, no password); FOLDER gets its settings."),
                                QStringLiteral("conninfo"));
    parser.addOptions({companies, customers, suppliers, materials, perMaterial, agents, seed, pg});
    parser.process(app);
    // showHelp ends the process with code 2, so the code below can rely on there being exactly one
    // folder argument.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const QString root = QDir(parser.positionalArguments().first()).absolutePath();
    // A folder that does not exist yet passes, and so does an existing empty one.
    if (QFileInfo::exists(root) && !QDir(root).isEmpty()) {
        std::fprintf(stderr, "fat-generate: %s is not empty\n", qPrintable(root));
        return 2;
    }
    Sizes sizes;
    sizes.companies = parser.value(companies).toInt();
    sizes.customers = parser.value(customers).toInt();
    sizes.suppliers = parser.value(suppliers).toInt();
    sizes.materials = parser.value(materials).toInt();
    sizes.suppliersPerMaterial = parser.value(perMaterial).toInt();
    sizes.agents = parser.value(agents).toInt();
    try {
        // The database is examined before the settings are written, so a refused database leaves
        // no settings behind in the folder. The settings in turn have to be in place before
        // Installation::create works on the same root.
        if (parser.isSet(pg)) {
            if (holdsInstallation(parser.value(pg)))
                throw DataError(QStringLiteral("O banco PostgreSQL já tem uma instalação: use um banco vazio"));
            writeConnectionSettings(root, parser.value(pg));
        }
        const Installation inst = Installation::create(root);
        Database db(inst);
        // The seed feeds the one RowMaker that generateInstallation draws from; it is read as an
        // unsigned number.
        RowMaker maker(parser.value(seed).toUInt());
        // Started only after the installation is created and opened, so the printed times leave
        // that setup out.
        Stopwatch watch;
        // The watch is never restarted, so each line shows the time since generation began, not
        // the time of that table alone. Flushing makes a line appear at once even when the output
        // goes to a pipe.
        generateInstallation(db, sizes, maker, [&](const QString &table, int rows) {
            std::printf("%-20s %8d rows  %7.2f s\n", qPrintable(table), rows, watch.seconds());
            std::fflush(stdout);
        });
        std::printf("installation at %s (%s)\n", qPrintable(root), db.isPostgres() ? "PostgreSQL" : "SQLite");
    } catch (const DataError &e) {
        std::fprintf(stderr, "fat-generate: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
