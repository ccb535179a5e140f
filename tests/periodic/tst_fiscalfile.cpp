/*
 * Checks the fiscal file from invoice data to bytes on disk. buildFiscalFile turns a FiscalData,
 * composed here or read from seeded rows by readFiscalData, into lines of 126 characters;
 * fiscalFileBytes and writeFiscalFile add the line ends and encode them. The results are compared
 * in three ways: by position within a line, against whole files kept under golden, and through
 * layout::check, which reads finished bytes and names their faults. Because the samples are
 * shared, a change to one of them moves expected positions, counts and kept files together.
 */
#include "periodic_fixture.h"

#include "periodic/fiscalfile.h"
#include "periodic/fiscallayout.h"
#include "ui/session.h"

#include "core/text.h"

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

// The parameters come in another order than the members: the struct takes the discount before the
// two rates, while the discount is the last argument here because it is the rarest.
FiscalLine line(const char *item, const char *qtde, const char *punit, const char *icms = "0", const char *ipi = "0",
                const char *valodesc = "0")
{
    return {QString::fromLatin1(item), dec(qtde), dec(punit), dec(valodesc), dec(icms), dec(ipi)};
}

// Four invoices covering the treatments, a cancelled one without lines, an invoice without a
// partner, products with and without a material.
FiscalData sample()
{
    // This sample feeds the position tests, the counts, the overflow test and the kept sample
    // file, so its values are chosen to make each rule visible in the output.
    FiscalData d;
    // Filled by position, so the order must follow the struct. The street number " 12A" must come
    // out as 00012, and the fax of twelve digits as the ten left once its leading zeros go.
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
    // B-PROD appears twice with A-PROD between, and A-PROD has blanks around it. Record 54 keeps
    // this order as item numbers 001 to 003, while record 75 lists each product once, trimmed and
    // sorted.
    a.lines = {line("B-PROD", "10.5", "2", "18", "10", "1"), line("  A-PROD ", "1", "100"), line("B-PROD", "2", "3", "18")};
    FiscalInvoice b;
    // No emission date, no partner and a number with a dash. An empty date sorts first, so this
    // invoice leads the records 50, and its number goes out as 000123.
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
    // A nature of five digits: the record has room for four and takes the first ones, 5102.
    c.nato = 51023;
    c.hasNature = true;
    c.codtrib = QStringLiteral("40");
    c.hasTreatment = true;
    c.ticms = QStringLiteral("2");
    c.totprod = dec("50");
    c.totnota = dec("50");
    c.lines = {line("A-PROD", "1", "50", "7")};
    // A copy, so the date, the nature and a totnota of 50 carry over. With totprod at 70 the two
    // differ, and the 70,00 expected in its record 50 shows that the value comes from totprod.
    FiscalInvoice e = c;
    e.nota = QStringLiteral("      1301");
    e.ticms = QStringLiteral("3");
    e.totprod = dec("70");
    e.lines.clear();
    d.invoices = {a, b, c, e};
    // Keyed by the trimmed product code. B-PROD has no entry on purpose of the missing-material
    // case: its record 75 still exists, with blank texts and zero rates.
    d.materials.insert(QStringLiteral("A-PROD"), {QStringLiteral("Peça Ação"), QStringLiteral("PC"), dec("10"), dec("18"),
                                                  dec("33.33")});
    return d;
}


// The company of the hand-made files: one period, digits as the register now stores them.
FiscalData month()
{
    // A period with a company but no invoices, which is itself one of the golden cases. The
    // functions below start from it and add their invoices and materials.
    FiscalData d;
    d.company = {QStringLiteral("12345678000195"), QStringLiteral("110.042.490.114"), QStringLiteral("Comercio Modelo Ltda"),
                 QStringLiteral("Lins"), QStringLiteral("SP"), QStringLiteral("001433221199"),
                 QStringLiteral("Rua Sete de Setembro"), QStringLiteral("120"), QStringLiteral("Sala 2"),
                 QStringLiteral("Centro"), QStringLiteral("16400000"), QStringLiteral("Maria Silva"),
                 QStringLiteral("  1433221100")};
    d.dataini = day(1, 5);
    d.datafim = day(31, 5);
    return d;
}

// The registrations cover three shapes: twelve digits with dots, nine digits with dots, and the
// word ISENTO.
const FiscalPartner P1{QStringLiteral("11222333000181"), QStringLiteral("123.456.789.012"), QStringLiteral("SP")};
const FiscalPartner P2{QStringLiteral("33444555000181"), QStringLiteral("987.654.321"), QStringLiteral("RJ")};
const FiscalPartner P3{QStringLiteral("55666777000181"), QStringLiteral("ISENTO"), QStringLiteral("MG")};

// The defaults describe a taxed invoice of nature 5102 with a known tax situation. As ticms, "1"
// is taxed, "2" puts the value under exempt and "3" under other.
FiscalInvoice invoice(const char *nota, const QDate &emissao, const FiscalPartner &partner, const char *totnota,
                      const char *baseicms, const char *toticms, const char *totprod, const char *icms,
                      const char *ticms = "1")
{
    FiscalInvoice i;
    // The number is padded to ten positions, the form in which the database stores it.
    i.nota = alignRight(QString::fromLatin1(nota), 10);
    i.serie = QStringLiteral("         1");
    i.emissao = emissao;
    i.nato = 5102;
    i.hasNature = true;
    i.codtrib = QStringLiteral("000");
    i.hasTreatment = true;
    i.ticms = QString::fromLatin1(ticms);
    i.totnota = dec(totnota);
    i.baseicms = dec(baseicms);
    i.toticms = dec(toticms);
    i.totprod = dec(totprod);
    i.icms = dec(icms);
    i.partner = partner;
    return i;
}

// The name is read as UTF-8 because the source spells it with accents; the unit is plain ASCII.
FiscalMaterial material(const char *nome, const char *unid, const char *ipi, const char *icms, const char *red = "0")
{
    return {QString::fromUtf8(nome), QString::fromLatin1(unid), dec(ipi), dec(icms), dec(red)};
}

// The example of two invoices: three lines of two products, and one without lines.
FiscalData twoInvoices()
{
    FiscalData d = month();
    // Accents in the name must survive in record 10, whereas those in the district must be
    // stripped in record 11.
    d.company.razao = QStringLiteral("Comércio Modelo Ltda");
    d.company.bairro = QStringLiteral("São Benedito");
    FiscalInvoice a = invoice("1001", day(10, 5), P1, "1234.56", "1000", "180", "1200", "18");
    a.lines = {line("B-PROD", "10.5", "2", "18", "10", "1"), line("  A-PROD ", "1", "100"), line("B-PROD", "2", "3", "18")};
    // An invoice without lines still gets its record 50, but no record 54, and its value goes
    // under other.
    FiscalInvoice b = invoice("1002", day(12, 5), P3, "70", "0", "0", "70", "0", "3");
    d.invoices = {a, b};
    d.materials.insert(QStringLiteral("A-PROD"), material("Peça Ação", "PC", "10", "18", "33.33"));
    return d;
}

// Numbers and dates in opposite orders: an incoming 2001 of the 20th, a cancelled 2002 of the
// 2nd, an outgoing 2003 of the 5th and a complementary 2004 of the 1st.
FiscalData mixed()
{
    FiscalData d = month();
    // The date order is 2004, 2002, 2003, 2001, nearly the reverse of the numbers, so sorting the
    // records 50 by number would give a different file.
    FiscalInvoice in = invoice("2001", day(20, 5), P2, "400", "400", "48", "400", "12");
    in.entsaida = u'E';
    in.serie = QStringLiteral("         2");
    in.nato = 1102;
    // Y-2 stands before X-1: the records 54 keep the order of the lines, the records 75 go by
    // product code.
    in.lines = {line("Y-2", "3", "100", "12"), line("X-1", "1", "100", "12")};
    FiscalInvoice cancelled = invoice("2002", day(2, 5), P1, "200", "200", "36", "200", "18");
    cancelled.cancela = true;
    FiscalInvoice out = invoice("2003", day(5, 5), P1, "500", "500", "90", "500", "18");
    out.lines = {line("X-1", "5", "100", "18")};
    FiscalPartner noRegistration = P3;
    // An empty registration must come out as ISENTO, just like the stored word. The copy leaves
    // the shared P3 unchanged.
    noRegistration.insc.clear();
    // Tax of 18 with a base, product total and lines of nothing: the tax must be kept although
    // there is no base for it.
    FiscalInvoice complementary = invoice("2004", day(1, 5), noRegistration, "18", "0", "18", "0", "18");
    d.invoices = {in, cancelled, out, complementary};
    d.materials.insert(QStringLiteral("X-1"), material("Parafuso", "CX", "0", "18"));
    d.materials.insert(QStringLiteral("Y-2"), material("Porca", "CX", "0", "12"));
    return d;
}

FiscalData consumer()
{
    FiscalData d = month();
    // The partner has a state only, so its taxpayer number becomes fourteen zeros and its
    // registration ISENTO. The figures agree: 2 times 25,50 is 51, and 18% of that is 9,18.
    FiscalInvoice i = invoice("3001", day(15, 5), {QString(), QString(), QStringLiteral("SP")}, "51", "51", "9.18", "51", "18");
    i.lines = {line("Z-9", "2", "25.50", "18")};
    d.invoices = {i};
    d.materials.insert(QStringLiteral("Z-9"), material("Cadeira", "UN", "0", "18"));
    return d;
}

FiscalData sevenDigits()
{
    FiscalData d = month();
    // The record has six positions for the number, so 1234567 goes out as 234567, both in its
    // record 50 and in its record 54.
    FiscalInvoice i = invoice("1234567", day(20, 5), P1, "10", "0", "0", "0", "0");
    i.lines = {line("Q-1", "1", "10")};
    d.invoices = {i};
    return d;
}

QByteArray golden(const QString &name)
{
    // A file that cannot be opened reads as empty, so callers should treat an empty result as a
    // missing file before they compare.
    QFile in(QStringLiteral(FAT_TEST_DIR "/golden/") + name);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The first line where two files part, for a readable failure.
QString firstDifference(const QByteArray &got, const QByteArray &want)
{
    // Splitting at LF leaves the CR in each piece, so a missing CR counts as a difference. value()
    // gives an empty array past the end, so a shorter file is reported at its first missing line,
    // but a single extra final LF is not.
    const QList<QByteArray> g = got.split('\n'), w = want.split('\n');
    for (int k = 0; k < std::max(g.size(), w.size()); ++k)
        if (g.value(k) != w.value(k))
            return QStringLiteral("line %1\n got: %2\nwant: %3")
                .arg(k + 1)
                .arg(QString::fromLatin1(g.value(k)), QString::fromLatin1(w.value(k)));
    return {};
}

// start counts from 1, as the layout's positions do: 17 reads from index 16. A line that does not
// exist gives an empty string instead of an out-of-range access.
QString field(const QStringList &lines, int line, int start, int width) { return lines.value(line).mid(start - 1, width); }

} // namespace

// Lets a whole FiscalData be a column of the goldens table.
Q_DECLARE_METATYPE(fat::periodic::FiscalData)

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
    void goldens_data();
    void goldens();
    void storedWithMarks_data() { perfix::addBackendRows(); }
    void storedWithMarks();
    void layoutCoversEveryPosition();
    void checkNamesEachFault_data();
    void checkNamesEachFault();
    void sharedKeyMergesByItem();
};

// Each row calls its formatting function while the table is built; formats() then only compares
// two strings.
void TstFiscalFile::formats_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text pads") << fiscal::text(QStringLiteral("ab"), 4) << QStringLiteral("ab  ");
    QTest::newRow("text cuts") << fiscal::text(QStringLiteral("abcdef"), 4) << QStringLiteral("abcd");
    QTest::newRow("zero-filled trims") << fiscal::zeroFilled(QStringLiteral(" 12 "), 6) << QStringLiteral("000012");
    // A text that is too long loses its end here. digits() is stricter and gives no value at all,
    // see the rows on twelve digits.
    QTest::newRow("zero-filled keeps first") << fiscal::zeroFilled(QStringLiteral("1234567"), 6) << QStringLiteral("123456");
    // Two decimals are implied and no separator is written, so 18 becomes 1800 and just fills four
    // positions.
    QTest::newRow("rate 18 in 4") << fiscal::amount(dec("18"), 4) << QStringLiteral("1800");
    QTest::newRow("rate 10 in 5") << fiscal::amount(dec("10"), 5) << QStringLiteral("01000");
    QTest::newRow("rate below 10") << fiscal::amount(dec("5.5"), 4) << QStringLiteral("0550");
    // The sign is dropped and halves round away from zero: -12.345 becomes 12,35 and is written as
    // 1235 behind zeros.
    QTest::newRow("amount negative, half away") << fiscal::amount(dec("-12.345"), 13) << QStringLiteral("0000000001235");
    QTest::newRow("amount zero") << fiscal::amount(dec("0"), 6) << QStringLiteral("000000");
    // The third argument is the number of implied decimals, so 10.5 with three of them is 10500.
    QTest::newRow("quantity 10,5 in 11") << fiscal::amount(dec("10.5"), 11, 3) << QStringLiteral("00000010500");
    QTest::newRow("quantity 10,5 in 13") << fiscal::amount(dec("10.5"), 13, 3) << QStringLiteral("0000000010500");
    // 100 needs the five digits 10000. The empty string stands for a value that does not fit, so a
    // caller must check for it rather than write it.
    QTest::newRow("amount too wide") << fiscal::amount(dec("100"), 4) << QString();
    QTest::newRow("date") << fiscal::date(day(3, 2)) << QStringLiteral("20260203");
    // A missing date keeps its eight positions as blanks, not zeros, so the fields behind it do
    // not move.
    QTest::newRow("empty date") << fiscal::date(QDate()) << QStringLiteral("        ");
    QTest::newRow("10: digits") << fiscal::companyRegistration(QStringLiteral("12.3/4-5 x")) << QStringLiteral("12345");
    QTest::newRow("10: no digit") << fiscal::companyRegistration(QStringLiteral("isento")) << QStringLiteral("ISENTO");
    QTest::newRow("50: marks only") << fiscal::partnerRegistration(QStringLiteral(" ./- ")) << QStringLiteral("ISENTO");
    // No digit left: the partner is exempt, never blank.
    QTest::newRow("50: letters left") << fiscal::partnerRegistration(QStringLiteral("abc")) << QStringLiteral("ISENTO");
    QTest::newRow("50: stored as ISENTO") << fiscal::partnerRegistration(QStringLiteral("ISENTO")) << QStringLiteral("ISENTO");
    QTest::newRow("50: digits of the rest") << fiscal::partnerRegistration(QStringLiteral("12.3 a4")) << QStringLiteral("1234");
    QTest::newRow("50: empty") << fiscal::partnerRegistration(QString()) << QStringLiteral("ISENTO");
    QTest::newRow("digits: marks dropped") << fiscal::digits(QStringLiteral("11.222.333/0001-81"), 14)
                                           << QStringLiteral("11222333000181");
    QTest::newRow("digits: none gives zeros") << fiscal::digits(QStringLiteral("  "), 14) << QString(14, u'0');
    // Only surplus zeros at the front may go: 001433221199 loses two and fits ten positions.
    QTest::newRow("digits: area code's zeros go first") << fiscal::digits(QStringLiteral("001433221199"), 10)
                                                        << QStringLiteral("1433221199");
    QTest::newRow("digits: right-aligned phone") << fiscal::digits(QStringLiteral("  1433221100"), 12)
                                                 << QStringLiteral("001433221100");
    // This one starts with a 1, so nothing can be dropped without changing the number, and the
    // result is empty.
    QTest::newRow("digits: too many is no value") << fiscal::digits(QStringLiteral("101433221199"), 10) << QString();
    // The end of the number is kept, since the last digits tell neighbouring invoices apart;
    // cutting the end would make them alike.
    QTest::newRow("number: last six of seven") << fiscal::invoiceNumber(QStringLiteral("   1234567")) << QStringLiteral("234567");
    QTest::newRow("number: 1234") << fiscal::invoiceNumber(QStringLiteral("      1234")) << QStringLiteral("001234");
    QTest::newRow("number: other characters") << fiscal::invoiceNumber(QStringLiteral("      12-3")) << QStringLiteral("000123");
    // Record 90 has a rule of its own: marks and blanks go but letters stay, whereas record 10
    // keeps only the digits of the same text.
    QTest::newRow("90: letters kept") << fiscal::companyRegistration90(QStringLiteral("12.3/4-5 x")) << QStringLiteral("12345x");
    QTest::newRow("90: empty") << fiscal::companyRegistration90(QString()) << QString();
    // A code has fourteen positions, so two codes of fifteen that differ only in the last
    // character are written alike.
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
    // line is an index from 0, start a layout position from 1, and the width compared is the
    // length of expected. The sample gives index 0 for type 10, 1 for 11, 2 to 5 for 50, 6 to 9
    // for 54, 10 and 11 for 75 and 12 for 90.
    const auto row = [](const char *name, int line, int start, const QString &expected) {
        QTest::newRow(name) << line << start << expected;
    };
    const QString z12(12, u'0'), z13(13, u'0');
    // 10
    row("10 tipo", 0, 1, QStringLiteral("10"));
    row("10 cnpj", 0, 3, QStringLiteral("12345678000195"));
    row("10 iestadual digits", 0, 17, QStringLiteral("123456789110  "));
    // Record 10 keeps its accents, while the same kind of text loses them in record 11 below.
    row("10 nomecont accents kept", 0, 31, QStringLiteral("Comércio Ação Ltda").leftJustified(35));
    row("10 municipio", 0, 66, QStringLiteral("São Paulo").leftJustified(30));
    row("10 uf", 0, 96, QStringLiteral("SP"));
    // 10 digits, the area code's leading zeros dropped first
    row("10 fax: leading zeros go", 0, 98, QStringLiteral("1134567890"));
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
    // 50 by date: the undated invoice first, then 10/05, then the two of 31/05 in number order.
    // 50, taxed
    row("50 cnpj", 3, 3, QStringLiteral("11222333000181"));
    row("50 estadual", 3, 17, QStringLiteral("110042490114  "));
    row("50 emissao uf modelo", 3, 31, QStringLiteral("20260510SP01"));
    // The stored series is right-aligned in ten positions; the record wants it trimmed and
    // left-aligned in three.
    row("50 serie right-aligned 1", 3, 43, QStringLiteral("1  "));
    row("50 nota cfop emitente", 3, 46, QStringLiteral("0012345102P"));
    row("50 valtotal", 3, 57, QStringLiteral("0000000123456"));
    // The base is written because ticms is "1": 1000 with two implied decimals is 100000 behind
    // zeros.
    row("50 baseicms taxed", 3, 70, QStringLiteral("0000000100000"));
    row("50 valoicms", 3, 83, QStringLiteral("0000000018000"));
    row("50 isenta outras zero", 3, 96, z13 + z13);
    row("50 aliquota situacao", 3, 122, QStringLiteral("1800N"));
    // 50, cancelled, no partner, no treatment
    row("50 no partner cnpj", 2, 3, QString(14, u'0'));
    // Without a partner the registration becomes ISENTO, yet the state next to it stays blank.
    row("50 no partner estadual", 2, 17, QStringLiteral("ISENTO        "));
    row("50 empty date and uf", 2, 31, QStringLiteral("          01"));
    row("50 empty serie", 2, 43, QStringLiteral("   "));
    row("50 nota with other characters", 2, 46, QStringLiteral("000123"));
    row("50 cfop of three digits", 2, 52, QStringLiteral("0512"));
    // The invoice carries a base of 50, but its tax situation is unknown, so the base goes out as
    // zero while the tax of 5,00 is kept.
    row("50 no treatment: base zero, icms kept", 2, 70, z13 + QStringLiteral("0000000000500") + z13 + z13);
    row("50 rate below 10 and cancelled", 2, 122, QStringLiteral("0500S"));
    // 50, exempt and other
    row("50 cfop of five digits", 4, 52, QStringLiteral("5102"));
    // With ticms "2" the 50,00 goes under exempt, and both base and tax are zero.
    row("50 exempt", 4, 70, z13 + z13 + QStringLiteral("0000000005000") + z13);
    // With ticms "3" the value goes under other. It is 70,00, the product total, and not the
    // copied invoice total of 50.
    row("50 other", 5, 96, z13 + QStringLiteral("0000000007000"));
    // 54 by partner, series, number and item: the partner without CNPJ (zeros) first.
    row("54 cnpj modelo serie nota cfop", 7, 3, QStringLiteral("1122233300018101") + QStringLiteral("1  0012345102"));
    row("54 codtrib nitem produto", 7, 32, QStringLiteral("000001") + QStringLiteral("B-PROD").leftJustified(14));
    row("54 qtde", 7, 52, QStringLiteral("00000010500"));
    // Three amounts of twelve positions: 10.5 times 2 is 21,00, the discount is 1,00, and the base
    // is again 21,00, so the discount is not taken off it.
    row("54 valor desconto base", 7, 63, QStringLiteral("000000002100000000000100000000002100"));
    // The IPI amount is worked out from the rate: 10% of 21,00 is 2,10, written as 210.
    row("54 basesubs ipi aliquota", 7, 99, z12 + QStringLiteral("000000000210") + QStringLiteral("1800"));
    row("54 second line", 8, 35, QStringLiteral("002") + QStringLiteral("A-PROD").leftJustified(14));
    // The A-PROD line is worth 100,00 but has a rate of zero, so its base must be zero too.
    row("54 no icms: no base; no ipi", 8, 87, z12 + z12 + z12 + QStringLiteral("0000"));
    row("54 no partner: zeros, as its 50", 6, 3, QString(14, u'0') + QStringLiteral("01   001300"));
    // The tax situation "40" is filled to 040, and the item number starts again at 001 in this
    // invoice.
    row("54 codtrib zero-filled, nitem 001", 6, 32, QStringLiteral("040001"));
    // 75, in product order, the base of the first record 54 as written
    row("75 A first", 10, 3, QStringLiteral("2026050120260531") + QStringLiteral("A-PROD").leftJustified(14) + QString(8, u' '));
    row("75 description unit", 10, 41, QStringLiteral("Peca Acao").leftJustified(53) + QStringLiteral("PC    "));
    // The widths differ by rate: IPI 10 in five positions, ICMS 18 in four, and the reduction of
    // 33,33 in five again.
    row("75 rates", 10, 100, QStringLiteral("01000") + QStringLiteral("1800") + QStringLiteral("03333"));
    // The first A-PROD line as written is that of invoice 1300, with a base of 50,00, since its
    // partner's zeros sort ahead. The line of invoice 1234 has no base and comes later. The extra
    // 0 widens the amount to thirteen positions.
    row("75 base of first line", 10, 114, QStringLiteral("0") + QStringLiteral("000000005000"));
    // Without a material the code, period and base remain, here 21,00 from the first B-PROD line;
    // description, group of blanks and unit are empty and the rates zero.
    row("75 B without material", 11, 19, QStringLiteral("B-PROD").leftJustified(14) + QString(8 + 53 + 6, u' ')
                                            + QStringLiteral("00000000000000") + QStringLiteral("0000000002100"));
    // 90: a total for each type written (no 51, no 74), then the lines under 99
    row("90 company", 12, 1, QStringLiteral("9012345678000195123456789110  "));
    // Each total is a type of two digits and a count of eight: four of 50, four of 54, two of 75.
    // The 99 counts the whole file, 10 plus the single 10, 11 and 90, which makes 13.
    row("90 counts", 12, 31, QStringLiteral("50000000045400000004750000000299") + QStringLiteral("00000013"));
    // Blanks run from position 71 to 125, and the 1 stands in the last position, 126.
    row("90 end", 12, 71, QString(55, u' ') + u'1');
}

void TstFiscalFile::records()
{
    QFETCH(int, line);
    QFETCH(int, start);
    QFETCH(QString, expected);
    const FiscalFile file = buildFiscalFile(sample());
    // The number of lines is checked before the field, so a record too many or too few is reported
    // as such and not as a wrong text at a shifted index.
    QCOMPARE(file.lines.size(), 13);
    QVERIFY(file.overflows.isEmpty());
    QCOMPARE(field(file.lines, line, start, int(expected.size())), expected);
}

// Fixed width is what lets each field be found by position, so it is checked on each line along
// with the sequence of types.
void TstFiscalFile::everyLineIs126()
{
    const FiscalFile file = buildFiscalFile(sample());
    // No record 74: the inventory is the stock system's.
    const QStringList types{"10", "11", "50", "50", "50", "50", "54", "54", "54", "54", "75", "75", "90"};
    for (int k = 0; k < file.lines.size(); ++k) {
        QCOMPARE(file.lines.at(k).size(), 126);
        QCOMPARE(file.lines.at(k).left(2), types.at(k));
    }
}

void TstFiscalFile::wholeFileAsKept()
{
    // The expected file is kept beside the test; FAT_WRITE_GOLDEN writes it instead.
    const QString path = QStringLiteral(FAT_TEST_DIR "/golden/sintegra_sample.txt");
    // The last line ends in CRLF as well, and Latin-1 gives one byte for each character, so
    // positions and bytes agree.
    const QByteArray actual = buildFiscalFile(sample()).lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
    // In this mode the kept file is overwritten and nothing is compared, so the test passes
    // whatever the output is. The new file has to be read through before it is kept.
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
    // The number of pieces is compared first, so the loop below never asks for an index past the
    // end.
    QCOMPARE(got.size(), expected.size());
    for (int k = 0; k < got.size(); ++k)
        QCOMPARE(got.at(k), expected.at(k));
}

void TstFiscalFile::counts_data()
{
    // tail is what follows the company in record 90, from position 31 to 90. For two invoices it
    // holds 2, 3 and 2 records of types 50, 54 and 75, and with the single 10, 11 and 90 the total
    // is 10. A type with no records has no entry.
    QTest::addColumn<int>("invoices");
    QTest::addColumn<QString>("tail");
    // A period without invoices: 10, 11 and 90.
    QTest::newRow("none") << 0 << QStringLiteral("9900000003") + QString(50, u' ');
    // Three lines of two products and an invoice without lines.
    QTest::newRow("two") << 2 << QStringLiteral("50000000025400000003750000000299") + QStringLiteral("00000010") + QString(20, u' ');
}

void TstFiscalFile::counts()
{
    QFETCH(int, invoices);
    QFETCH(QString, tail);
    FiscalData d = sample();
    d.invoices = d.invoices.mid(0, invoices);
    if (invoices == 2)
        d.invoices[1].lines.clear();
    const FiscalFile file = buildFiscalFile(d);
    // The counters kept while building must add up to the lines really written, since record 90 is
    // made from counts.
    QCOMPARE(file.lines.size(), file.counts.lines());
    QCOMPARE(file.lines.last().mid(30, 60), tail);
}

void TstFiscalFile::overflowIsReported()
{
    FiscalData d = sample();
    d.invoices[0].totnota = dec("100000000000"); // 13 digits with the cents
    // At a price of 2 the line is worth 200000000,00, which still fits twelve positions, so only
    // the quantity is reported for it.
    d.invoices[0].lines[0].qtde = dec("100000000"); // 11 positions hold 99999999,999
    const FiscalFile file = buildFiscalFile(d);
    QCOMPARE(file.overflows.size(), 2); // the total and the line's quantity in 54
    // The message names the invoice by its trimmed number, so the user can find it.
    QVERIFY(file.overflows.first().contains(QStringLiteral("nota 1234")));
}

void TstFiscalFile::fromDatabase()
{
    QFETCH(QString, backend);
    if (!perfix::Env::available(backend))
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
    perfix::Env env(backend);
    // The registration holds no digit, which tests the wording in records 10 and 90 at the end.
    env.company(QStringLiteral("  1"), {{"cgc", QStringLiteral("12345678000195")}, {"estadual", QStringLiteral("ISENTO")}});
    env.customer(10, QStringLiteral("Cliente"), QStringLiteral("11222333000181"), QStringLiteral("110.042"), QStringLiteral("SP"));
    // Customer and supplier share the code 10, so taking the partner from the wrong table would
    // show as the other taxpayer number.
    env.supplier(10, QStringLiteral("Fornecedor"), QStringLiteral("99888777000166"), QString(), QStringLiteral("RJ"));
    env.nature(5102, QStringLiteral("Venda"), QStringLiteral("000"));
    env.treatment(QStringLiteral("000"), QStringLiteral("1"), "10");
    env.material(QStringLiteral("         A-PROD"), QStringLiteral("Peça"), QString(), QStringLiteral("000"), "5", "18");
    using N = perfix::Env::Nota;
    // First and last day of the period, a cancelled invoice without lines, a complementary one,
    // an incoming invoice sharing an outgoing number, and what lies outside.
    N a; a.nota = "3"; a.emissao = day(1, 5); a.clie = 10; a.totnota = "10"; env.nota(a);
    // Same number 3 as the outgoing invoice but the other direction and a supplier, so number and
    // company alone do not identify an invoice.
    N ae = a; ae.entsaida = "E"; ae.forn = 10; ae.clie = 0; ae.emissao = day(2, 5); env.nota(ae);
    N c; c.nota = "4"; c.emissao = day(3, 5); c.clie = 10; c.cancela = true; env.nota(c);
    N e; e.nota = "5"; e.entsaida = "E"; e.forn = 10; e.emissao = day(31, 5); env.nota(e);
    N k; k.nota = "6"; k.emissao = day(4, 5); k.clie = 10; env.nota(k);
    N before; before.nota = "2"; before.emissao = day(30, 4); env.nota(before);
    // Another company's invoice 3, dated within the period, with a line of its own below: neither
    // may enter the file.
    N other; other.empr = "  2"; other.nota = "3"; other.emissao = day(2, 5); env.nota(other);
    env.line("3", "         A-PROD", "2", "5", nullptr, "S", "18");
    env.line("3", "         B", "1", "1");
    env.line("3", "         A-PROD", "7", "1", nullptr, "E");
    env.line("3", "         A-PROD", "1", "1", nullptr, "S", "0", "0", "0", "  2");

    FiscalData d;
    QString error;
    QVERIFY2(readFiscalData(env.db(), QStringLiteral("  1"), day(1, 5), day(31, 5), d, &error), qPrintable(error));
    const FiscalFile file = buildFiscalFile(d);
    QVERIFY(file.overflows.isEmpty());
    QStringList r50;
    // Each record 50 is reduced to its number, the cancelled mark in position 126 and the
    // partner's taxpayer number, which is enough to tell the two invoices 3 apart.
    for (const QString &l : file.lines)
        if (l.startsWith(u"50"))
            r50 << l.mid(45, 6) + l.at(125) + l.mid(2, 14);
    // By date: 1, 2, 3, 4 and 31 May.
    QCOMPARE(r50, (QStringList{"000003N11222333000181", "000003N99888777000166", "000004S11222333000181",
                               "000006N11222333000181", "000005N99888777000166"}));
    QStringList r54;
    // Taken from each record 54: invoice number, item number, product and quantity. The third
    // entry starts again at 001 because it belongs to the incoming invoice.
    for (const QString &l : file.lines)
        if (l.startsWith(u"54"))
            r54 << l.mid(21, 6) + l.mid(34, 3) + l.mid(37, 14).trimmed() + u'/' + l.mid(51, 11);
    // Each invoice takes its own direction's lines.
    QCOMPARE(r54, (QStringList{"000003001A-PROD/00000002000", "000003002B/00000001000", "000003001A-PROD/00000007000"}));
    // The material stored right-aligned answers for its product; the company has no digit.
    const QString r75 = file.lines.at(file.lines.size() - 3);
    // Two products give two records 75 in front of the single 90, so the third line from the end
    // is A-PROD.
    QVERIFY(r75.startsWith(u"75"));
    QCOMPARE(r75.mid(40, 4), QStringLiteral("Peca"));
    // The IPI of 5 and the ICMS of 18 come from the material, the reduction of 10 from its tax
    // situation 000.
    QCOMPARE(r75.mid(99, 14), QStringLiteral("00500180001000"));
    // The base is that of the product's first line, 2 times 5 at a rate of 18, so 10,00.
    QCOMPARE(r75.mid(113, 13), QStringLiteral("0000000001000"));
    QCOMPARE(file.lines.first().mid(16, 14), QStringLiteral("ISENTO        "));
    QCOMPARE(file.lines.last().mid(16, 14), QStringLiteral("ISENTO        "));
    // The single 10, 11 and 90, then five invoices, three lines and two products.
    QCOMPARE(file.counts.lines(), 3 + 5 + 3 + 2);
}

void TstFiscalFile::periodBounds_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("numbers");
    // Both bounds belong to the period: 1 and 31 May are in, 30 April and 1 June are out.
    QTest::newRow("inside") << day(1, 5) << day(31, 5) << QStringList{"2", "3"};
    QTest::newRow("open start: the undated too") << QDate() << day(31, 5) << QStringList{"1", "2", "3", "9"};
    // An open end does not admit the undated invoice 9; only a missing start does. There it is
    // read last, although buildFiscalFile writes an undated invoice first.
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
    // One invoice on each side of both bounds, one on each bound, and one without a date.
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
    // A file already stands at the path, so the test also shows that it is replaced completely,
    // with nothing of it left behind the new text.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older file, longer than nothing");
    old.close();
    const FiscalFile file = buildFiscalFile(sample());
    QString error;
    QVERIFY2(writeFiscalFile(file.lines, path, &error), qPrintable(error));
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // Each of the 13 lines takes 126 characters and two bytes of line end.
    QCOMPARE(bytes.size(), 13 * 128);
    const QList<QByteArray> lines = bytes.split('\n');
    // The LF after the last line leaves an empty piece, hence 14 for 13 lines. The others measure
    // 127 because the CR stays with them.
    QCOMPARE(lines.size(), 14);
    for (int k = 0; k < 13; ++k) {
        QCOMPARE(lines.at(k).size(), 127);
        QVERIFY(lines.at(k).endsWith('\r'));
    }
    // Single bytes of Latin-1: the company's name keeps its accents.
    QVERIFY(lines.first().contains(QByteArray("Com\xe9rcio A\xe7\xe3o Ltda")));
    // The target is the only file in the folder, so no temporary file was left beside it.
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
    // 2000 lines of 128 bytes would make 256000 bytes. Each has the proper width, so the writer
    // cannot refuse them for their length and really starts to write.
    QStringList lines;
    for (int k = 0; k < 2000; ++k)
        lines << QStringLiteral("54") + QString(124, u'0');
    // The file may grow to 20 000 bytes only: the writing fails about a tenth of the way.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write beyond the limit fails with an error. By default the signal
    // would end the whole test process.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. A process without privileges cannot raise its hard limit
    // again, so changing that would hold for the rest of the run.
    small.rlim_cur = 20000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = writeFiscalFile(lines, path, &error);
    // The limit goes back before the first check, because a failed check returns at once and would
    // leave the later tests with the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY(!ok);
    QVERIFY(error.startsWith(QStringLiteral("O arquivo ")));
    QVERIFY(error.contains(QStringLiteral("não foi gravado")));
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    // The older content must survive whole, so the new lines cannot have been written over it in
    // place.
    QCOMPARE(in.readAll(), QByteArray("older"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"sintegra.txt"});
}

void TstFiscalFile::unwritableFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/sintegra.txt"));
    QString error;
    // The writer does not create the folder; a missing one is a failure with a message.
    // writtenWhole therefore makes its folder first.
    QVERIFY(!writeFiscalFile(buildFiscalFile(sample()).lines, path, &error));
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
    // The callback is asked during the writing and ends it by returning false, here once done
    // reaches 5 of the 13 lines.
    QVERIFY(!writeFiscalFile(buildFiscalFile(sample()).lines, path, &error,
                             [](int done, int) { return done < 5; }));
    QVERIFY(!QFile::exists(path));
    // Cancelling must leave neither a part of the file nor a temporary one.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}


void TstFiscalFile::goldens_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<FiscalData>("data");
    FiscalData empty = month();
    QTest::newRow("an empty month") << QStringLiteral("sintegra_empty.txt") << empty;
    QTest::newRow("two invoices") << QStringLiteral("sintegra_two.txt") << twoInvoices();
    QTest::newRow("numbers and dates disagree") << QStringLiteral("sintegra_mixed.txt") << mixed();
    QTest::newRow("a consumer without CNPJ") << QStringLiteral("sintegra_consumer.txt") << consumer();
    QTest::newRow("an invoice of seven digits") << QStringLiteral("sintegra_seven.txt") << sevenDigits();
}

void TstFiscalFile::goldens()
{
    QFETCH(QString, file);
    QFETCH(FiscalData, data);
    const QByteArray want = golden(file);
    // An empty want means the kept file was not found, so the failure names the file instead of
    // showing a difference in its first line.
    QVERIFY2(!want.isEmpty(), qPrintable(file));
    const FiscalFile built = buildFiscalFile(data);
    QVERIFY2(built.overflows.isEmpty(), qPrintable(built.overflows.join(u'|')));
    const QByteArray got = fiscalFileBytes(built.lines);
    // The bytes are compared as a whole, and the text of the first differing line is worked out
    // for the message. After this check, what holds for want holds for got as well.
    QVERIFY2(got == want, qPrintable(firstDifference(got, want)));
    // The hand-made file passes the layout's check.
    QStringList faults;
    for (const layout::Fault &f : layout::check(want))
        faults << layout::describe(f);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TstFiscalFile::storedWithMarks()
{
    QFETCH(QString, backend);
    if (!perfix::Env::available(backend))
        QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
    perfix::Env env(backend);
    // As an older register stored them: the taxpayer number with its marks, the phone as
    // typed, the fax of twelve digits.
    env.company(QStringLiteral("  1"),
                {{"cgc", QStringLiteral("12.345.678/0001-95")}, {"estadual", QStringLiteral("110.042.490.114")},
                 {"razao", QStringLiteral("Comercio Modelo Ltda")}, {"cidade", QStringLiteral("Lins")},
                 {"ufempresa", QStringLiteral("SP")}, {"fax", QStringLiteral("001433221199")},
                 {"logradouro", QStringLiteral("Rua Sete de Setembro")}, {"nume", QStringLiteral("120")},
                 {"compl", QStringLiteral("Sala 2")}, {"bairro", QStringLiteral("Centro")},
                 {"cep", QStringLiteral("16400000")}, {"respons", QStringLiteral("Maria Silva")},
                 {"fone", QStringLiteral("14 3322-1100")}});
    // The registration has dots while the taxpayer number has none, and the state is left to the
    // helper's default, SP.
    env.customer(10, QStringLiteral("Cliente"), QStringLiteral("11222333000181"), QStringLiteral("123.456.789.012"));
    env.nature(5102, QStringLiteral("Venda"), QStringLiteral("000"));
    env.treatment(QStringLiteral("000"), QStringLiteral("1"));
    env.material(QStringLiteral("A-PROD"), QStringLiteral("Peça"));
    perfix::Env::Nota n;
    n.nota = QStringLiteral("4001");
    // The series is stored without padding here, where the samples pad it to ten positions.
    n.serie = QStringLiteral("1");
    n.emissao = day(7, 5);
    n.clie = 10;
    n.totnota = "10";
    env.nota(n);
    env.line(QStringLiteral("4001"), QStringLiteral("A-PROD"), "1", "10");
    FiscalData d;
    QString error;
    QVERIFY2(readFiscalData(env.db(), QStringLiteral("  1"), day(1, 5), day(31, 5), d, &error), qPrintable(error));
    const FiscalFile built = buildFiscalFile(d);
    QVERIFY2(built.overflows.isEmpty(), qPrintable(built.overflows.join(u'|')));
    // The marks must leave no trace: "14 3322-1100" has ten digits and fills twelve positions as
    // 001433221100, the same as the right-aligned phone of month().
    const QByteArray got = fiscalFileBytes(built.lines), want = golden(QStringLiteral("sintegra_punctuated.txt"));
    QVERIFY2(got == want, qPrintable(firstDifference(got, want)));
    QVERIFY(layout::check(want).isEmpty());
}

// Walks the fields of each type and requires each to start where the previous one ended. A field
// at 3 of width 14 puts the next at 17, and the last must end at 126, so next stops at 127. That
// rules out gaps and overlaps.
void TstFiscalFile::layoutCoversEveryPosition()
{
    for (const char *type : {"10", "11", "50", "51", "53", "54", "61", "70", "74", "75"}) {
        int next = 1;
        for (const layout::Field &f : layout::fieldsOf(type)) {
            QVERIFY2(f.start == next, qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(type), QString::fromUtf8(f.name))));
            next += f.width;
        }
        QCOMPARE(next, 127);
    }
    // 99 appears in record 90 as the code of the grand total but is no record type, so it has no
    // fields.
    QVERIFY(layout::fieldsOf("99").isEmpty());
}

void TstFiscalFile::checkNamesEachFault_data()
{
    QTest::addColumn<QByteArray>("mutated");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("named");
    // The file of two invoices: 10, 11, 50, 50, 54, 54, 54, 75, 75, 90 (lines of 128 bytes).
    const QByteArray file = golden(QStringLiteral("sintegra_two.txt"));
    const auto at = [](int line, int position) { return (line - 1) * 128 + position - 1; };
    QByteArray m;
    m = file;
    m.remove(at(3, 60), 1);
    QTest::newRow("a line of 125") << m << 3 << QStringLiteral("125 caracteres");
    m = file;
    // Position 127 is the CR, just behind the 126 characters.
    m.remove(at(4, 127), 1);
    QTest::newRow("LF without CR") << m << 4 << QStringLiteral("LF sem CR");
    m = file;
    m[at(5, 53)] = 'A';
    QTest::newRow("a letter in an N field") << m << 5 << QStringLiteral("campo Quantidade (posições 52-62)");
    m = file;
    m.replace(at(3, 31), 8, "20260231");
    QTest::newRow("31/02") << m << 3 << QStringLiteral("Data de emissão ou recebimento (posições 31-38): data inválida");
    m = file;
    m.replace(at(10, 43), 8, "00000004");
    QTest::newRow("a wrong count") << m << 10 << QStringLiteral("Total de registros do tipo 54: diz 4; o arquivo tem 3");
    m = file;
    m.replace(at(10, 63), 8, "00000011");
    QTest::newRow("a wrong total") << m << 10 << QStringLiteral("Total de registros do tipo 99: diz 11; o arquivo tem 10");
    m = file;
    // Only the number of this record 54 changes, to one that no record 50 carries.
    m.replace(at(7, 22), 6, "001009");
    QTest::newRow("a 54 without its 50") << m << 7 << QStringLiteral("registro 54 sem o seu registro 50");
    m = file;
    // Both halves of the swap are taken from file and not from m, or the second would copy back
    // what the first had just written.
    m.replace(at(5, 1), 128, file.mid(at(6, 1), 128));
    m.replace(at(6, 1), 128, file.mid(at(5, 1), 128));
    QTest::newRow("a 54 out of order") << m << 6 << QStringLiteral("fora de ordem: os registros 54");
    m = file;
    m.replace(at(7, 38), 14, "C-PROD        ");
    QTest::newRow("a product without its 75") << m << 7 << QStringLiteral("produto \"C-PROD\" sem o seu registro 75");
    m = file;
    // Both dates move, to 1 and 2 June, so the records 50 stay in date order and the period is
    // what the fault must name.
    m.replace(at(3, 31), 8, "20260601");
    m.replace(at(4, 31), 8, "20260602");
    QTest::newRow("a date outside the period") << m << 3 << QStringLiteral("fora do período 01/05/2026 a 31/05/2026");
    m = file;
    // The second record 75 takes the code of the first, which makes a duplicate of equal length.
    m.replace(at(9, 19), 14, "A-PROD        ");
    QTest::newRow("a repeated product") << m << 9 << QStringLiteral("fora de ordem ou repetido");
}

void TstFiscalFile::checkNamesEachFault()
{
    QFETCH(QByteArray, mutated);
    QFETCH(int, line);
    QFETCH(QString, named);
    // The unchanged file must pass first; otherwise a fault found below might not come from the
    // mutation.
    QVERIFY(layout::check(golden(QStringLiteral("sintegra_two.txt"))).isEmpty());
    QStringList faults;
    bool found = false;
    for (const layout::Fault &f : layout::check(mutated)) {
        faults << layout::describe(f);
        // One change can cause several faults, so it is enough that one of them has both the
        // expected line and the expected text.
        found = found || (f.line == line && layout::describe(f).contains(named));
    }
    QVERIFY2(found, qPrintable(faults.join(u'\n')));
    // found is already proven here, so the list has at least one entry.
    QVERIFY(faults.first().startsWith(QStringLiteral("Linha ")));
}

void TstFiscalFile::sharedKeyMergesByItem()
{
    // A firm that is customer and supplier: an outgoing and an incoming invoice of one partner,
    // series and number. Their lines come by item, the outgoing first on a tie.
    FiscalData d = month();
    FiscalInvoice out = invoice("5001", day(3, 5), P1, "10", "0", "0", "10", "0");
    out.lines = {line("A", "1", "1"), line("B", "1", "1")};
    FiscalInvoice in = out;
    // As a copy, this invoice keeps the partner, series and number, and differs only in direction,
    // date and lines.
    in.entsaida = u'E';
    in.emissao = day(4, 5);
    in.lines = {line("C", "1", "1")};
    d.invoices = {out, in};
    const FiscalFile file = buildFiscalFile(d);
    QStringList items;
    for (const QString &l : file.lines)
        if (l.startsWith(u"54"))
            items << l.mid(34, 3) + l.mid(37, 14).trimmed();
    // A and C are both item 1 of their invoices and so come before B, which is item 2. Writing one
    // invoice after the other would give A, B, C, which layout::check would have to judge by the
    // same key.
    QCOMPARE(items, (QStringList{"001A", "001C", "002B"}));
    QVERIFY(layout::check(fiscalFileBytes(file.lines)).isEmpty());
}

FAT_WINDOW_TEST_MAIN(TstFiscalFile)
#include "tst_fiscalfile.moc"
