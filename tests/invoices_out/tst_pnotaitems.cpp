// The totals of the outgoing invoice window as items, freight and lines change, the title
// shares that follow the total, and the item cells: material look-up, stock prices, the
// quantity check, the item-list edit and the line delete.
#include "pnota_fixture.h"
#include "ui/gridmodel.h"
#include "ui/session.h"

#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace fat;
using fat::invoices_out::PagedCombo;
using fat::invoices_out::Pnota;
using pnotat::click;
using pnotat::dec;

namespace {

// The literal is dereferenced without a check, so it must parse: point as decimal mark, no
// thousands separator. The Decimal travels inside the QVariant, so the value does not pass through
// floating point on its way to the column.
QVariant money(const char *v) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(v))); }

// The data that the expected figures rest on: one nature and two materials taxed under T1. Tests
// declare it before the window, so the window, destroyed first, closes while the database still
// stands. Parameters and rows a test adds go in before openPnota.
struct Fixture
{
    pnotat::Env env;
    Fixture()
    {
        env.declareCustomerTables();
        // With "M" the ICMS rate is the material's own, 18 % for both materials here;
        // headerEditRecomputesFromTheStoredLines changes it to "E" to get the rate of the
        // customer's state.
        env.setParam("calc_icms", "M");
        env.setParam("codtrib", "M");
        // The two tests that type an amount into Tdesconto override this with "N" and set mododesc
        // to "V".
        env.setParam("desconto", "S");
        env->insert("geral.tributac", {{"trib", "T1"}, {"nome", "Tributado"}, {"tipi", "1"}, {"ticms", "1"}});
        env->insert("geral.unidade", {{"unid", "UN"}, {"nome", "Unidade"}, {"multip", dec(1)}});
        env->insert("geral.natopera", {{"nato", dec(5)}, {"nome", "Venda"}, {"codtrib", "T1"}});
        // A1 carries 10 % IPI and B2 none. Tests that only care about goods, freight or discount
        // use B2, so that the invoice total needs no tax added: 1 × 90 gives 90,00.
        env->insert("geral.material", {{"item", "A1"},
                                       {"nome", "Parafuso"},
                                       {"unid", "UN"},
                                       {"trib", "T1"},
                                       {"ipi", money("10")},
                                       {"icms", money("18")}});
        env->insert("geral.material", {{"item", "B2"},
                                       {"nome", "Porca"},
                                       {"unid", "UN"},
                                       {"trib", "T1"},
                                       {"ipi", money("0")},
                                       {"icms", money("18")}});
    }

    // A stored invoice of this window with nature 5 and lines (item, quantity, price), and
    // `nparc` slips of zero value.
    qint64 storedInvoice(const QList<std::tuple<QString, QString, QString>> &lines, int nparc)
    {
        // Only the number, nature, installment count and lines are filled in; no totals, and no
        // IPI or ICMS rate on the lines even when the material has one. Quantities and prices are
        // parsed directly, so callers write them with a point ("12.50"), unlike the text typed
        // into cells.
        documents::Invoice inv;
        inv.nota = documents::newNota("  1", "S", "pnota");
        inv.nota.nota = documents::alignedNumber("100");
        inv.nota.nato = 5;
        inv.nota.nparc = nparc;
        for (const auto &[item, qtde, punit] : lines) {
            documents::Compnota l;
            l.item = item;
            l.nomeitem = item;
            l.unid = QStringLiteral("UN");
            l.qtde = *Decimal::parse(qtde);
            l.punit = *Decimal::parse(punit);
            inv.lines.append(l);
        }
        documents::InvoiceStore store(env.db());
        if (!store.save(inv))
            return 0;
        // The slips go in as plain rows under the same company and number as the invoice. The key
        // is the number plus a letter, '@' + 1 being 'A', so three slips end in A, B and C. The
        // zero value makes sure that shares read later were written by the window.
        for (int k = 1; k <= nparc; ++k)
            env->insert("fatura.fichas", {{"empr", "  1"},
                                          {"ficha", inv.nota.nota + QChar(u'@' + k)},
                                          {"nota", inv.nota.nota},
                                          {"valor", money("0")}});
        return inv.id;
    }

    // Reads from the database, not from the window. Sorting by ficha puts the slips in installment
    // order, which matters because the last share can differ by a cent.
    QStringList titleValues()
    {
        QStringList out;
        for (const data::Row &r : env.db().table("fatura.fichas").rows(data::Filter().orderBy({"ficha"})))
            out << r.decimal("valor").toString(2);
        return out;
    }
};

// The position comes from the window's own field list, so a reordered grid does not break the
// tests. A name that is not in the list gives -1, and with it an invalid model index.
int column(Pnota *w, const char *field) { return int(w->shape().fields().indexOf(QString::fromLatin1(field))); }

// Commits the text through the model without opening a cell editor. The result is the model's
// verdict, false for a refused value, so tests check it both ways. The text is in screen format:
// "1.000.000" is a million and "12,50" twelve and a half.
bool setCell(Pnota *w, int row, const char *field, const QString &text)
{
    ui::WorkListModel *m = w->workList();
    return m->setData(m->index(row, column(w, field)), text);
}

// Walks the list with the Down key as a user would, then leaves the box, which is when the choice
// takes effect. If the nature is already the current one no key is sent. The QVERIFY returns only
// from this helper: the test is marked as failed, but its caller goes on running.
void pickNature(Pnota *w, qint64 code)
{
    PagedCombo *c = w->combo(QStringLiteral("Tnatura"));
    c->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const int target = c->indexOf(dec(code));
    QVERIFY(target >= 0);
    while (c->currentIndex() < target)
        QTest::keyClick(c, Qt::Key_Down);
    pnotat::leave(c);
}

// Box text has a decimal comma ("137,50"), while Decimal::toString gives a point ("137.50");
// expected strings must match the side they are read from.
QString shownText(Pnota *w, const char *box) { return w->box(QString::fromLatin1(box))->text(); }

} // namespace

// Each slot, and each data row of a slot, builds its own Fixture and window, so no test depends on
// what another one stored or on the order they run in.
class TestPnotaItems : public QObject
{
    Q_OBJECT
private slots:
    void totalsFollowTheItemsAndTheFreight()
    {
        Fixture f;
        f.env.setParam("somafret", true);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        pickNature(w.get(), 5);
        QVERIFY(setCell(w.get(), 0, "item", "a1")); // typed lower-case, stored upper-case
        QCOMPARE(w->workList()->row(0).text("item"), QStringLiteral("A1"));
        QCOMPARE(w->workList()->row(0).text("nomeitem"), QStringLiteral("Parafuso"));
        QCOMPARE(w->workList()->row(0).decimal("ipi").toString(2), QStringLiteral("10.00"));
        QVERIFY(setCell(w.get(), 0, "qtde", "10"));
        QVERIFY(setCell(w.get(), 0, "punit", "12,50"));
        // 10 × 12,50 = 125,00. IPI at 10 % adds 12,50 and makes the invoice total 137,50; ICMS at
        // 18 % is 22,50 and is shown but not added.
        QCOMPARE(w->workList()->row(0).decimal("ptotal").toString(2), QStringLiteral("125.00"));
        QCOMPARE(shownText(w.get(), "Ttotprod"), QStringLiteral("125,00"));
        QCOMPARE(shownText(w.get(), "Ttotipi"), QStringLiteral("12,50"));
        QCOMPARE(shownText(w.get(), "Tbaseicms"), QStringLiteral("125,00"));
        QCOMPARE(shownText(w.get(), "Ttoticms"), QStringLiteral("22,50"));
        QCOMPARE(shownText(w.get(), "Ttotnota"), QStringLiteral("137,50"));

        // A blank row between lines counts for nothing; the same material twice is two lines.
        QVERIFY(setCell(w.get(), 2, "item", "A1"));
        QVERIFY(setCell(w.get(), 2, "qtde", "2"));
        QVERIFY(setCell(w.get(), 2, "punit", "10"));
        QCOMPARE(shownText(w.get(), "Ttotprod"), QStringLiteral("145,00"));

        // Freight by the recipient enters the total when the box is left.
        QTest::mouseClick(w->findChild<QRadioButton *>("Emitente2"), Qt::LeftButton);
        pnotat::typeInto(w->box("Tfrete"), "10");
        pnotat::leave(w->box("Tfrete"));
        // Goods 145,00, IPI 10 % of that 14,50 and freight 10,00 make 169,50.
        QCOMPARE(shownText(w.get(), "Ttotnota"), QStringLiteral("169,50"));

        pnotat::typeInto(w->box("Tnota"), "7");
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        // Rows 0 and 2 were filled; the blank row 1 is dropped on the way to the stored lines.
        QCOMPARE(w->shown()->lines.size(), 2);
        QCOMPARE(w->shown()->nota.totnota.toString(2), QStringLiteral("169.50"));
    }

    void materialAndQuantityChecks()
    {
        Fixture f;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        // Cleared first, so that the text read below can only come from the refused cell.
        f.env->messages().clear();
        QVERIFY(!setCell(w.get(), 0, "item", "ZZ"));
        QCOMPARE(f.env->messages().lastText(), QStringLiteral("Código de material não encontrado."));
        QCOMPARE(f.env->messages().shown.last().title, QStringLiteral("Atenção ..."));
        QVERIFY(w->workList()->row(0).text("item").isEmpty());

        QVERIFY(setCell(w.get(), 0, "item", "A1"));
        QVERIFY(setCell(w.get(), 0, "qtde", "3"));
        f.env->messages().clear();
        // Zero is refused during an inclusion and the cell keeps its earlier 3. The item-list edit
        // accepts the same zero, as zeroQuantityPassesInAnItemListEdit shows.
        QVERIFY(!setCell(w.get(), 0, "qtde", "0"));
        QCOMPARE(f.env->messages().lastText(), QStringLiteral("A quantidade não foi informada."));
        QCOMPARE(w->workList()->row(0).decimal("qtde").toString(3), QStringLiteral("3.000"));

        // An overtyped name stays while the code stays; another material replaces it.
        QVERIFY(setCell(w.get(), 0, "nomeitem", "Meu parafuso"));
        QVERIFY(setCell(w.get(), 0, "item", "A1"));
        QCOMPARE(w->workList()->row(0).text("nomeitem"), QStringLiteral("Meu parafuso"));
        QVERIFY(setCell(w.get(), 0, "item", "B2"));
        QCOMPARE(w->workList()->row(0).text("nomeitem"), QStringLiteral("Porca"));
        QCOMPARE(w->workList()->row(0).decimal("ipi").toString(2), QStringLiteral("0.00"));
    }

    // What the invoice cannot hold is said, and the save refused with nothing stored: a line
    // value wider than its field, a discount over the products, a line priced by weight with
    // no weight, a negative quantity or freight.
    void valuesThatCannotBeStored_data()
    {
        // Every value here must be one that its own cell accepts, because the test requires the
        // three setCell calls to succeed; the refusal is expected only at the save. An empty box
        // name means that no header box is typed.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QString>("punit");
        QTest::addColumn<QString>("box");     // a header box typed after the line
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("atSave");
        QTest::newRow("line value past its field")
            << "A1" << "1.000.000" << "100.000,00" << "" << ""
            << "Linha 1: Total - valor não cabe no campo (máximo 99.999.999.999,999).";
        QTest::newRow("1.000,00 off 10,00") << "A1" << "1" << "10" << "Tdesconto" << "1.000,00"
                                            << "Desconto - maior que o total dos produtos.";
        // W1 is sold in KG, the unit the test adds with multip 2. No weight is entered, so a price
        // of 10 and a quantity of 5 would still come to nothing.
        QTest::newRow("priced by weight, no weight")
            << "W1" << "5" << "10" << "" << ""
            << "Peso não informado: a linha 1 (material W1) é calculada pelo peso e ficaria com valor zero.";
        QTest::newRow("negative freight") << "A1" << "1" << "10" << "Tfrete" << "-10" << "Frete - valor negativo não é aceito.";
        QTest::newRow("a third decimal of freight") << "A1" << "1" << "10" << "Tfrete" << "1,005"
                                                    << "Frete - no máximo 2 casas decimais.";
    }
    void valuesThatCannotBeStored()
    {
        QFETCH(QString, item);
        QFETCH(QString, qtde);
        QFETCH(QString, punit);
        QFETCH(QString, box);
        QFETCH(QString, boxText);
        QFETCH(QString, atSave);
        Fixture f;
        // Switches to a discount typed as an amount in the header, which the Tdesconto row needs;
        // the other rows are not affected by it.
        f.env.setParam("desconto", "N");
        f.env.setParam("mododesc", "V");
        f.env->insert("geral.unidade", {{"unid", "KG"}, {"nome", "Quilo"}, {"multip", dec(2)}});
        f.env->insert("geral.material", {{"item", "W1"}, {"nome", "Areia"}, {"unid", "KG"}, {"trib", "T1"}});
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box("Tnota"), "7");
        pnotat::leave(w->box("Tnota"));
        QVERIFY(setCell(w.get(), 0, "item", item.toLatin1().constData()));
        QVERIFY(setCell(w.get(), 0, "qtde", qtde));
        QVERIFY(setCell(w.get(), 0, "punit", punit));
        if (!box.isEmpty()) {
            pnotat::typeInto(w->box(box), boxText);
            pnotat::leave(w->box(box));
        }
        // Drops whatever was said while typing or leaving the box. Comparing the whole list
        // afterwards shows that the save gave this one message and no second one.
        f.env->messages().clear();
        click(w.get(), "IncluirSalvar");
        QCOMPARE(f.env->messages().texts(), QStringList{atSave});
        // The refused save leaves the window in the inclusion with the typed values still open to
        // correction, and no header row behind.
        QVERIFY(w->incluindo());
        QCOMPARE(f.env.db().table("fatura.nota").count(), 0);
    }

    // A typed value the cell cannot take is refused there, saying why.
    void cellRefusals_data()
    {
        // Unlike valuesThatCannotBeStored, these values are wrong on their own, so the cell itself
        // turns them down before any save.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative quantity") << "qtde" << "-3" << "Qtde - valor negativo não é aceito.";
        QTest::newRow("negative price") << "punit" << "-1" << "Pr.Unitário - valor negativo não é aceito.";
        QTest::newRow("a third decimal of price") << "punit" << "1,005" << "Pr.Unitário - no máximo 2 casas decimais.";
        // One cent above the largest price the field holds.
        QTest::newRow("price past the field") << "punit" << "10.000.000.000"
                                              << "Pr.Unitário - valor não cabe no campo (máximo 9.999.999.999,99).";
    }
    void cellRefusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        QVERIFY(setCell(w.get(), 0, "item", "A1"));
        QVERIFY(setCell(w.get(), 0, "qtde", "2"));
        f.env->messages().clear();
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid for the whole call.
        QVERIFY(!setCell(w.get(), 0, field.toLatin1().constData(), text));
        // The refusal is returned at once, but the message is waited for: QTRY_COMPARE keeps the
        // event loop running until the text matches or the time runs out, so a message shown after
        // setData returns is still caught.
        QTRY_COMPARE(f.env->messages().lastText(), message);
    }

    // The counterpart of the zero refused in materialAndQuantityChecks. The invoice is stored
    // before the window opens, so the window has one to edit.
    void zeroQuantityPassesInAnItemListEdit()
    {
        Fixture f;
        f.storedInvoice({{"A1", "1", "90"}}, 0);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "Altera_Item");
        QVERIFY(w->alteramat());
        QVERIFY(setCell(w.get(), 0, "qtde", "0"));
    }

    void stockPrice_data()
    {
        // The stock row holds pata 7 and pvar 9 and the typed price is 5, so the three results
        // tell which source was used: "A" takes pata, "V" takes pvar, and "N" or a missing stock
        // row leaves the 5.
        QTest::addColumn<QString>("precomat");
        QTest::addColumn<bool>("stockRow");
        QTest::addColumn<QString>("price");
        QTest::newRow("wholesale") << "A" << true << "7.00";
        QTest::newRow("retail") << "V" << true << "9.00";
        QTest::newRow("none keeps the typed price") << "N" << true << "5.00";
        QTest::newRow("no stock row keeps the typed price") << "A" << false << "5.00";
    }

    void stockPrice()
    {
        QFETCH(QString, precomat);
        QFETCH(bool, stockRow);
        QFETCH(QString, price);
        Fixture f;
        // Tested before the insert, which needs the table. Without stock tables the row is
        // reported as skipped, not failed.
        if (!f.env.db().dictionary().contains("estoque.estoque"))
            QSKIP("no stock tables in this installation");
        f.env.setParam("integramat", true);
        f.env.setParam("precomat", precomat);
        if (stockRow)
            f.env->insert("estoque.estoque",
                          {{"empr", "  1"}, {"item", "A1"}, {"pata", money("7")}, {"pvar", money("9")}, {"sdis", money("50")}});
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        // The price is typed before the code on purpose: the look-up runs when the code is set, so
        // this shows whether it replaces a price already there.
        QVERIFY(setCell(w.get(), 0, "punit", "5"));
        QVERIFY(setCell(w.get(), 0, "item", "A1"));
        QCOMPARE(w->workList()->row(0).decimal("punit").toString(2), price);
        // Leaving the code as it is takes no price again.
        QVERIFY(setCell(w.get(), 0, "punit", "5"));
        QVERIFY(setCell(w.get(), 0, "item", "A1"));
        QCOMPARE(w->workList()->row(0).decimal("punit").toString(2), QStringLiteral("5.00"));
    }

    // B2 has no IPI, so the totals are goods plus freight: 90 + 30 + 10 = 130,00, and 90 + 10 =
    // 100,00 once the second line is gone.
    void titlesFollowTheFreightAndALineDelete()
    {
        Fixture f;
        f.env.setParam("somafret", true);
        f.storedInvoice({{"B2", "1", "90"}, {"B2", "1", "30"}}, 3);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QVERIFY(w->hasCurrent());
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        QTest::mouseClick(w->findChild<QRadioButton *>("Emitente2"), Qt::LeftButton);
        pnotat::typeInto(w->box("Tfrete"), "10");
        pnotat::leave(w->box("Tfrete"));
        QCOMPARE(shownText(w.get(), "Ttotnota"), QStringLiteral("130,00"));
        // The titles follow in the window; the save stores them with the invoice.
        QStringList shares;
        // 130,00 over three titles is 43.33 each with a cent left over, which the last one takes:
        // 43.33 + 43.33 + 43.34. After the delete, 100,00 splits the same way into 33.33, 33.33
        // and 33.34.
        for (const documents::Title &t : w->titlesOf(documents::TitleKind::Ficha))
            shares << t.valor.toString(2);
        QCOMPARE(shares, QStringList({"43.33", "43.33", "43.34"}));
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(f.titleValues(), QStringList({"43.33", "43.33", "43.34"}));

        // A declined delete changes nothing.
        w->grid1()->selectRow(1);
        // The reply is set up before the click because the question is asked while the click is
        // being handled.
        f.env->messages().answers = {ui::Messages::Answer::No};
        click(w.get(), "Deleta_item");
        QCOMPARE(w->shown()->lines.size(), 2);
        QCOMPARE(f.env.count("fatura.compnota"), 2);
        QCOMPARE(f.titleValues(), QStringList({"43.33", "43.33", "43.34"}));

        w->grid1()->selectRow(1);
        f.env->messages().answers = {ui::Messages::Answer::Yes};
        click(w.get(), "Deleta_item");
        // No save is clicked here: a confirmed delete while browsing goes straight to the
        // database, and the header total and the slips are brought into line with it.
        QCOMPARE(f.env.count("fatura.compnota"), 1);
        QCOMPARE(shownText(w.get(), "Ttotnota"), QStringLiteral("100,00"));
        QCOMPARE(w->shown()->nota.totnota.toString(2), QStringLiteral("100.00"));
        QCOMPARE(f.titleValues(), QStringList({"33.33", "33.33", "33.34"}));
    }

    // During an item-list edit the two buttons change roles: Altera_Item stores and Deleta_item
    // gives up. The tooltips are checked before and after because they are what tells the user
    // which role applies.
    void cancelledItemListEditRestoresTheStoredLines()
    {
        Fixture f;
        f.storedInvoice({{"B2", "1", "90"}}, 0);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "Altera_Item");
        QCOMPARE(w->button("Altera_Item")->toolTip(), QStringLiteral("Grava a alteração"));
        QCOMPARE(w->button("Deleta_item")->toolTip(), QStringLiteral("Desiste da Alteração"));
        QVERIFY(setCell(w.get(), 0, "qtde", "2"));
        QCOMPARE(shownText(w.get(), "Ttotnota"), QStringLiteral("180,00"));
        click(w.get(), "Deleta_item");
        QVERIFY(w->browsing());
        QCOMPARE(w->button("Altera_Item")->toolTip(), QStringLiteral("Altera material"));
        QCOMPARE(w->button("Deleta_item")->toolTip(), QStringLiteral("Exclui material"));
        QCOMPARE(w->shown()->lines.first().qtde.toString(3), QStringLiteral("1.000"));
        QCOMPARE(shownText(w.get(), "Ttotnota"), QStringLiteral("90,00"));
        // The header is committed with the totals of the stored lines.
        documents::InvoiceStore store(f.env.db());
        // Loaded through a separate store, so the figure is the one in the database and not the
        // window's copy. The 180,00 shown during the edit must not have stayed there.
        QCOMPARE(store.load(w->shown()->id)->nota.totnota.toString(2), QStringLiteral("90.00"));
    }

    void typedIcmsBaseStandsUntilTheNextRecompute()
    {
        Fixture f;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        pickNature(w.get(), 5);
        QVERIFY(setCell(w.get(), 0, "item", "B2"));
        QVERIFY(setCell(w.get(), 0, "qtde", "1"));
        QVERIFY(setCell(w.get(), 0, "punit", "100"));
        QCOMPARE(shownText(w.get(), "Tbaseicms"), QStringLiteral("100,00"));
        QLineEdit *base = w->box("Tbaseicms");
        QCOMPARE(base->focusPolicy(), Qt::ClickFocus);
        // With ClickFocus the Tab key passes this box by, so the mouse is the way in.
        QTest::mouseClick(base, Qt::LeftButton);
        base->selectAll();
        QTest::keyClicks(base, "80");
        // Checked with the focus still in the box: the typed figure reaches the invoice as it is
        // keyed, without waiting for the box to be left.
        QCOMPARE(w->shown()->nota.baseicms.toString(2), QStringLiteral("80.00"));
        // The save's own recompute keeps it.
        pnotat::typeInto(w->box("Tnota"), "8");
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        documents::InvoiceStore store(f.env.db());
        QCOMPARE(store.load(w->shown()->id)->nota.baseicms.toString(2), QStringLiteral("80.00"));
        // The next recompute an edit starts puts the figure back.
        click(w.get(), "Altera_Item");
        QVERIFY(setCell(w.get(), 0, "qtde", "2"));
        // 2 × 100 from the lines; the typed 80 has no part in it.
        QCOMPARE(shownText(w.get(), "Tbaseicms"), QStringLiteral("200,00"));
    }

    void endKeyGoesToTheFreightBox()
    {
        Fixture f;
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        QTableView *g = w->grid2();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, column(w.get(), "qtde")));
        // By default a table view moves to the last column of the row on End; the window has to
        // take the key first for the focus to reach the freight box.
        QTest::keyClick(g, Qt::Key_End);
        // QCOMPARE wants both sides of one type, hence the cast from the line edit to QWidget.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->box("Tfrete")));
    }

    void headerEditRecomputesFromTheStoredLines()
    {
        Fixture f;
        f.env.setParam("calc_icms", "E");
        f.env->insert("geral.estados", {{"sigla", "SP"}, {"nome", "São Paulo"}, {"icms", money("12")}});
        f.env.addCustomer(1, "Alfa");
        // The line is stored without any tax rate, so the rate expected below has to come from the
        // recompute.
        const qint64 id = f.storedInvoice({{"A1", "10", "12.50"}}, 0);
        {
            documents::InvoiceStore store(f.env.db());
            documents::Invoice inv = *store.load(id);
            // The nature is cleared so that picking 5 is a real change: pickNature sends no keys
            // when the box already stands on its target. Lines::Keep saves the header alone and
            // leaves the stored line in place.
            inv.nota.nato = 0;
            inv.nota.clie = 1;
            QVERIFY(store.save(inv, documents::InvoiceStore::Lines::Keep));
        }
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        pickNature(w.get(), 5);
        // Rates by state: the customer's state rate, whatever the material's; the header takes it.
        QCOMPARE(shownText(w.get(), "Ttotprod"), QStringLiteral("125,00"));
        // 12 % of 125,00. At the 18 % of material A1 it would be 22,50, so the figure tells the
        // two sources apart.
        QCOMPARE(shownText(w.get(), "Ttoticms"), QStringLiteral("15,00"));
        QCOMPARE(shownText(w.get(), "Ttotnota"), QStringLiteral("125,00")); // the stored line has no IPI
        QCOMPARE(w->shown()->nota.icms.toString(2), QStringLiteral("12.00"));
        QCOMPARE(w->perc_icms().toString(2), QStringLiteral("12.00"));
        click(w.get(), "IncluirSalvar");
        documents::InvoiceStore store(f.env.db());
        QCOMPARE(store.load(id)->nota.toticms.toString(2), QStringLiteral("15.00"));
    }

    void valueDiscountBoxRecomputes()
    {
        Fixture f;
        f.env.setParam("desconto", "N");
        f.env.setParam("mododesc", "V");
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        pickNature(w.get(), 5);
        QVERIFY(setCell(w.get(), 0, "item", "B2"));
        QVERIFY(setCell(w.get(), 0, "qtde", "1"));
        QVERIFY(setCell(w.get(), 0, "punit", "100"));
        // Leaving the box starts the recompute: 100,00 less 10,00 gives 90,00 for both the base
        // and the total.
        pnotat::typeInto(w->box("Tdesconto"), "10");
        pnotat::leave(w->box("Tdesconto"));
        // The products total keeps the goods; the discount comes off the invoice total and the base.
        QCOMPARE(shownText(w.get(), "Ttotprod"), QStringLiteral("100,00"));
        QCOMPARE(shownText(w.get(), "Tbaseicms"), QStringLiteral("90,00"));
        QCOMPARE(shownText(w.get(), "Ttotnota"), QStringLiteral("90,00"));
        QCOMPARE(shownText(w.get(), "Tdesconto"), QStringLiteral("10,00"));
    }

    void moreStoredLinesThanRowsLoadThemAll()
    {
        Fixture f;
        data::Table partnota = f.env.db().table("fatura.partnota");
        // The row count of the form is read from this table, so an existing first row is changed
        // and one is inserted only if the table is empty. Two rows against three stored lines is
        // the case under test.
        std::optional<data::Row> p = partnota.first();
        if (p) {
            p->set("nproduto", dec(2));
            QVERIFY(partnota.update(*p).ok());
        } else {
            f.env->insert("fatura.partnota", {{"nproduto", dec(2)}});
        }
        f.storedInvoice({{"B2", "1", "1"}, {"B2", "2", "1"}, {"A1", "3", "1"}}, 0);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "Altera_Item");
        QCOMPARE(w->workList()->rowCount(), 3);
        QCOMPARE(w->workList()->row(2).text("item"), QStringLiteral("A1"));
        // The second click stores the edit. Three lines in the table afterwards show that the one
        // beyond the form's two rows was not lost in the rewrite.
        click(w.get(), "Altera_Item");
        QCOMPARE(f.env.count("fatura.compnota"), 3);
    }
};

// The test class is declared in this source file, so the moc output has to be included here, after
// the class; without it the class has no meta-object and the program does not link.
QTEST_MAIN(TestPnotaItems)
#include "tst_pnotaitems.moc"
