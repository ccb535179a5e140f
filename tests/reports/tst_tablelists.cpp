#include "reports/output.h"
#include "reports/registry.h"
#include "reports/tablelists.h"
#include "ui/messages.h"
#include "ui/session.h"

#include "core/decimal.h"
#include "data/database.h"
#include "data/error.h"
#include "data/installation.h"
#include "data/table.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace fat::reports;
using fat::ui::Messages;
using fat::ui::RecordingMessages;

namespace {

// Rows served to the reports instead of the storage layer, per qualified table.
QHash<QString, Dataset> tables;
// While true, fixtureRows refuses every read, whatever the hash holds.
bool failReads = false;

// Has the signature setTableRowsSource expects: true with the rows in out, or false with the
// reason in error. The caller may pass a null error, so it is tested before being written.
bool fixtureRows(const QString &table, Dataset &out, QString *error)
{
    if (failReads) {
        if (error)
            *error = "tabela ausente";
        return false;
    }
    // A table nobody filled comes back as a default Dataset and still counts as a successful read.
    // That is how questionAndRoute gets its empty reports.
    out = tables.value(table);
    return true;
}

// Pads to three digits, so 7 gives "C007" and 150 gives "C150"; the codes then sort as text in the
// same order as their numbers.
QString code(int i) { return QStringLiteral("C%1").arg(i, 3, 10, QChar(u'0')); }

} // namespace

// The recorders are members because install takes their address: they have to outlive the test
// that uses them, and cleanup uninstalls them before the object goes away.
class TestTableLists : public QObject
{
    Q_OBJECT

    RecordingMessages messages;
    RecordingReportOutput output;

private slots:
    // Qt Test calls this before each test function and before each data row, so every row of
    // questionAndRoute starts with empty recorders.
    void init()
    {
        messages = RecordingMessages();
        output = RecordingReportOutput();
        Messages::install(&messages);
        ReportOutput::install(&output);
        setTableRowsSource(fixtureRows);
        tables.clear();
        failReads = false;
    }
    // Runs even when a check has failed and returned early from the test, so the process-wide
    // hooks never stay pointed at this object.
    void cleanup()
    {
        Messages::install(nullptr);
        ReportOutput::install(nullptr);
        setTableRowsSource({});
    }

    // The count of 15 matches the rows in questionAndRoute_data: Rempresa plus the fourteen added
    // through the helper. A list added to the program needs both places changed.
    void everyListIsRegistered()
    {
        const QList<TableListInfo> lists = tableLists();
        QCOMPARE(lists.size(), 15);
        for (const TableListInfo &l : lists) {
            const auto layout = ReportRegistry::instance().find(l.layout);
            QVERIFY2(layout, qPrintable(l.layout));
            QVERIFY(!layout->columns.isEmpty());
            QVERIFY(layout->source);
        }
    }

    void questionAndRoute_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("defaultAnswer");
        // The answer travels through the data table as an int, and the test casts the recorded one
        // the same way to compare them.
        const int yes = int(Messages::Answer::Yes);
        auto row = [&](const char *layout, const char *subject) {
            QTest::newRow(layout) << QString(layout) << QString::fromUtf8("Atenção !!!")
                                  << QString::fromUtf8("Apresentar relatório de %1 em vídeo?").arg(QString::fromUtf8(subject))
                                  << yes;
        };
        // Kept out of the helper because its wording differs: a title in capitals, a space before
        // the question mark, and No as the default answer.
        QTest::newRow("Rempresa") << "Rempresa" << QString::fromUtf8("ATENÇÃO !!!")
                                  << QString::fromUtf8("Apresentar relatório de empresa em vídeo ?")
                                  << int(Messages::Answer::No);
        row("Comissio", "comissionados");
        row("Categori", "categorias");
        row("Classifi", "classificações");
        row("Unidade", "unidades de medida");
        row("Embalage", "embalagem");
        row("Tributac", "códigos de situação tributária");
        row("Natopera", "natureza da operação");
        row("Transpor", "transportadoras");
        row("Estados", "estados");
        row("Bancos", "bancos");
        row("Ramoativ", "ramos de atividade");
        row("Tcomissi", "tipos de comissionado");
        row("Tiposcf", "tipos de cliente/fornecedor");
        row("Tipomovi", "tipos de movimentação");
    }

    // Yes previews, No prints; the question is the only message.
    void questionAndRoute()
    {
        QFETCH(QString, layout);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, defaultAnswer);

        // The answers are used in order, one per question: the first run gets Yes and must
        // preview, the second gets No and must print.
        messages.answers = {Messages::Answer::Yes, Messages::Answer::No};
        QVERIFY(runTableList(layout, nullptr));
        QVERIFY(runTableList(layout, nullptr));
        QCOMPARE(messages.shown.size(), 2);
        for (const auto &e : messages.shown) {
            QCOMPARE(e.kind, RecordingMessages::Kind::Question);
            QCOMPARE(e.title, title);
            QCOMPARE(e.text, text);
            QCOMPARE(e.buttons, Messages::Buttons::YesNo);
            QCOMPARE(int(e.defaultAnswer), defaultAnswer);
        }
        QCOMPARE(output.sent.size(), 2);
        QCOMPARE(output.sent.at(0).kind, RecordingReportOutput::Kind::Preview);
        QCOMPARE(output.sent.at(1).kind, RecordingReportOutput::Kind::Print);
        // An empty table still gives a report of one page.
        QCOMPARE(output.sent.at(0).pages.pageCount(), 1);
    }

    void listHoldsEveryRowOverSeveralPages()
    {
        QList<QVariantList> rows;
        for (int i = 1; i <= 150; ++i)
            rows << QVariantList{code(i), QStringLiteral("Categoria %1").arg(i)};
        tables.insert("geral.categori", Dataset::fromList({"cate", "nome"}, rows));

        QString error;
        // A fixed date keeps the heading predictable: 1 June 2024 has to appear as 01/06/2024.
        const auto pages = layoutTableList("Categori", &error, QDate(2024, 6, 1));
        QVERIFY2(pages, qPrintable(error));
        QVERIFY(pages->pageCount() >= 3);
        // The number of the row expected next. It advances only when that row's code starts a
        // line, so a missing or misplaced row stops it there and the final value falls short of
        // 151.
        int next = 1;
        for (int p = 0; p < pages->pageCount(); ++p) {
            const QStringList lines = pages->pages.at(p);
            QVERIFY(lines.size() <= pages->format.lines);
            QVERIFY(lines.at(0).startsWith("FATURAMENTO"));
            QVERIFY(lines.at(0).endsWith(QString::fromUtf8("Página %1 de %2").arg(p + 1).arg(pages->pageCount())));
            QVERIFY(lines.at(1).endsWith("01/06/2024"));
            QCOMPARE(lines.at(2).trimmed(), QString::fromUtf8("Relação de Categorias"));
            for (const QString &l : lines)
                if (l.startsWith(code(next) + u' ')) {
                    QVERIFY2(l.contains(QStringLiteral("Categoria %1").arg(next)), qPrintable(l));
                    ++next;
                }
        }
        QCOMPARE(next, 151);
        QVERIFY(pages->pages.last().contains("Total de registros: 150"));
    }

    // Covers decimals with a comma (mantissa 1800 with scale 2 prints as 18,00), a tax number
    // split by spaces in the carriers' list, and an address joined from street, town and state.
    void fieldsAreFormattedForPaper()
    {
        tables.insert("geral.estados",
                      Dataset::fromList({"sigla", "nome", "icms", "iss"},
                                        {{"SP", QString::fromUtf8("São Paulo"),
                                          QVariant::fromValue(fat::Decimal::fromMantissa(1800, 2)),
                                          QVariant::fromValue(fat::Decimal::fromMantissa(500, 2))}}));
        tables.insert("fatura.transpor",
                      Dataset::fromList({"transp", "nome", "ende", "muni", "esta", "cgc", "insce"},
                                        {{QVariant::fromValue(fat::Decimal(7)), "Rapido", "Rua A, 1", "Santos", "SP",
                                          "12345678000195", "123"}}));
        const QString sp = layoutTableList("Estados")->pageText(0);
        QVERIFY2(sp.contains(QString::fromUtf8("SP     São Paulo")), qPrintable(sp));
        QVERIFY(sp.contains("18,00"));
        QVERIFY(sp.contains("5,00"));
        const QString tr = layoutTableList("Transpor")->pageText(0);
        // The numeric code is right-aligned: five spaces and the 7 fill six places before the
        // name.
        QVERIFY2(tr.contains("     7 Rapido"), qPrintable(tr));
        QVERIFY(tr.contains("12 345 678/0001 95"));
        QVERIFY(tr.contains("Rua A, 1 - Santos-SP"));
    }

    // The accounts of each company come under its heading, with a count closing the group.
    void bankAccountsGroupedByCompany()
    {
        QList<QVariantList> rows;
        for (const char *emp : {"  1", "  2"})
            for (int c = 1; c <= 2; ++c)
                rows << QVariantList{emp, QVariant::fromValue(fat::Decimal(c)), "001", "Banco", "1234", "5",
                                     "Centro", "9999", "0"};
        tables.insert("geral.bancos", Dataset::fromList({"empresa", "codigo", "numero", "nome", "numagen", "digagen",
                                                         "nomeagen", "ccorrente", "dcorrente"},
                                                        rows));
        const QStringList lines = layoutTableList("Bancos")->pages.at(0);
        // Searches for a whole line equal to the heading. The company key is already padded to
        // three characters, hence the three spaces before the 1. A missing heading gives -1, which
        // the check on g1 rejects before it is used as an index.
        const int g1 = int(lines.indexOf("Empresa:   1"));
        const int g2 = int(lines.indexOf("Empresa:   2"));
        QVERIFY(g1 > 0 && g2 > g1);
        // The heading is at g1, the two accounts at g1 + 1 and g1 + 2, so the count closes the
        // group at g1 + 3.
        QCOMPARE(lines.at(g1 + 3), QString("Contas da empresa: 2"));
        QVERIFY(lines.at(g1 + 1).contains("1234-5"));
        QVERIFY(lines.at(g1 + 1).contains("9999-0"));
    }

    // The same fourteen digits that the carriers' list splits with spaces appear here with CNPJ
    // punctuation, and the postal code 13000000 becomes 13.000-000.
    void companyListShowsTwoLinesPerCompany()
    {
        tables.insert("geral.empresa",
                      Dataset::fromList({"numero", "razao", "fantasia", "tipoinscr", "cgc", "logradouro", "nume",
                                         "cidade", "ufempresa", "cep", "fone"},
                                        {{"  7", "Comercial Sete Ltda", "Sete", "1", "12345678000195", "Rua B", "10",
                                          "Campinas", "SP", "13000000", "  1932321000"}}));
        const QString t = layoutTableList("Rempresa")->pageText(0);
        QVERIFY2(t.contains("  7  Comercial Sete Ltda"), qPrintable(t));
        QVERIFY(t.contains("CNPJ 12.345.678/0001-95"));
        QVERIFY(t.contains("Rua B, 10 - Campinas-SP - CEP 13.000-000"));
    }

    // The address line of a company with everything filled runs past the page: it goes on
    // below, and the state registration is printed whole.
    void companyListWrapsLongLines()
    {
        tables.insert("geral.empresa",
                      Dataset::fromList({"numero", "razao", "fantasia", "tipoinscr", "cgc", "logradouro", "nume",
                                         "compl", "bairro", "cidade", "ufempresa", "cep", "fone", "estadual"},
                                        {{"  1", "Distribuidora de Produtos Alimentícios Paulista Ltda", "Paulista",
                                          "1", "12345678000195", "Avenida Engenheiro Luís Carlos Berrini", "1748",
                                          "Conjunto 101", "Cidade Monções", "São Paulo", "SP", "04571000",
                                          "  1155051000", "110.042.490.114"}}));
        // No line may be wider than the page format, and the state registration must still be
        // found in one piece, so it may be neither cut off nor split between two lines.
        const auto pages = layoutTableList("Rempresa");
        QVERIFY(pages);
        const QStringList lines = pages->pages.value(0);
        for (const QString &line : lines)
            QVERIFY2(line.size() <= pages->format.width, qPrintable(line));
        const QString t = pages->pageText(0);
        QVERIFY2(t.contains("IE 110.042.490.114"), qPrintable(t));
    }

    // The company list leaves the selected company where the user had it.
    void companyListKeepsTheSelection()
    {
        tables.insert("geral.empresa", Dataset::fromList({"numero", "razao"}, {{"  1", "Primeira"}, {"  7", "Sete"}}));
        fat::ui::Session &session = fat::ui::Session::instance();
        // The session is shared by the whole process, so its company is read first instead of
        // assumed. The spy also catches a change that is undone before the run ends.
        const QString before = session.companyNumero();
        QSignalSpy changed(&session, &fat::ui::Session::companyChanged);
        messages.answers = {Messages::Answer::Yes, Messages::Answer::No};
        QVERIFY(runTableList("Rempresa", nullptr));
        QVERIFY(runTableList("Rempresa", nullptr));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(session.companyNumero(), before);
    }

    // A failed read shows up after the question, so the error is the second message and nothing
    // reaches the output. An unknown layout is refused before any question, leaving one message
    // only.
    void failuresAreReported()
    {
        failReads = true;
        QVERIFY(!runTableList("Categori", nullptr));
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown.at(1).kind, RecordingMessages::Kind::Message);
        QVERIFY(messages.shown.at(1).text.contains("tabela ausente"));
        QVERIFY(output.sent.isEmpty());

        // Drops the two messages of the first half, so texts() below holds only what the unknown
        // layout produced.
        messages.clear();
        QVERIFY(!runTableList("Mensagem", nullptr));
        QCOMPARE(messages.texts(), QStringList{QString::fromUtf8("Relatório não encontrado: Mensagem")});
        QVERIFY(output.sent.isEmpty());
    }

    // Through the storage layer, on a real installation.
    void readsTheTableThroughStorage()
    {
        setTableRowsSource({});
        // Declared outside the try block so that the folder outlives the installation and the
        // database opened in it.
        QTemporaryDir dir;
        try {
            fat::data::Installation inst = fat::data::Installation::create(dir.path());
            fat::data::Database db(inst);
            fat::data::Database::setCurrent(&db);
            fat::data::Table t = db.table("geral.tipomov");
            // Inserted from 30 down to 1, so rows listed in insertion order would fail the check
            // on their positions.
            for (int i = 30; i >= 1; --i) {
                fat::data::Row r;
                r.set("tmov", QStringLiteral("%1").arg(i, 3, 10, QChar(u'0')));
                r.set("nome", QStringLiteral("Movimento %1").arg(i));
                QVERIFY(t.insert(r).ok());
            }
            const auto pages = layoutTableList("Tipomovi");
            // The current database is a pointer to a local object. It is cleared before the checks
            // because a failing QVERIFY returns at once and db is destroyed with this block.
            fat::data::Database::setCurrent(nullptr);
            QVERIFY(pages);
            const QString text = pages->pageText(0);
            // Key order, whatever the order of insertion.
            QVERIFY(text.indexOf("001    Movimento 1") < text.indexOf("002    Movimento 2"));
            QVERIFY(text.contains("030    Movimento 30"));
            QVERIFY(text.contains("Total de registros: 30"));
        } catch (const fat::data::DataError &e) {
            // By now unwinding has destroyed db, so the pointer is reset before the skip returns.
            // A storage error marks the test as skipped, not failed.
            fat::data::Database::setCurrent(nullptr);
            QSKIP(qPrintable("storage not available: " + e.message()));
        }
    }
};

// Builds the application object and runs the private slots. The .moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestTableLists)
#include "tst_tablelists.moc"
