/*
 * Checks the reading of fixed-width customer and supplier text files and their import into the
 * database. Data moves in four steps: readLegacyLines splits and decodes a file, parseLegacyLine
 * cuts a line into the fields of a layout, legacyRow turns those into typed column values, and
 * replaceWithLegacy swaps a table's contents for them. The early tests take a step or two on their
 * own, with lines built in memory; the last two go through a database fixture. Positions in the
 * test lines are 1-based and must agree with the layouts.
 */
#include "core/decimal.h"
#include "datacare_fixture.h"
#include "shell/datacare/legacyimport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace fat::datacare;
using fat::Decimal;

namespace {

// A line with `text` placed at 1-based `pos`, blanks elsewhere, `length` long.
QString placed(int length, const QList<QPair<int, QString>> &parts)
{
    // The line starts out full of blanks, so a field without a part reads as blank, and later
    // parts overwrite earlier ones where they overlap.
    QString line(length, u' ');
    // Replacing as many characters as the text holds keeps the line's length, provided the text
    // ends inside it. A 20-character text at 282 fills columns 282 to 301 exactly; a longer one
    // would lengthen a 301-column line.
    for (const auto &[pos, text] : parts)
        line.replace(pos - 1, text.size(), text);
    return line;
}

// Finds a value by column name; the first match wins. An absent name gives an invalid variant,
// which differs from a present but empty date: a variant holding a null QDate is still valid. The
// tests rely on this to tell an unmapped field from a blank one.
QVariant valueOf(const QList<QPair<QString, QVariant>> &row, const QString &field)
{
    for (const auto &[name, v] : row)
        if (name == field)
            return v;
    return QVariant(QMetaType(QMetaType::UnknownType));
}

// The parse result is dereferenced unchecked, so the text must be a well-formed number.
Decimal dec(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table of rows for the
// slot of the same name.
class TestLegacyImport : public QObject
{
    Q_OBJECT

private slots:
    // Walks the fields with next as the first column not yet covered. A six-wide field at 1 makes
    // 7 the required start of the following one, so a gap or an overlap fails at the field where
    // it begins.
    void layoutsCoverTheRecords()
    {
        for (const LegacyLayout *l : {&customerLayout(), &supplierLayout()}) {
            int next = 1;
            for (const LegacyField &f : l->fields) {
                QCOMPARE(f.start, next);
                next += f.width;
            }
            // After the loop next is one past the last column, hence the minus one.
            QCOMPARE(next - 1, l->recordLength);
        }
        // The loop would also accept a layout that lost a field and shrank its length to match;
        // the fixed totals catch that.
        QCOMPARE(customerLayout().recordLength, 626);
        QCOMPARE(supplierLayout().recordLength, 301);
    }

    // The rows fix how a number is read: leading blanks are skipped, then a sign, digits and a
    // point are taken until the first character that does not belong. Nothing usable gives zero,
    // not an error.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank") << "      " << "0";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("leading blanks") << "    42" << "42";
        QTest::newRow("letters after digits") << "12A456" << "12";
        QTest::newRow("letters first") << "ABC123" << "0";
        QTest::newRow("decimals") << "     1234.56" << "1234.56";
        QTest::newRow("negative") << "  -5.5" << "-5.5";
        QTest::newRow("point without decimals") << "7." << "7";
        QTest::newRow("point first") << " .25" << "0.25";
        // A comma is no decimal separator here: the reading ends at it and the fraction is
        // dropped.
        QTest::newRow("comma stops") << "10,50" << "10";
        QTest::newRow("sign only") << "  -   " << "0";
        QTest::newRow("blank inside") << "12 34" << "12";
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(legacyNumber(text).value<Decimal>(), *Decimal::parse(expected));
    }

    // Dates are day/month/two-digit year. Blank, impossible and unreadable texts all give a null
    // date instead of an error.
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("blank") << "        " << QDate();
        // The two-digit years decide the century: 95 becomes 1995 and 05 becomes 2005, and
        // customerFields expects 10 to be 2010. The switch therefore lies above 10 and no later
        // than 95.
        QTest::newRow("valid") << "15/03/95" << QDate(1995, 3, 15);
        QTest::newRow("recent") << "02/01/05" << QDate(2005, 1, 2);
        QTest::newRow("no such day") << "31/02/95" << QDate();
        QTest::newRow("garbage") << "XX/YY/ZZ" << QDate();
        QTest::newRow("empty mask") << "  /  /  " << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        // Two null dates compare equal, so the rows without a date need no branch of their own.
        QCOMPARE(legacyDate(text), expected);
    }

    // The stored name has 50 characters: the 35 of the name field, padding included, followed by
    // the first 15 of the complement. The padding has to stay, or a short name would pull the
    // complement to the left.
    void customerName_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("complement");
        QTest::addColumn<QString>("expected");
        const QString full = QStringLiteral("COMERCIAL DE FERRAGENS SAO JOAO LTD"); // 35
        QTest::newRow("full name") << full << "A - FILIAL" << full + "A - FILIAL";
        QTest::newRow("short name") << "JOSE" << "E FILHOS"
                                    << QStringLiteral("JOSE") + QString(31, u' ') + "E FILHOS";
        // The 30-character complement fills columns 42 to 71; 35 + 15 = 50, so its second half is
        // lost.
        QTest::newRow("long complement cut")
            << full << "123456789012345678901234567890" << full + "123456789012345";
        QTest::newRow("no complement") << "MARIA" << "" << QStringLiteral("MARIA") + QString(45, u' ');
    }
    void customerName()
    {
        QFETCH(QString, nome);
        QFETCH(QString, complement);
        QFETCH(QString, expected);
        const QString line = placed(626, {{1, "000001"}, {7, nome}, {42, complement}});
        const auto row = legacyRow(customerLayout(), parseLegacyLine(customerLayout(), line));
        // Trailing blanks go when the row is stored.
        QCOMPARE(valueOf(row, "nome").toString(), expected.leftJustified(50));
    }

    // Nearly every field gets a text of its own, so a column read from the wrong position shows up
    // under its field name.
    void customerFields()
    {
        // Some values carry noise on purpose: "  12AB" must give 12 and "  7 " must give 7. The
        // balance at 126 is ten blanks plus -1500.75, 18 characters, which ends right before the
        // field at 144.
        const QString line = placed(626, {
            {1, "  12AB"}, {7, "JOSE"}, {72, "ZEZINHO"}, {87, "JOAO"}, {102, "(11)555-1234"},
            {114, "(11)555-4321"}, {126, "          -1500.75"}, {144, "  7 "}, {148, "TIPO"},
            {203, "RUA DAS FLORES, 10"}, {238, "CENTRO"}, {253, "SAO PAULO"}, {273, "SP"},
            {275, "01001000"}, {283, "12345678909"}, {294, "11222333000181"}, {308, "ISENTO"},
            {328, "RUA DA ENTREGA"}, {363, "BAIRRO E"}, {378, "CIDADE E"}, {398, "RJ"}, {400, "20000000"},
            {408, "11222333000262"}, {422, "INSC E"}, {442, "RUA DA COBRANCA"}, {477, "BAIRRO C"},
            {492, "CIDADE C"}, {512, "MG"}, {514, "30000000"}, {522, "11222333000343"}, {536, "INSC C"},
            {556, "01/02/99"}, {564, "        2500.00"}, {579, "        "}, {587, "               "},
            {602, "10/10/10"}, {610, "          99.9 "}, {625, "XY"},
        });
        const auto row = legacyRow(customerLayout(), parseLegacyLine(customerLayout(), line));
        // Text keeps its padding to the field width at this stage, so the expected values are
        // justified to 35, 15 or 20 characters. The two blank fields at 579 and 587 must arrive as
        // a null date and a zero.
        const QList<QPair<QString, QVariant>> expected = {
            {"clie", QVariant::fromValue(dec("12"))}, {"fanta", QString("ZEZINHO        ")},
            {"contato", QString("JOAO           ")}, {"fone1", QString("(11)555-1234")},
            {"fax1", QString("(11)555-4321")}, {"saldo", QVariant::fromValue(dec("-1500.75"))},
            {"vend", QVariant::fromValue(dec("7"))}, {"logra", QString("RUA DAS FLORES, 10").leftJustified(35)},
            {"bair", QString("CENTRO").leftJustified(15)}, {"cida", QString("SAO PAULO").leftJustified(20)},
            {"esta", QString("SP")}, {"cep", QString("01001000")}, {"cpf", QString("12345678909")},
            {"cgc", QString("11222333000181")}, {"insc", QString("ISENTO").leftJustified(20)},
            {"lograe", QString("RUA DA ENTREGA").leftJustified(35)}, {"estae", QString("RJ")},
            {"cgce", QString("11222333000262")}, {"lograc", QString("RUA DA COBRANCA").leftJustified(35)},
            {"bairc", QString("BAIRRO C").leftJustified(15)}, {"estac", QString("MG")},
            {"cepc", QString("30000000")}, {"inscc", QString("INSC C").leftJustified(20)},
            {"dinc", QDate(1999, 2, 1)}, {"credito", QVariant::fromValue(dec("2500"))}, {"duco", QDate()},
            {"vuco", QVariant::fromValue(dec("0"))}, {"dmco", QDate(2010, 10, 10)},
            {"vmco", QVariant::fromValue(dec("99.9"))},
        };
        for (const auto &[field, value] : expected) {
            const QVariant got = valueOf(row, field);
            // Checked before the comparison so that a column missing from the row is reported by
            // name.
            QVERIFY2(got.isValid(), qPrintable(field));
            // Decimals are unwrapped before comparing. The rest are compared as variants, so a
            // date delivered as text would fail instead of being converted.
            if (value.metaType() == QMetaType::fromType<Decimal>())
                QVERIFY2(got.value<Decimal>() == value.value<Decimal>(), qPrintable(field));
            else
                QVERIFY2(got == value, qPrintable(field + ": " + got.toString()));
        }
        // The ignored fields go nowhere.
        for (const char *gone : {"tipo", "livre1", "livre2", "flag", "atvar", "compl"})
            QVERIFY(!valueOf(row, gone).isValid());
    }

    // Unlike the customer name, the supplier's is its 35-column field alone, with nothing
    // appended.
    void supplierFields()
    {
        const QString line = placed(301, {
            {1, "A00077"}, {7, "DISTRIBUIDORA"}, {42, "DISTRIB"}, {57, "CARLOS"}, {72, "3333-4444"},
            {84, "3333-5555"}, {96, "            10.5"}, {114, "TIPO"}, {169, "05/06/98"},
            {177, "AV BRASIL"}, {212, "VILA"}, {227, "CAMPINAS"}, {247, "SP"}, {249, "13000000"},
            {257, "98765432100"}, {268, "44555666000199"}, {282, "123.456.789"},
        });
        const auto row = legacyRow(supplierLayout(), parseLegacyLine(supplierLayout(), line));
        // The code "A00077" starts with a letter, so reading stops at once and gives 0, not 77.
        QCOMPARE(valueOf(row, "forn").value<Decimal>(), dec("0"));
        QCOMPARE(valueOf(row, "nome").toString(), QString("DISTRIBUIDORA").leftJustified(35));
        QCOMPARE(valueOf(row, "fanta").toString(), QString("DISTRIB").leftJustified(15));
        QCOMPARE(valueOf(row, "saldo").value<Decimal>(), dec("10.5"));
        QCOMPARE(valueOf(row, "dinc").toDate(), QDate(1998, 6, 5));
        QCOMPARE(valueOf(row, "logra").toString(), QString("AV BRASIL").leftJustified(35));
        QCOMPARE(valueOf(row, "esta").toString(), QString("SP"));
        QCOMPARE(valueOf(row, "cpf").toString(), QString("98765432100"));
        QCOMPARE(valueOf(row, "cgc").toString(), QString("44555666000199"));
        QCOMPARE(valueOf(row, "insc").toString(), QString("123.456.789").leftJustified(20));
    }

    // A short line gives blank fields at its end; what lies beyond the record is ignored.
    void shortAndLongLines()
    {
        // Twelve characters cover the six-column code and the start of the name; everything after
        // them has to be made up as blanks.
        const LegacyRecord shortRec = parseLegacyLine(supplierLayout(), QStringLiteral("000009FULANO"));
        // The record has an entry for every field of the layout however short the line is, so it
        // can be indexed by field position.
        QCOMPARE(shortRec.size(), supplierLayout().fields.size());
        QCOMPARE(shortRec.at(1), QString("FULANO").leftJustified(35));
        const auto row = legacyRow(supplierLayout(), shortRec);
        QCOMPARE(valueOf(row, "forn").value<Decimal>(), dec("9"));
        // The made-up blanks convert like real ones: zero for a number, a null date, and blanks of
        // the full width for text.
        QCOMPARE(valueOf(row, "saldo").value<Decimal>(), dec("0"));
        QCOMPARE(valueOf(row, "dinc").toDate(), QDate());
        QCOMPARE(valueOf(row, "insc").toString(), QString(20, u' '));

        // The last field ends at column 301, the record length, so EXTRA starts at 302 and must
        // not leak into it.
        const QString longLine = placed(301, {{282, "12345678901234567890"}}) + QStringLiteral("EXTRA");
        QCOMPARE(parseLegacyLine(supplierLayout(), longLine).last(), QString("12345678901234567890"));
    }

    // An empty encoding name means Latin-1. Both CRLF and LF end a line, and a break at the end of
    // the file does not add an empty line.
    void readingFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty file") << QByteArray() << "" << QStringList();
        QTest::newRow("latin1 by default") << QByteArray("JOS\xc9\r\nCONCEI\xc7\xc3O\r\n") << ""
                                           << QStringList{QStringLiteral("JOSÉ"), QStringLiteral("CONCEIÇÃO")};
        QTest::newRow("utf-8 when told") << QByteArray("JOS\xc3\x89\n") << "utf-8" << QStringList{QStringLiteral("JOSÉ")};
        QTest::newRow("no final line break") << QByteArray("A\nB") << "latin1" << QStringList{"A", "B"};
        QTest::newRow("end-of-file mark") << QByteArray("A\r\n\x1a") << "" << QStringList{"A"};
        // The byte 0x1a is the old DOS end-of-file mark. It is dropped at the end of the data even
        // when it sits directly behind a record, so B comes out without it.
        QTest::newRow("end-of-file mark behind the last record") << QByteArray("A\r\nB\x1a") << ""
                                                                 << QStringList{"A", "B"};
        QTest::newRow("end-of-file mark and line break") << QByteArray("A\r\n\x1a\r\n") << "" << QStringList{"A"};
        // The literal is split because a hex escape takes as many hex digits as follow it, and B
        // is one.
        QTest::newRow("mark inside a record kept") << QByteArray("A\x1a" "B\n") << "" << QStringList{"A\x1a" "B"};
        // Keeping the blank line means that an entry's place in the list still matches its line in
        // the file.
        QTest::newRow("blank line kept") << QByteArray("A\n\nB\n") << "" << QStringList{"A", "", "B"};
    }
    void readingFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(QStringList, lines);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("Clientes.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the bytes to disk before the file is read back by path.
        f.close();
        QString error;
        const auto got = readLegacyLines(path, encoding, &error);
        // An empty file gives a value holding an empty list; no value at all means failure, with
        // the reason in error.
        QVERIFY2(got.has_value(), qPrintable(error));
        QCOMPARE(*got, lines);
    }

    void readingFailures()
    {
        QString error;
        QVERIFY(!readLegacyLines(QStringLiteral("/nao/existe/Clientes.txt"), QString(), &error));
        QVERIFY(error.contains(QStringLiteral("/nao/existe/Clientes.txt")));
        QTemporaryDir tmp;
        QFile f(tmp.filePath("x.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xff\xfe\xfd");
        f.close();
        // An unknown encoding name is refused, and named in the message, instead of falling back
        // to the default.
        QVERIFY(!readLegacyLines(f.fileName(), QStringLiteral("codificacao-inventada"), &error));
        QVERIFY(error.contains(QStringLiteral("codificacao-inventada")));
        // The byte 0xff cannot occur in UTF-8, so decoding fails as a whole rather than putting
        // replacement characters into the records.
        QVERIFY(!readLegacyLines(f.fileName(), QStringLiteral("utf-8"), &error));
    }
    // The table ends up holding exactly the file's rows, in file order.
    void replacesTheTables()
    {
        fattest::CareFixture fx;
        fx.insert("geral.clientes", {{"clie", fattest::dec("1")}, {"nome", "ANTIGO"}});
        fx.insert("geral.forneced", {{"forn", fattest::dec("1")}, {"nome", "ANTIGO"}});
        // The second record is just a code; its other fields come from the padding of a short
        // line.
        const QList<LegacyRecord> customers = {
            parseLegacyLine(customerLayout(), placed(626, {{1, "000020"}, {7, "JOSE"}, {42, "E FILHOS"},
                                                           {126, "      12.5"}, {556, "01/02/99"}})),
            parseLegacyLine(customerLayout(), QStringLiteral("  12AB")),
        };
        LegacyImportResult r = replaceWithLegacy(*fx.db, customerLayout(), customers);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.removed, 1);
        QCOMPARE(r.inserted, 2);
        const QStringList fields = {"clie", "nome", "saldo", "dinc", "credito", "email"};
        // The dump has 12 before 20 although the records were passed the other way round, so do
        // not read the insertion order from it. Blank numbers are stored as 0.00, a blank date
        // stays empty, and email, which no field supplies, is empty too.
        QCOMPARE(fx.dump("geral.clientes", fields), QStringList({
            "clie=12;nome=;saldo=0.00;dinc=;credito=0.00;email=",
            "clie=20;nome=JOSE" + QString(31, u' ') + "E FILHOS;saldo=12.50;dinc=01/02/1999;credito=0.00;email=",
        }));
        // Imported customers are active, so the customer window's opening filter shows them.
        QCOMPARE(fx.dump("geral.clientes", {"ativo"}), QStringList({"ativo=1", "ativo=1"}));

        // An empty list is a valid import: it succeeds and leaves the table without rows.
        r = replaceWithLegacy(*fx.db, supplierLayout(), {});
        QVERIFY(r.ok());
        QCOMPARE(fx.dump("geral.forneced", {"forn"}), QStringList());
    }

    // A record that does not fit refuses the whole file and leaves the table as it was.
    void refusedRecordChangesNothing()
    {
        fattest::CareFixture fx;
        fx.insert("geral.forneced", {{"forn", fattest::dec("1")}, {"nome", "ANTIGO"}});
        // The first record is good, so the failure comes after a row that could have been stored.
        // The 18 nines fit the text field, columns 96 to 113, and the refusal comes when the value
        // is to be stored.
        const QList<LegacyRecord> records = {
            parseLegacyLine(supplierLayout(), QStringLiteral("000002NOVO")),
            parseLegacyLine(supplierLayout(), placed(301, {{1, "000003"}, {96, "999999999999999999"}})),
        };
        const LegacyImportResult r = replaceWithLegacy(*fx.db, supplierLayout(), records);
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains("Linha 2"), qPrintable(r.error));
        // ANTIGO must still be there and NOVO must not: neither the removal nor the first insert
        // may survive.
        QCOMPARE(fx.dump("geral.forneced", {"forn", "nome"}), QStringList{"forn=1;nome=ANTIGO"});
    }
};

// Runs without a GUI application. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestLegacyImport)
#include "tst_legacyimport.moc"
