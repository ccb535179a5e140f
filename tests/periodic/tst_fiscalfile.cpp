#include "periodic_fixture.h"

#include "periodic/fiscalfile.h"
#include "ui/session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

using namespace fat;
using namespace fat::periodic;
using perfix::day;
using perfix::dec;

namespace {

FiscalLine line(const char *item, const char *qtde, const char *punit, const char *icms = "0", const char *ipi = "0",
                const char *valodesc = "0")
{
    return {QString::fromLatin1(item), dec(qtde), dec(punit), dec(valodesc), dec(icms), dec(ipi)};
}

// Four invoices covering the treatments, a cancelled one without lines, an invoice without a
// partner, products with and without a material.
FiscalData sample()
{
    FiscalData d;
    d.company = {QStringLiteral("12345678000195"), QStringLiteral("123.456.789.110"), QStringLiteral("Comércio Ação Ltda"),
                 QStringLiteral("São Paulo"), QStringLiteral("SP"), QStringLiteral("001134567890"),
                 QStringLiteral("Rua São João"), QStringLiteral(" 12A"), QStringLiteral("Sala ç"), QStringLiteral("Sé"),
                 QStringLiteral("01234567"), QStringLiteral("José Antônio"), QStringLiteral("1134567890")};
    d.dataini = day(1, 5);
    d.datafim = day(31, 5);
    FiscalInvoice a;
    a.nota = QStringLiteral("      1234");
    a.serie = QStringLiteral("         1");
    a.emissao = day(10, 5);
    a.nato = 5102;
    a.hasNature = true;
    a.codtrib = QStringLiteral("000");
    a.hasTreatment = true;
    a.ticms = QStringLiteral("1");
    a.totnota = dec("1234.56");
    a.baseicms = dec("1000");
    a.toticms = dec("180");
    a.totprod = dec("1200");
    a.icms = dec("18");
    a.partner = {QStringLiteral("11222333000181"), QStringLiteral("110.042.490.114"), QStringLiteral("SP")};
    a.lines = {line("B-PROD", "10.5", "2", "18", "10", "1"), line("  A-PROD ", "1", "100"), line("B-PROD", "2", "3", "18")};
    FiscalInvoice b;
    b.nota = QStringLiteral("      12-3");
    b.entsaida = u'E';
    b.nato = 512;
    b.hasNature = true;
    b.codtrib = QStringLiteral("999"); // no such tax situation
    b.totnota = dec("99");
    b.baseicms = dec("50");
    b.toticms = dec("5");
    b.totprod = dec("90");
    b.icms = dec("5");
    b.cancela = true;
    FiscalInvoice c;
    c.nota = QStringLiteral("      1300");
    c.emissao = day(31, 5);
    c.nato = 51023;
    c.hasNature = true;
    c.codtrib = QStringLiteral("40");
    c.hasTreatment = true;
    c.ticms = QStringLiteral("2");
    c.totprod = dec("50");
    c.totnota = dec("50");
    c.lines = {line("A-PROD", "1", "50", "7")};
    FiscalInvoice e = c;
    e.nota = QStringLiteral("      1301");
    e.ticms = QStringLiteral("3");
    e.totprod = dec("70");
    e.lines.clear();
    d.invoices = {a, b, c, e};
    d.materials.insert(QStringLiteral("A-PROD"), {QStringLiteral("Peça Ação"), QStringLiteral("PC"), dec("10"), dec("18"),
                                                  dec("33.33")});
    return d;
}

QString field(const QStringList &lines, int line, int start, int width) { return lines.value(line).mid(start - 1, width); }

} // namespace

class TstFiscalFile : public QObject
{
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void records_data();
    void records();
    void everyLineIs126();
    void wholeFileAsKept();
    void counts_data();
    void counts();
    void overflowIsReported();
    void fromDatabase_data() { perfix::addBackendRows(); }
    void fromDatabase();
    void periodBounds_data();
    void periodBounds();
    void writtenWhole();
    void failureMidwayLeavesNothing();
    void unwritableFolder();
    void cancelledWriting();
};

void TstFiscalFile::formats_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text pads") << fiscal::text(QStringLiteral("ab"), 4) << QStringLiteral("ab  ");
    QTest::newRow("text cuts") << fiscal::text(QStringLiteral("abcdef"), 4) << QStringLiteral("abcd");
    QTest::newRow("zero-filled trims") << fiscal::zeroFilled(QStringLiteral(" 12 "), 6) << QStringLiteral("000012");
    QTest::newRow("zero-filled keeps first") << fiscal::zeroFilled(QStringLiteral("1234567"), 6) << QStringLiteral("123456");
    QTest::newRow("rate 18 in 4") << fiscal::amount(dec("18"), 4) << QStringLiteral("1800");
    QTest::newRow("rate 10 in 5") << fiscal::amount(dec("10"), 5) << QStringLiteral("01000");
    QTest::newRow("rate below 10") << fiscal::amount(dec("5.5"), 4) << QStringLiteral("0550");
    QTest::newRow("amount negative, half away") << fiscal::amount(dec("-12.345"), 13) << QStringLiteral("0000000001235");
    QTest::newRow("amount zero") << fiscal::amount(dec("0"), 6) << QStringLiteral("000000");
    QTest::newRow("quantity 10,5 in 11") << fiscal::amount(dec("10.5"), 11, 3) << QStringLiteral("00000010500");
    QTest::newRow("quantity 10,5 in 13") << fiscal::amount(dec("10.5"), 13, 3) << QStringLiteral("0000000010500");
    QTest::newRow("amount too wide") << fiscal::amount(dec("100"), 4) << QString();
    QTest::newRow("date") << fiscal::date(day(3, 2)) << QStringLiteral("20260203");
    QTest::newRow("empty date") << fiscal::date(QDate()) << QStringLiteral("        ");
    QTest::newRow("10: digits") << fiscal::companyRegistration(QStringLiteral("12.3/4-5 x")) << QStringLiteral("12345");
    QTest::newRow("10: no digit") << fiscal::companyRegistration(QStringLiteral("isento")) << QStringLiteral("ISENTO");
    QTest::newRow("50: marks only") << fiscal::partnerRegistration50(QStringLiteral(" ./- ")) << QStringLiteral("ISENTO");
    QTest::newRow("50: letters left") << fiscal::partnerRegistration50(QStringLiteral("abc")) << QString();
    QTest::newRow("50: digits of the rest") << fiscal::partnerRegistration50(QStringLiteral("12.3 a4")) << QStringLiteral("1234");
    QTest::newRow("74: empty") << fiscal::partnerRegistration74(QString()) << QStringLiteral("ISENTO");
    QTest::newRow("74: marks only") << fiscal::partnerRegistration74(QStringLiteral("./-")) << QString();
    QTest::newRow("90: letters kept") << fiscal::companyRegistration90(QStringLiteral("12.3/4-5 x")) << QStringLiteral("12345x");
    QTest::newRow("90: empty") << fiscal::companyRegistration90(QString()) << QString();
    QTest::newRow("product of 15 loses last") << fiscal::productCode(QStringLiteral("ABCDEFGHIJKLMNO")) << QStringLiteral("ABCDEFGHIJKLMN");
    QTest::newRow("product trimmed") << fiscal::productCode(QStringLiteral("   X1 ")) << QStringLiteral("X1");
}

void TstFiscalFile::formats()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TstFiscalFile::records_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, int line, int start, const QString &expected) {
        QTest::newRow(name) << line << start << expected;
    };
    const QString z12(12, u'0'), z13(13, u'0');
    // 10
    row("10 tipo", 0, 1, QStringLiteral("10"));
    row("10 cnpj", 0, 3, QStringLiteral("12345678000195"));
    row("10 iestadual digits", 0, 17, QStringLiteral("123456789110  "));
    row("10 nomecont accents kept", 0, 31, QStringLiteral("Comércio Ação Ltda").leftJustified(35));
    row("10 municipio", 0, 66, QStringLiteral("São Paulo").leftJustified(30));
    row("10 uf", 0, 96, QStringLiteral("SP"));
    row("10 fax first ten", 0, 98, QStringLiteral("0011345678"));
    row("10 period", 0, 108, QStringLiteral("2026050120260531"));
    row("10 codes", 0, 124, QStringLiteral("331"));
    // 11
    row("11 logra stripped", 1, 3, QStringLiteral("Rua Sao Joao").leftJustified(34));
    row("11 numero", 1, 37, QStringLiteral("00012"));
    row("11 complem", 1, 42, QStringLiteral("Sala c").leftJustified(22));
    row("11 bairro", 1, 64, QStringLiteral("Se").leftJustified(15));
    row("11 cep", 1, 79, QStringLiteral("01234567"));
    row("11 contato", 1, 87, QStringLiteral("Jose Antonio").leftJustified(28));
    row("11 fone", 1, 115, QStringLiteral("001134567890"));
    // 50, taxed
    row("50 cnpj", 2, 3, QStringLiteral("11222333000181"));
    row("50 estadual", 2, 17, QStringLiteral("110042490114  "));
    row("50 emissao uf modelo", 2, 31, QStringLiteral("20260510SP01"));
    row("50 serie right-aligned 1", 2, 43, QStringLiteral("1  "));
    row("50 nota cfop emitente", 2, 46, QStringLiteral("0012345102P"));
    row("50 valtotal", 2, 57, QStringLiteral("0000000123456"));
    row("50 baseicms taxed", 2, 70, QStringLiteral("0000000100000"));
    row("50 valoicms", 2, 83, QStringLiteral("0000000018000"));
    row("50 isenta outras zero", 2, 96, z13 + z13);
    row("50 aliquota situacao", 2, 122, QStringLiteral("1800N"));
    // 50, cancelled, no partner, no treatment
    row("50 no partner cnpj", 3, 3, QString(14, u'0'));
    row("50 no partner estadual", 3, 17, QStringLiteral("ISENTO        "));
    row("50 empty date and uf", 3, 31, QStringLiteral("          01"));
    row("50 empty serie", 3, 43, QStringLiteral("   "));
    row("50 nota with other characters", 3, 46, QStringLiteral("000123"));
    row("50 cfop of three digits", 3, 52, QStringLiteral("0512"));
    row("50 no treatment: base zero, icms kept", 3, 70, z13 + QStringLiteral("0000000000500") + z13 + z13);
    row("50 rate below 10 and cancelled", 3, 122, QStringLiteral("0500S"));
    // 50, exempt and other
    row("50 cfop of five digits", 4, 52, QStringLiteral("5102"));
    row("50 exempt", 4, 70, z13 + z13 + QStringLiteral("0000000005000") + z13);
    row("50 other", 5, 96, z13 + QStringLiteral("0000000007000"));
    // 54
    row("54 cnpj modelo serie nota cfop", 6, 3, QStringLiteral("1122233300018101") + QStringLiteral("1  0012345102"));
    row("54 codtrib nitem produto", 6, 32, QStringLiteral("000001") + QStringLiteral("B-PROD").leftJustified(14));
    row("54 qtde", 6, 52, QStringLiteral("00000010500"));
    row("54 valor desconto base", 6, 63, QStringLiteral("000000002100000000000100000000002100"));
    row("54 basesubs ipi aliquota", 6, 99, z12 + QStringLiteral("000000000210") + QStringLiteral("1800"));
    row("54 second line", 7, 35, QStringLiteral("002") + QStringLiteral("A-PROD").leftJustified(14));
    row("54 no icms: no base; no ipi", 7, 87, z12 + z12 + z12 + QStringLiteral("0000"));
    row("54 nitem restarts, no partner", 9, 3, QString(14, u' '));
    row("54 codtrib zero-filled, nitem 001", 9, 32, QStringLiteral("040001"));
    // 74
    row("74 date product", 10, 3, QStringLiteral("20261229") + QStringLiteral("B-PROD").leftJustified(14));
    row("74 qtde valor posse", 10, 25, QStringLiteral("0000000010500") + QStringLiteral("0000000002100") + u'1');
    row("74 partner", 10, 52, QStringLiteral("11222333000181110042490114  SP"));
    row("74 blanks", 10, 82, QString(45, u' '));
    row("74 no partner: ISENTO", 13, 52, QString(14, u' ') + QStringLiteral("ISENTO        "));
    // 75, in product order, the base of the first record 54
    row("75 A first", 14, 3, QStringLiteral("2026050120260531") + QStringLiteral("A-PROD").leftJustified(14) + QString(8, u' '));
    row("75 description unit", 14, 41, QStringLiteral("Peca Acao").leftJustified(53) + QStringLiteral("PC    "));
    row("75 rates", 14, 100, QStringLiteral("01000") + QStringLiteral("1800") + QStringLiteral("03333"));
    row("75 base of first line", 14, 114, QStringLiteral("0") + z12);
    row("75 B without material", 15, 19, QStringLiteral("B-PROD").leftJustified(14) + QString(8 + 53 + 6, u' ')
                                            + QStringLiteral("00000000000000") + QStringLiteral("0000000002100"));
    // 90
    row("90 company", 16, 1, QStringLiteral("9012345678000195123456789110  "));
    row("90 counts", 16, 31, QStringLiteral("5000000004510000000054000000047400000004750000000299") + QStringLiteral("00000017"));
    row("90 end", 16, 91, QString(35, u' ') + u'1');
}

void TstFiscalFile::records()
{
    QFETCH(int, line);
    QFETCH(int, start);
    QFETCH(QString, expected);
    const FiscalFile file = buildFiscalFile(sample(), day(29, 12));
    QCOMPARE(file.lines.size(), 17);
    QVERIFY(file.overflows.isEmpty());
    QCOMPARE(field(file.lines, line, start, int(expected.size())), expected);
}

void TstFiscalFile::everyLineIs126()
{
    const FiscalFile file = buildFiscalFile(sample(), day(29, 12));
    const QStringList types{"10", "11", "50", "50", "50", "50", "54", "54", "54", "54", "74", "74", "74", "74", "75", "75", "90"};
    for (int k = 0; k < file.lines.size(); ++k) {
        QCOMPARE(file.lines.at(k).size(), 126);
        QCOMPARE(file.lines.at(k).left(2), types.at(k));
    }
}

void TstFiscalFile::wholeFileAsKept()
{
    // The expected file is kept beside the test; FAT_WRITE_GOLDEN writes it instead.
    const QString path = QStringLiteral(FAT_TEST_DIR "/golden/sintegra_sample.txt");
    const QByteArray actual = buildFiscalFile(sample(), day(29, 12)).lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
    if (qEnvironmentVariableIsSet("FAT_WRITE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(actual);
        return;
    }
    QFile in(path);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(path));
    const QList<QByteArray> expected = in.readAll().split('\n'), got = actual.split('\n');
    QCOMPARE(got.size(), expected.size());
    for (int k = 0; k < got.size(); ++k)
        QCOMPARE(got.at(k), expected.at(k));
}

void TstFiscalFile::counts_data()
{
    QTest::addColumn<int>("invoices");
    QTest::addColumn<QString>("tail");
    // A period without invoices: 10, 11 and 90.
    QTest::newRow("none") << 0 << QStringLiteral("500000000051000000005400000000740000000075000000009900000003");
    // Three lines of two products and an invoice without lines.
    QTest::newRow("two") << 2 << QStringLiteral("500000000251000000005400000003740000000375000000029900000013");
}

void TstFiscalFile::counts()
{
    QFETCH(int, invoices);
    QFETCH(QString, tail);
    FiscalData d = sample();
    d.invoices = d.invoices.mid(0, invoices);
    if (invoices == 2)
        d.invoices[1].lines.clear();
    const FiscalFile file = buildFiscalFile(d, day(29, 12));
    QCOMPARE(file.lines.size(), file.counts.lines());
    QCOMPARE(file.lines.last().mid(30, 60), tail);
}

void TstFiscalFile::overflowIsReported()
{
    FiscalData d = sample();
    d.invoices[0].totnota = dec("100000000000"); // 13 digits with the cents
    d.invoices[0].lines[0].qtde = dec("100000000"); // 11 positions hold 99999999,999
    const FiscalFile file = buildFiscalFile(d, day(29, 12));
    QCOMPARE(file.overflows.size(), 2); // the total and the line's quantity in 54 (the 74 holds it)
    QVERIFY(file.overflows.first().contains(QStringLiteral("nota 1234")));
}

void TstFiscalFile::fromDatabase()
{
    QFETCH(QString, backend);
    if (!perfix::Env::available(backend))
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
    perfix::Env env(backend);
    env.company(QStringLiteral("  1"), {{"cgc", QStringLiteral("12345678000195")}, {"estadual", QStringLiteral("ISENTO")}});
    env.customer(10, QStringLiteral("Cliente"), QStringLiteral("11222333000181"), QStringLiteral("110.042"), QStringLiteral("SP"));
    env.supplier(10, QStringLiteral("Fornecedor"), QStringLiteral("99888777000166"), QString(), QStringLiteral("RJ"));
    env.nature(5102, QStringLiteral("Venda"), QStringLiteral("000"));
    env.treatment(QStringLiteral("000"), QStringLiteral("1"), "10");
    env.material(QStringLiteral("         A-PROD"), QStringLiteral("Peça"), QString(), QStringLiteral("000"), "5", "18");
    using N = perfix::Env::Nota;
    // First and last day of the period, a cancelled invoice without lines, a complementary one,
    // an incoming invoice sharing an outgoing number, and what lies outside.
    N a; a.nota = "3"; a.emissao = day(1, 5); a.clie = 10; a.totnota = "10"; env.nota(a);
    N ae = a; ae.entsaida = "E"; ae.forn = 10; ae.clie = 0; ae.emissao = day(2, 5); env.nota(ae);
    N c; c.nota = "4"; c.emissao = day(3, 5); c.clie = 10; c.cancela = true; env.nota(c);
    N e; e.nota = "5"; e.entsaida = "E"; e.forn = 10; e.emissao = day(31, 5); env.nota(e);
    N k; k.nota = "6"; k.emissao = day(4, 5); k.clie = 10; env.nota(k);
    N before; before.nota = "2"; before.emissao = day(30, 4); env.nota(before);
    N other; other.empr = "  2"; other.nota = "3"; other.emissao = day(2, 5); env.nota(other);
    env.line("3", "         A-PROD", "2", "5", nullptr, "S", "18");
    env.line("3", "         B", "1", "1");
    env.line("3", "         A-PROD", "7", "1", nullptr, "E");
    env.line("3", "         A-PROD", "1", "1", nullptr, "S", "0", "0", "0", "  2");

    FiscalData d;
    QString error;
    QVERIFY2(readFiscalData(env.db(), QStringLiteral("  1"), day(1, 5), day(31, 5), d, &error), qPrintable(error));
    const FiscalFile file = buildFiscalFile(d, day(29, 12));
    QVERIFY(file.overflows.isEmpty());
    QStringList r50;
    for (const QString &l : file.lines)
        if (l.startsWith(u"50"))
            r50 << l.mid(45, 6) + l.at(125) + l.mid(2, 14);
    QCOMPARE(r50, (QStringList{"000003N11222333000181", "000003N99888777000166", "000004S11222333000181",
                               "000005N99888777000166", "000006N11222333000181"}));
    QStringList r54;
    for (const QString &l : file.lines)
        if (l.startsWith(u"54"))
            r54 << l.mid(21, 6) + l.mid(34, 3) + l.mid(37, 14).trimmed() + u'/' + l.mid(51, 11);
    // Each invoice takes its own direction's lines.
    QCOMPARE(r54, (QStringList{"000003001A-PROD/00000002000", "000003002B/00000001000", "000003001A-PROD/00000007000"}));
    // The material stored right-aligned answers for its product; the company has no digit.
    const QString r75 = file.lines.at(file.lines.size() - 3);
    QVERIFY(r75.startsWith(u"75"));
    QCOMPARE(r75.mid(40, 4), QStringLiteral("Peca"));
    QCOMPARE(r75.mid(99, 14), QStringLiteral("00500180001000"));
    QCOMPARE(r75.mid(113, 13), QStringLiteral("0000000001000"));
    QCOMPARE(file.lines.first().mid(16, 14), QStringLiteral("ISENTO        "));
    QCOMPARE(file.lines.last().mid(16, 14), QStringLiteral("ISENTO        "));
    QCOMPARE(file.counts.lines(), 3 + 5 + 3 + 3 + 2);
}

void TstFiscalFile::periodBounds_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("inside") << day(1, 5) << day(31, 5) << QStringList{"2", "3"};
    QTest::newRow("open start: the undated too") << QDate() << day(31, 5) << QStringList{"1", "2", "3", "9"};
    QTest::newRow("open end") << day(1, 5) << QDate() << QStringList{"2", "3", "4"};
    QTest::newRow("start after end") << day(31, 5) << day(1, 5) << QStringList{};
}

void TstFiscalFile::periodBounds()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, numbers);
    perfix::Env env(QStringLiteral("sqlite"));
    env.company(QStringLiteral("  1"));
    using N = perfix::Env::Nota;
    const QList<QPair<const char *, QDate>> notas{{"1", day(30, 4)}, {"2", day(1, 5)}, {"3", day(31, 5)},
                                                  {"4", day(1, 6)}, {"9", QDate()}};
    for (const auto &[nota, date] : notas) {
        N n;
        n.nota = QString::fromLatin1(nota);
        n.emissao = date;
        env.nota(n);
    }
    FiscalData d;
    QVERIFY(readFiscalData(env.db(), QStringLiteral("  1"), from, to, d));
    QStringList got;
    for (const FiscalInvoice &i : d.invoices)
        got << i.nota.trimmed();
    QCOMPARE(got, numbers);
}

void TstFiscalFile::writtenWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("com blanks/sintegra.txt"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older file, longer than nothing");
    old.close();
    const FiscalFile file = buildFiscalFile(sample(), day(29, 12));
    QString error;
    QVERIFY2(writeFiscalFile(file.lines, path, &error), qPrintable(error));
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    QCOMPARE(bytes.size(), 17 * 128);
    const QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.size(), 18);
    for (int k = 0; k < 17; ++k) {
        QCOMPARE(lines.at(k).size(), 127);
        QVERIFY(lines.at(k).endsWith('\r'));
    }
    // Single bytes of Latin-1: the company's name keeps its accents.
    QVERIFY(lines.first().contains(QByteArray("Com\xe9rcio A\xe7\xe3o Ltda")));
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{"sintegra.txt"});
}

void TstFiscalFile::failureMidwayLeavesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sintegra.txt"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    QStringList lines;
    for (int k = 0; k < 2000; ++k)
        lines << QStringLiteral("54") + QString(124, u'0');
    // The file may grow to 20 000 bytes only: the writing fails about a tenth of the way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 20000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = writeFiscalFile(lines, path, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY(!ok);
    QVERIFY(error.startsWith(QStringLiteral("O arquivo ")));
    QVERIFY(error.contains(QStringLiteral("não foi gravado")));
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), QByteArray("older"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"sintegra.txt"});
}

void TstFiscalFile::unwritableFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/sintegra.txt"));
    QString error;
    QVERIFY(!writeFiscalFile(buildFiscalFile(sample(), day(29, 12)).lines, path, &error));
    QVERIFY(error.contains(QStringLiteral("não foi gravado")));
    QVERIFY(!QFile::exists(path));
    // A line of another width is refused before anything is written.
    QVERIFY(!writeFiscalFile({QStringLiteral("10")}, dir.filePath(QStringLiteral("x.txt")), &error));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.txt"))));
}

void TstFiscalFile::cancelledWriting()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sintegra.txt"));
    QString error;
    QVERIFY(!writeFiscalFile(buildFiscalFile(sample(), day(29, 12)).lines, path, &error,
                             [](int done, int) { return done < 5; }));
    QVERIFY(!QFile::exists(path));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

FAT_WINDOW_TEST_MAIN(TstFiscalFile)
#include "tst_fiscalfile.moc"
