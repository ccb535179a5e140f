// The complementary windows' firm layouts and blank-sheet layouts, cell by cell on the
// fixture invoice of either direction.
#include "comp_fixture.h"

#include "complementary/complayouts.h"
#include "data/database.h"

#include <QTest>

using namespace fat;
using complementary::Direction;

namespace {

// Any text other than "S" gives the incoming direction.
const Direction &dir(const QString &entsaida)
{
    return entsaida == u"S" ? complementary::outgoingDirection() : complementary::incomingDirection();
}

// Loads the invoice from the database on each call, so rows and parameters have to be changed
// before it is called. A missing invoice ends the whole run, since no layout could be checked
// without it.
printing::PrintInput input(compt::Env &env, const documents::InvoiceKey &key)
{
    std::optional<printing::PrintInput> in = complementary::loadInput(env.db(), key, dir(key.entsaida));
    if (!in)
        qFatal("fixture invoice not found");
    return *in;
}

// Rows and columns count from 0. The text is padded to the asked length, so expected values must
// be written at full width, as in "3       " for 8 columns. A missing row reads as blanks.
QString cell(const printing::PrintJob &job, int row, int column, int length)
{
    return job.page.rows(0).value(row).mid(column, length).leftJustified(length, u' ');
}
// Gives the row as stored, without padding, so an unprinted row compares equal to an empty string.
QString line(const printing::PrintJob &job, int row) { return job.page.rows(0).value(row); }

// Writes to the table directly, without InvoiceStore. The filter has number and direction but no
// company, so call it while just one company holds that number.
void setNota(compt::Env &env, const documents::InvoiceKey &key, const QList<QPair<QString, QVariant>> &values)
{
    data::Table t = env.db().table("fatura.nota");
    auto row = t.first(data::Filter().equal("nota", key.nota).equal("entsaida", key.entsaida));
    QVERIFY(row);
    for (const auto &[f, v] : values)
        row->set(f, v);
    QVERIFY(t.update(*row).ok());
}

// The material's name comes from nome, while the item lines are named "Parafuso 1", "Parafuso 2"
// and so on, which shows whose name a layout prints. Class and material are inserted on each call,
// so call it once per Env.
void addLines(compt::Env &env, const documents::InvoiceKey &key, int count, const QString &nome = QStringLiteral("Parafuso"))
{
    env->insert("geral.classifi", {{"clas", "01"}, {"nome", "Fixação"}});
    env->insert("geral.material", {{"item", "A100"}, {"nome", nome}, {"clas", "01"}, {"trib", "010"}});
    // The line total fits the other values: 2.75 x 1.2345 = 3.394875, stored as 3.39. The extra
    // decimals let the tests see how each layout shortens quantity and price.
    for (int i = 0; i < count; ++i)
        env->insert("fatura.compnota", {{"empr", key.empr}, {"nota", key.nota}, {"entsaida", key.entsaida},
                                        {"item", "A100"}, {"nomeitem", QStringLiteral("Parafuso %1").arg(i + 1)},
                                        {"qtde", compt::dec("2.75")}, {"punit", compt::dec("1.2345")},
                                        {"ptotal", compt::dec("3.39")}, {"icms", compt::dec("18")},
                                        {"percdesc", compt::dec("5")}, {"unid", "PC"}});
}

} // namespace

// Each test function creates its own Env, so rows stored by one are not seen by the next. The
// expected positions are the contract of the preprinted forms: moving a field in a layout means
// changing them here.
class TestCompLayouts : public QObject
{
    Q_OBJECT
private:
    // Stands under private and not under private slots, so Qt Test does not run it as a test of
    // its own.
    void directions()
    {
        QTest::addColumn<QString>("entsaida");
        QTest::newRow("outgoing") << QStringLiteral("S");
        QTest::newRow("incoming") << QStringLiteral("E");
    }

private slots:
    void lumbrenaHeader_data() { directions(); }
    void lumbrenaHeader()
    {
        QFETCH(QString, entsaida);
        compt::Env env;
        const auto key = compt::addPrintedInvoice(env, entsaida);
        addLines(env, key, 3); // an invoice with lines prints none of them on this form
        const auto r = complementary::lumbrena_comprimido(input(env, key), dir(entsaida));
        QVERIFY(r.ok());
        QCOMPARE(r.jobs.size(), 1);
        const printing::PrintJob &j = r.jobs.first();
        // The number is filled to six digits and grouped, so 1234 becomes "001.234". It appears
        // twice on the form.
        QCOMPARE(cell(j, 1, 169, 7), QStringLiteral("001.234"));
        QCOMPARE(cell(j, 7, 157, 7), QStringLiteral("001.234"));
        const bool out = entsaida == u"S";
        // One mark is set per invoice: column 111 for outgoing, column 129 for incoming. The other
        // cell has to stay blank.
        QCOMPARE(cell(j, 7, 111, 1), out ? QStringLiteral("X") : QStringLiteral(" "));
        QCOMPARE(cell(j, 7, 129, 1), out ? QStringLiteral(" ") : QStringLiteral("X"));
        // Accented letters come out plain on the firm layouts, so "preço" is expected as "preco".
        QCOMPARE(cell(j, 12, 0, 20), QStringLiteral("Complemento de preco"));
        QCOMPARE(cell(j, 12, 68, 9), QStringLiteral("5102/5405"));
        QCOMPARE(cell(j, 15, 0, 12), out ? QStringLiteral("Jose da Conc") : QStringLiteral("Metalurgica "));
        // Spaces stand where the usual dots and dash would be: 12345678000195 prints as "12 345
        // 678/0001 95".
        QCOMPARE(cell(j, 15, 130, 18), out ? QStringLiteral("12 345 678/0001 95") : QStringLiteral("11 222 333/0001 81"));
        QCOMPARE(cell(j, 15, 174, 10), QStringLiteral("28/12/2026"));
        QCOMPARE(cell(j, 19, 174, 5), QStringLiteral("08h15"));
        // The total of 1069.34 is written out in words, and the rest of the 190 columns is filled
        // up, so the last character has to be an asterisk.
        QVERIFY(cell(j, 24, 0, 190).startsWith(QStringLiteral("UM MIL E SESSENTA E NOVE REAIS")));
        QVERIFY(cell(j, 24, 0, 190).endsWith(u'*'));
        QCOMPARE(cell(j, 28, 11, 20), QStringLiteral("Complemento de preco"));
        QCOMPARE(cell(j, 29, 11, 18), QStringLiteral("Diferenca de ICMS."));
        // Amounts are right-aligned in their field, with a dot for thousands and a comma for
        // decimals.
        QCOMPARE(cell(j, 41, 175, 16), QStringLiteral("        1.000,00"));
        QCOMPARE(cell(j, 43, 14, 10), QStringLiteral("     12,34"));
        QCOMPARE(cell(j, 43, 175, 16), QStringLiteral("        1.069,34"));
        QCOMPARE(cell(j, 46, 113, 1), QStringLiteral("2"));
        QCOMPARE(cell(j, 50, 5, 8), QStringLiteral("3       "));
        // No item rows, no installments, no observations.
        QCOMPARE(line(j, 22), QString());
        // The message takes rows 28 and 29, so the rows from 30 to 38 that a longer message could
        // use must be empty.
        for (int row = 30; row <= 38; ++row)
            QCOMPARE(line(j, row), QString());
        QVERIFY(!j.page.pageText(0).contains(QStringLiteral("Parafuso")));
        QVERIFY(!j.page.pageText(0).contains(QStringLiteral("formulario")));
        // The page is checked at its full 67 rows, the blank ones at the end included, because the
        // row count sets how far the paper moves.
        QCOMPARE(j.page.rows(0).size(), 67);
    }

    // Of a fifteen-line message, lines 1 to 11 go on rows 28 to 38.
    void lumbrenaMessageStopsAtRow38()
    {
        compt::Env env;
        const auto key = compt::addPrintedInvoice(env, "S");
        QStringList lines;
        for (int k = 1; k <= 15; ++k)
            lines << QStringLiteral("linha %1").arg(k);
        setNota(env, key, {{"mensagem", lines.join(u'\n')}});
        const auto j = complementary::lumbrena_comprimido(input(env, key), dir("S")).jobs.first();
        QCOMPARE(cell(j, 28, 11, 7), QStringLiteral("linha 1"));
        QCOMPARE(cell(j, 38, 11, 8), QStringLiteral("linha 11"));
        QVERIFY(line(j, 39).isEmpty());
        QVERIFY(!j.page.pageText(0).contains(QStringLiteral("linha 12")));
    }

    void zambrelitoHeader_data() { directions(); }
    void zambrelitoHeader()
    {
        QFETCH(QString, entsaida);
        compt::Env env;
        const auto key = compt::addPrintedInvoice(env, entsaida);
        const auto j = complementary::zambrelito_comprimido(input(env, key), dir(entsaida)).jobs.first();
        // This layout prints the bare number, right-aligned in ten columns, without the zeros and
        // the dot of the other form.
        QCOMPARE(cell(j, 1, 125, 10), QStringLiteral("      1234"));
        // Only the outgoing window marks the direction.
        QCOMPARE(cell(j, 3, 94, 1), entsaida == u"S" ? QStringLiteral("X") : QStringLiteral(" "));
        // Street and number are joined by a comma, and the complement follows after a slash. The
        // supplier has no complement, so its address ends at the number, without a slash.
        QCOMPARE(cell(j, 13, 1, 30), entsaida == u"S" ? QStringLiteral("Avenida Paulista, 900/loja 2  ")
                                                      : QStringLiteral("Rua da Fundicao, 15           "));
        // No titles: neither dates nor values, still the bill number and total.
        QCOMPARE(cell(j, 18, 4, 4), QStringLiteral("1234"));
        QCOMPARE(cell(j, 18, 21, 16), QStringLiteral("        1.069,34"));
        QVERIFY(cell(j, 18, 40, 100).trimmed().isEmpty());
        QCOMPARE(cell(j, 22, 11, 20), QStringLiteral("Complemento de preco"));
        // The observation is printed on this form, whereas the other firm layout leaves it out.
        QCOMPARE(cell(j, 52, 1, 10), QStringLiteral("Nao sai no"));
        QCOMPARE(cell(j, 54, 1, 29), QStringLiteral("Codigo de Situacao Tributaria"));
        QCOMPARE(cell(j, 59, 6, 15), QStringLiteral("mercado interno"));
        QCOMPARE(cell(j, 62, 34, 9), QStringLiteral("7- Outras"));
        QCOMPARE(cell(j, 65, 2, 4), QStringLiteral("1234"));
        QCOMPARE(j.page.rows(0).size(), 72);
    }

    // "A VISTA" when the first title falls due on the issue date; a later date otherwise.
    void zambrelitoInstallments()
    {
        compt::Env env;
        const auto key = compt::addPrintedInvoice(env, "S");
        // This title falls due on 28/12/2026, the invoice's issue date, so the words replace the
        // date. The two titles, 500 and 569.34, add up to the invoice total of 1069.34.
        env->insert("fatura.duplicat", {{"empr", key.empr}, {"nota", key.nota}, {"dupl", "      1234A"},
                                        {"vcto", QDate(2026, 12, 28)}, {"valor", compt::dec("500")}});
        env->insert("fatura.duplicat", {{"empr", key.empr}, {"nota", key.nota}, {"dupl", "      1234B"},
                                        {"vcto", QDate(2027, 1, 28)}, {"valor", compt::dec("569.34")}});
        const auto j = complementary::zambrelito_comprimido(input(env, key), dir("S")).jobs.first();
        QCOMPARE(cell(j, 18, 61, 7), QStringLiteral("A VISTA"));
        QCOMPARE(cell(j, 18, 84, 12), QStringLiteral("      500,00"));
        QCOMPARE(cell(j, 18, 104, 10), QStringLiteral("28/01/2027"));
        QCOMPARE(cell(j, 18, 124, 12), QStringLiteral("      569,34"));
    }

    // The titles under an incoming invoice's number are an outgoing invoice's: none printed.
    void zambrelitoIncomingHasNoTitles()
    {
        compt::Env env;
        const auto key = compt::addPrintedInvoice(env, "E");
        // The title row gives company and number but no direction, so it matches this invoice by
        // number. The layout has to go by the direction to leave it out.
        env->insert("fatura.duplicat", {{"empr", key.empr}, {"nota", key.nota}, {"dupl", "      1234A"},
                                        {"vcto", QDate(2027, 1, 28)}, {"valor", compt::dec("500")}});
        const auto j = complementary::zambrelito_comprimido(input(env, key), dir("E")).jobs.first();
        QCOMPARE(cell(j, 18, 4, 4), QStringLiteral("1234"));
        QVERIFY(cell(j, 18, 40, 100).trimmed().isEmpty());
    }

    // Of 25 item lines the first 21 take rows 22 to 42; the message's first line lands on 43.
    // Prices print with two decimals whatever the parameters say; the tax code follows codtrib.
    void zambrelitoItems_data()
    {
        QTest::addColumn<QString>("codtrib");
        QTest::addColumn<QString>("code");
        QTest::newRow("nature's") << "N" << "000";
        QTest::newRow("material's") << "M" << "010";
    }
    void zambrelitoItems()
    {
        QFETCH(QString, codtrib);
        QFETCH(QString, code);
        compt::Env env;
        env.setParam("codtrib", codtrib);
        // Asks for four decimals on purpose. The price 1.2345 must still print as 1,23.
        env.setParam("ndecimal", compt::dec(4));
        const auto key = compt::addPrintedInvoice(env, "S");
        // Item 1 goes on row 22 and item 21 on row 22 + 20 = 42. Items 22 to 25 are not printed.
        addLines(env, key, 25);
        const auto j = complementary::zambrelito_comprimido(input(env, key), dir("S")).jobs.first();
        QCOMPARE(cell(j, 22, 1, 4), QStringLiteral("A100"));
        QCOMPARE(cell(j, 22, 11, 10), QStringLiteral("Parafuso 1"));
        QCOMPARE(cell(j, 22, 54, 7), QStringLiteral("Fixacao"));
        QCOMPARE(cell(j, 22, 76, 3), code);
        // The quantity 2.75 prints as 2: the fraction is cut off, since rounding would give 3.
        QCOMPARE(cell(j, 22, 86, 10), QStringLiteral("         2"));
        QCOMPARE(cell(j, 22, 99, 12), QStringLiteral("        1,23"));
        QCOMPARE(cell(j, 22, 133, 3), QStringLiteral(" 18"));
        QCOMPARE(cell(j, 42, 11, 11), QStringLiteral("Parafuso 21"));
        QVERIFY(!j.page.pageText(0).contains(QStringLiteral("Parafuso 22")));
        QCOMPARE(cell(j, 43, 11, 20), QStringLiteral("Complemento de preco"));
        // With the items filling the block, one row is left for the message, so its second line is
        // dropped.
        QVERIFY(!j.page.pageText(0).contains(QStringLiteral("Diferenca de ICMS")));
    }

    // The order slip: two copies; the sub-total worked back from the total and percentage.
    void slipTotals_data()
    {
        QTest::addColumn<QString>("percdesc");
        QTest::addColumn<QStringList>("rows"); // from the rule after the items
        // The sub-total is 900 / (1 - 0.10) = 1000, and the discount is the difference of 100.
        QTest::newRow("10 %") << "10"
                              << QStringList{QStringLiteral("Sub-Total:      1.000,00"), QStringLiteral("Desconto:         100,00"),
                                             QStringLiteral("Total:        900,00")};
        // Without a discount its row is left out altogether, so the total and everything below it
        // move up by one row.
        QTest::newRow("none") << "0"
                              << QStringList{QStringLiteral("Sub-Total:        900,00"), QStringLiteral("Total:        900,00")};
        // At 100 % the sub-total cannot be worked back, as it would mean dividing by zero. Both
        // labels are printed without an amount, and the total keeps its stored 900.
        QTest::newRow("100 %") << "100"
                               << QStringList{QStringLiteral("Sub-Total:"), QStringLiteral("Desconto:"),
                                              QStringLiteral("Total:        900,00")};
    }
    void slipTotals()
    {
        QFETCH(QString, percdesc);
        QFETCH(QStringList, rows);
        compt::Env env;
        const auto key = compt::addPrintedInvoice(env, "S");
        // Overwrites the fixture's total with 900 so that the sub-total comes out as a round
        // number.
        setNota(env, key, {{"percdesc", compt::dec(percdesc.toLatin1().constData())}, {"totnota", compt::dec("900")}});
        const auto r = complementary::dolmesan_comprimido(input(env, key), dir("S"));
        QVERIFY(r.ok());
        QCOMPARE(r.jobs.size(), 2);
        for (int copy = 0; copy < 2; ++copy) {
            const printing::PrintJob &j = r.jobs.at(copy);
            QCOMPARE(cell(j, 3, 19, 11), QStringLiteral("P E D I D O"));
            QCOMPARE(cell(j, 3, 43, 4), QStringLiteral("1234"));
            // The slip names the customer by the short name and not the full one. The 1234 after
            // the slash is the customer's number, which happens to equal the invoice number.
            QCOMPARE(cell(j, 6, 1, 26), QStringLiteral("Cliente: Acougue Ze / 1234"));
            QCOMPARE(cell(j, 12, 1, 31), QStringLiteral("Vendedor: Antonio Vendedor / 12"));
            // The invoice has no item lines, so the rule stands on row 17, where the first item
            // would otherwise start.
            QCOMPARE(line(j, 17), QString(' ') + QString(47, u'-'));
            for (int k = 0; k < rows.size(); ++k)
                QCOMPARE(line(j, 18 + k).trimmed(), rows.at(k));
            // The row of the total, from which the rest of the slip is placed: 17 + 3 = 20 with a
            // discount row, 17 + 2 = 19 without.
            const int t = 17 + int(rows.size());
            QVERIFY(line(j, t + 2).startsWith(QStringLiteral(" Assinatura: ___")));
            QCOMPARE(line(j, t + 4).left(34), QStringLiteral(" Cond. Pagto: Complemento de preco"));
            // The observation keeps its accents here, unlike the row above it, where "preço" is
            // expected as "preco".
            QCOMPARE(line(j, t + 5).left(14), QStringLiteral(" Obs:Não sai n"));
            // The closing blank feeds the paper: ten rows below the total in the first copy, twenty in the second.
            QCOMPARE(j.page.rows(0).size(), t + (copy == 0 ? 10 : 20) + 1);
        }
    }

    // A material name beyond 28 characters makes its block three rows high.
    void slipNameWraps()
    {
        compt::Env env;
        const auto key = compt::addPrintedInvoice(env, "S");
        // The name has 40 characters, so it is cut after 28 even in the middle of a word: "in"
        // ends one row and "ox" starts the next.
        addLines(env, key, 2, QStringLiteral("Parafuso sextavado de aço inox com porca"));
        const auto j = complementary::dolmesan_comprimido(input(env, key), dir("S")).jobs.first();
        QCOMPARE(cell(j, 17, 1, 3), QStringLiteral("001"));
        QCOMPARE(cell(j, 17, 20, 28), QStringLiteral("Parafuso sextavado de aco in"));
        QCOMPARE(cell(j, 18, 20, 12), QStringLiteral("ox com porca"));
        // Quantity, price and percentage stand on the block's second row, beside the end of the
        // name. The quantity 2.75 is again cut to 2.
        QCOMPARE(cell(j, 18, 50, 1), QStringLiteral("2"));
        QCOMPARE(cell(j, 18, 62, 10), QStringLiteral("      1,23"));
        QCOMPARE(cell(j, 18, 75, 3), QStringLiteral("  5"));
        // The first block takes rows 17 to 19, so the second item starts on row 20 and the rule
        // follows on row 17 + 2 x 3 = 23.
        QCOMPARE(cell(j, 20, 1, 3), QStringLiteral("002"));
        QCOMPARE(line(j, 23), QString(' ') + QString(47, u'-'));
    }

    void slipControlText_data()
    {
        QTest::addColumn<QString>("comptexto");
        QTest::addColumn<QByteArray>("control");
        QTest::newRow("blank") << "" << QByteArray();
        // The expression is evaluated, not sent as text: CHR(27)+CHR(15) becomes the two bytes 1b
        // and 0f.
        QTest::newRow("codes") << "CHR(27)+CHR(15)" << QByteArray("\x1b\x0f");
    }
    void slipControlText()
    {
        QFETCH(QString, comptexto);
        QFETCH(QByteArray, control);
        compt::Env env;
        env.setParam("comptexto", comptexto);
        const auto key = compt::addPrintedInvoice(env, "S");
        const auto r = complementary::dolmesan_comprimido(input(env, key), dir("S"));
        QCOMPARE(r.jobs.size(), 2);
        // Both copies have to carry the control bytes, since each is a print job of its own.
        for (const auto &j : r.jobs)
            QCOMPARE(j.control, control);
        // An expression of anything else is refused, nothing printed.
        env.setParam("comptexto", "SYS(2003)");
        // The input is loaded again after the parameter change, so that the layout is given the
        // new expression.
        const auto refused = complementary::dolmesan_comprimido(input(env, key), dir("S"));
        QVERIFY(!refused.ok());
        QVERIFY(refused.jobs.isEmpty());
    }

    void slipOfTheIncomingWindowPrintsNothing()
    {
        compt::Env env;
        const auto key = compt::addPrintedInvoice(env, "E");
        const auto r = complementary::dolmesan_comprimido(input(env, key), dir("E"));
        // Printing nothing is a success here, unlike the refusal of a bad control text, where ok()
        // is false as well.
        QVERIFY(r.ok());
        QVERIFY(r.jobs.isEmpty());
    }

    // The blank sheet's one row: the header's columns and the related rows; only this invoice
    // even when its number exists in the other direction and another company.
    void blankSheetRow_data() { directions(); }
    void blankSheetRow()
    {
        QFETCH(QString, entsaida);
        compt::Env env;
        const auto key = compt::addPrintedInvoice(env, entsaida);
        // The fixture invoice is joined by two others numbered 1234, one in the other direction
        // and one in company "  2". A lookup that ignored either part of the key would find more
        // than one row.
        compt::InvoiceSpec s;
        s.nota = "1234";
        s.entsaida = entsaida == u"S" ? "E" : "S";
        env.addInvoice(s);
        s.entsaida = entsaida;
        s.empr = "  2";
        env.addInvoice(s);
        const reports::Dataset ds = complementary::blankSheetRows(input(env, key), dir(entsaida));
        QCOMPARE(ds.columns.size(), 27);
        // The column at index 5 depends on the direction: the customer's number for outgoing, the
        // supplier's for incoming.
        QCOMPARE(ds.columns.at(5), entsaida == u"S" ? QStringLiteral("clie") : QStringLiteral("forn"));
        QCOMPARE(ds.size(), 1);
        const reports::Row &r = ds.rows.first();
        // Every listed column needs an entry in the row, even one without a value, so a name that
        // is declared but never filled in shows up here.
        for (const QString &c : ds.columns)
            QVERIFY2(r.contains(c), qPrintable(c));
        QCOMPARE(r.value("entsaida").toString(), entsaida);
        QCOMPARE(r.value("empr").toString(), QStringLiteral("  1"));
        QCOMPARE(r.value("hsaida").toString(), QStringLiteral("08h15"));
        const QString partner = entsaida == u"S" ? QStringLiteral("clientes.nome") : QStringLiteral("forneced.nome");
        // The data for the blank sheet keeps its accents, unlike the text of the firm layouts.
        QCOMPARE(r.value(partner).toString(),
                 entsaida == u"S" ? QStringLiteral("José da Conceição Açougue ME") : QStringLiteral("Metalúrgica Irmãos Ávila"));
        QCOMPARE(r.value("natopera.nome").toString(), QStringLiteral("Complemento de preço"));
        // The second nature of operation has its own prefix, natopera1, so its name does not
        // overwrite that of the first.
        QCOMPARE(r.value("natopera1.nome").toString(), QStringLiteral("Substituição"));
        QCOMPARE(r.value("transpor.nome").toString(), QStringLiteral("Transportes Rápidos Ltda"));
    }
};

FAT_WINDOW_TEST_MAIN(TestCompLayouts)
#include "tst_complayouts.moc"
