// What clerks type into the master-record windows: punctuation into masked boxes, Tab into
// the address boxes, a code with letters after it in the quick search, an agent's password
// and a percentage too large; and a row another station deleted meanwhile.
#include "masters_fixture.h"

#include "data/installation.h"
#include "masters/pcliente.h"
#include "masters/pcomissi.h"
#include "masters/pmateria.h"
#include "masters/supplierbox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QGridLayout>
#include <QTableView>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QTabWidget>

using namespace masterst;
using fat::data::Filter;
using fat::data::Row;
using Answer = fat::ui::Messages::Answer;

namespace {
// Table names carry their schema before the point. rowDeletedElsewhereIsNamedByItsCode cuts that
// part off to check that no message shows the bare table name.
const QString Clientes = QStringLiteral("geral.clientes");
const QString Comissio = QStringLiteral("geral.comissio");
const QString Material = QStringLiteral("geral.material");

// Finds a box by object name, so the tests can drive any of these windows through their common
// base TelaCadastro. An unknown name is written to the test log and gives null, which tells a
// renamed box from other failures.
QLineEdit *boxOf(QWidget *w, const QString &name)
{
    auto *b = w->findChild<QLineEdit *>(name);
    if (!b)
        qWarning("no box %s", qPrintable(name));
    return b;
}

// The next widget that Tab reaches.
QWidget *nextByTab(QWidget *w)
{
    // The focus chain is a ring that also holds labels, hidden pages and disabled buttons, so the
    // walk skips what Tab cannot stop at and ends when it is back at w. isVisibleTo asks whether
    // the widget would show with its window, so a box on a tab page that is not the current one is
    // passed over: the page has to be chosen before calling this.
    for (QWidget *n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if ((n->focusPolicy() & Qt::TabFocus) && n->isVisibleTo(w->window()) && n->isEnabled())
            return n;
    // Reached when w is the one widget that Tab can stop at.
    return nullptr;
}

// Gives the layout row a widget stands on, to compare places on the page without depending on
// pixels or fonts.
int gridRow(QGridLayout *grid, QWidget *w)
{
    // The row starts at -1 and stays so when the widget is not directly in this layout, since an
    // index of -1 leaves the four values untouched.
    int r = -1, c = 0, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(w), &r, &c, &rs, &cs);
    return r;
}
} // namespace

// Every test works on a new Env with its own rows. The windows are held by smart pointers local to
// the test, so they are destroyed before cleanup takes the Env and its database from under them.
class TstMasterKeys : public QObject
{
    Q_OBJECT
    std::unique_ptr<Env> env;

    // Stores an active customer: the customer window opens with its filter on active ones, and a
    // row without ativo 1 would not be listed or become current.
    void customer(qint64 code, const QString &nome, const QString &fanta)
    {
        (*env)->insert(Clientes, {{"clie", dec(code)}, {"nome", nome}, {"fanta", fanta}, {"ativo", dec(1)}});
    }
    // Opens a second connection on the same installation root, to act as another station. The
    // caller owns it and must keep it for as long as it is used.
    std::unique_ptr<fat::data::Database> otherStation()
    {
        auto other = std::make_unique<fat::data::Database>(fat::data::Installation::atRoot((*env)->root()));
        // This station's connection is made the current one again, whatever the opening of the
        // second did to that, so the window under test goes on with its own.
        fat::data::Database::setCurrent(&(*env)->db());
        return other;
    }

private slots:
    // Qt Test calls init and cleanup around each data row, not just around each test function, so
    // no row sees what another has stored.
    void init() { env = std::make_unique<Env>(); }
    void cleanup() { env.reset(); }

    // Typed key by key into the box of a stored row being edited, then saved.
    void maskedBoxesStoreNoPunctuation_data()
    {
        // The box is given by its object name and the field by its column, because the two differ:
        // Tcfisc edits the column cfis.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The user types the very marks the mask already shows. They must move the cursor on
        // without taking a digit's place, leaving the twelve digits.
        QTest::newRow("customer phone, as printed") << "pcliente" << "Tfone1" << "fone1" << "(0014)-3322.1100"
                                                     << "001433221100";
        QTest::newRow("customer phone, dashes") << "pcliente" << "Tfone1" << "fone1" << "0014-3322-1100"
                                                 << "001433221100";
        // The box has twelve places. The plus sign and the letters are dropped, while the blank is
        // kept as a place: 0014, blank, 3322 make nine, so 110 fills the last three and the final
        // 0 no longer fits.
        QTest::newRow("customer phone, letters and signs") << "pcliente" << "Tfax1" << "fax1" << "+0a014 3322x1100"
                                                            << "0014 3322110";
        QTest::newRow("customer CEP typed with its dash") << "pcliente" << "Tcep" << "cep" << "12345-678" << "12345678";
        QTest::newRow("customer CNPJ typed with points") << "pcliente" << "Tcgc" << "cgc" << "12.345.678/0001-95"
                                                          << "12345678000195";
        // Letters keep the case they were typed in, so AB and cd are stored as AB and cd.
        QTest::newRow("material fiscal class with its points")
            << "pmateria" << "Tcfisc" << "cfis" << "AB.cd.12.34.56" << "ABcd123456";
        // A second point in a row must not leave an empty place behind: the result is ABcd12 with
        // no blank inside.
        QTest::newRow("material fiscal class, points doubled")
            << "pmateria" << "Tcfisc" << "cfis" << "AB..cd..12" << "ABcd12";
    }
    void maskedBoxesStoreNoPunctuation()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QString table;
        if (window == u"pcliente") {
            customer(12, QStringLiteral("Razao"), QStringLiteral("Fanta"));
            table = Clientes;
        } else {
            (*env)->insert(Material, {{"item", "A1"}, {"nome", "Parafuso"}, {"ativo", dec(1)}});
            table = Material;
        }
        // The window is opened by name and held as the base type, so one test body serves both
        // windows.
        std::unique_ptr<fat::ui::TelaCadastro> w(openWindow<fat::ui::TelaCadastro>(qPrintable(window)));
        QVERIFY(w);
        // The boxes stand on page 1, and a box on a hidden page would not get the focus asked for
        // below.
        w->pages()->setCurrentIndex(1);
        // The two buttons change meaning with the state. While browsing, AlterarDesistir starts an
        // edit and IncluirSalvar an inclusion; during either, the first gives it up and the second
        // saves it.
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        QLineEdit *b = boxOf(w.get(), box);
        QVERIFY(b);
        b->setFocus(Qt::MouseFocusReason);
        // A masked box fills places from the cursor on. Starting at 0 makes the first character
        // typed land in the first place, wherever the focus had put the cursor.
        b->setCursorPosition(0);
        QTest::keyClicks(b, typed);
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        // The value is read back from the table, not from the box, whose text would still carry
        // the mask. There is one row, so the first is the right one.
        const auto row = (*env)->db().table(table).first();
        QVERIFY(row);
        QCOMPARE(row->text(field), stored);
    }

    // The supplier column's offers are as wide as the offers, not as the narrow cell.
    void supplierOffersAreAsWideAsTheirEntries_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("by code") << "12";
        QTest::newRow("by name") << "Ind";
    }
    void supplierOffersAreAsWideAsTheirEntries()
    {
        QFETCH(QString, typed);
        // Long on purpose: the entry has to be wider than the grid cell for the width check below
        // to mean anything.
        const QString name = QStringLiteral("Indústria e Comércio de Parafusos Reunidos Ltda");
        (*env)->insert(QStringLiteral("geral.forneced"), {{"forn", dec(12)}, {"nome", name}, {"fanta", name}});
        (*env)->insert(Material, {{"item", "A1"}, {"nome", "Parafuso"}, {"ativo", dec(1)}});
        // The plain pointer from openWindow is watched here and owned by the unique_ptr below,
        // which destroys the window also when a check returns early.
        QPointer<fat::masters::Pmateria> w = openWindow<fat::masters::Pmateria>("pmateria");
        QVERIFY(w);
        std::unique_ptr<fat::masters::Pmateria> owner(w.data());
        // An inclusion opens the work list, whose cells can then be edited.
        click(w, "IncluirSalvar");
        const QModelIndex cell = w->workList()->index(0, 0);
        w->workGrid()->setCurrentIndex(cell);
        w->workGrid()->edit(cell);
        // Lets the cell's editor be created and shown before it is looked up as a child of the
        // grid.
        QCoreApplication::processEvents();
        auto *box = w->workGrid()->findChild<fat::masters::SupplierBox *>(QStringLiteral("Tcforn"));
        QVERIFY(box);
        QTest::keyClicks(box->lineEdit(), typed);
        QAbstractItemView *popup = box->completer()->popup();
        // The list of offers appears through the event loop, so it is waited for.
        QTRY_VERIFY(popup->isVisible());
        // An offer reads code, dash, name. Typing 12 or Ind must bring up this same entry first.
        const QString entry = QStringLiteral("12 - ") + name;
        QCOMPARE(popup->model()->index(0, 0).data().toString(), entry);
        // The viewport is measured rather than the popup, because a frame and a scroll bar take
        // their share of the popup's width and could still cut the text.
        QVERIFY2(popup->viewport()->width() >= popup->fontMetrics().horizontalAdvance(entry),
                 qPrintable(QString::number(popup->viewport()->width())));
        // The list is closed first, so that the Tab acts on the cell's editor with no popup in
        // between.
        popup->hide();
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab); // the cell is left before the window goes
        // Gives up the inclusion, so the window is not destroyed in the middle of one.
        click(w, "AlterarDesistir");
    }

    // R.Social stands before Nome Fantasia, on the page and in the Tab order.
    void customerCorporateNameComesFirst()
    {
        customer(12, QStringLiteral("Razao"), QStringLiteral("Fanta"));
        std::unique_ptr<fat::ui::TelaCadastro> w(openWindow<fat::ui::TelaCadastro>("pcliente"));
        QVERIFY(w);
        w->pages()->setCurrentIndex(1);
        // Rows are compared within this one layout, which holds the three boxes and their labels.
        auto *grid = w->editPage()->findChild<QGridLayout *>();
        QVERIFY(grid);
        QLineEdit *code = boxOf(w.get(), "Tcodi"), *razao = boxOf(w.get(), "Trazao"), *fanta = boxOf(w.get(), "Tfanta");
        QVERIFY(gridRow(grid, code) < gridRow(grid, razao));
        QVERIFY(gridRow(grid, razao) < gridRow(grid, fanta));
        // The labels must stand beside their own boxes: comparing the boxes alone would also pass
        // if the two captions were exchanged.
        for (QLabel *l : w->editPage()->findChildren<QLabel *>()) {
            if (l->text() == u"R.Social")
                QCOMPARE(gridRow(grid, l), gridRow(grid, razao));
            if (l->text() == u"Nome Fantasia")
                QCOMPARE(gridRow(grid, l), gridRow(grid, fanta));
        }
        // Tab order is separate from the layout, so it is checked on its own. The edit page is
        // current here, as nextByTab needs.
        QCOMPARE(nextByTab(code), razao);
        QCOMPARE(nextByTab(razao), fanta);
    }

    // The main and delivery UF boxes start an edit when entered by Tab, as by a click.
    void customerUfStartsAnEdit_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("from"); // the box before it in the Tab order
        QTest::addColumn<bool>("backwards");
        QTest::newRow("main UF by Tab") << "Testa" << "Tcida" << false;
        QTest::newRow("delivery UF by Tab") << "Testae" << "Tcidae" << false;
        // Going backwards, the main UF box is reached from the CEP box that follows it.
        QTest::newRow("main UF by Shift-Tab") << "Testa" << "Tcep" << true;
    }
    void customerUfStartsAnEdit()
    {
        QFETCH(QString, box);
        QFETCH(QString, from);
        QFETCH(bool, backwards);
        customer(12, QStringLiteral("Razao"), QStringLiteral("Fanta"));
        std::unique_ptr<fat::ui::TelaCadastro> w(openWindow<fat::ui::TelaCadastro>("pcliente"));
        QVERIFY(w);
        w->pages()->setCurrentIndex(1);
        QLineEdit *start = boxOf(w.get(), from);
        QVERIFY(start);
        auto *addresses = w->findChild<QTabWidget *>(QStringLiteral("Enderecos"));
        QVERIFY(addresses);
        // The names of the delivery boxes end in e: Testae chooses page 1 and Testa page 0. The
        // page has to be shown before its box can take the focus.
        addresses->setCurrentIndex(box.endsWith(u'e') ? 1 : 0);
        start->setFocus(Qt::OtherFocusReason);
        // Focus on the starting box must not have begun the edit already, or the check after the
        // Tab would prove nothing about the UF box.
        QVERIFY(w->browsing());
        // Qt reports Shift-Tab as the key Backtab together with the Shift modifier, so both are
        // sent.
        QTest::keyClick(start, backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), box);
        QVERIFY(w->alterando());
        // Being in edit is not enough: the box just entered must already accept typing.
        QVERIFY(!boxOf(w.get(), box)->isReadOnly());
    }

    // The "Código" quick search reads the number the text begins with.
    void customerCodeSearchReadsTheLeadingNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("current");
        QTest::newRow("plain") << "12" << qint64(12);
        QTest::newRow("letters after the number") << "12a" << qint64(12);
        QTest::newRow("blanks before") << "  7" << qint64(7);
        QTest::newRow("point after the number") << "7.5" << qint64(7);
        // A number that does not come first is not looked for: a12 gives no code, and the first
        // row is the customer with the lowest one, 3.
        QTest::newRow("no number: first row") << "a12" << qint64(3);
        // 99 is read correctly but belongs to nobody, which ends on the first row as well.
        QTest::newRow("no such code: first row") << "99x" << qint64(3);
    }
    void customerCodeSearchReadsTheLeadingNumber()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, current);
        customer(3, QStringLiteral("Aaa"), QStringLiteral("A"));
        customer(7, QStringLiteral("Bbb"), QStringLiteral("B"));
        customer(12, QStringLiteral("Ccc"), QStringLiteral("C"));
        std::unique_ptr<fat::ui::TelaCadastro> w(openWindow<fat::ui::TelaCadastro>("pcliente"));
        QVERIFY(w);
        w->pages()->setCurrentIndex(0);
        // Starting from the last row, 12, makes a fall back to the first row a visible move.
        click(w.get(), "Ultimo");
        QLineEdit *search = boxOf(w.get(), "Tcodi_pesq");
        QVERIFY(search);
        search->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(search, typed);
        // No Enter is sent: the search has to follow the typing itself.
        QVERIFY(w->currentRow());
        QCOMPARE(w->currentRow()->decimal(QStringLiteral("clie")).toInteger(), current);
    }

    void agentPasswordShowsStars()
    {
        (*env)->insert(Comissio, {{"vend", dec(1)}, {"nome", "Ana"}, {"empr", "  1"}});
        std::unique_ptr<fat::ui::TelaCadastro> w(openWindow<fat::ui::TelaCadastro>("pcomissi"));
        QVERIFY(w);
        QLineEdit *senha = boxOf(w.get(), "Tlogin");
        QVERIFY(senha);
        QCOMPARE(senha->echoMode(), QLineEdit::Password);
        // The echo mode hides the text, but the style picks the character drawn in its place, so
        // the box's own style is asked.
        QCOMPARE(senha->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, senha), int(u'*'));
    }

    // A refused percentage is named by its label.
    void agentPercentageRefusalNamesItsLabel_data()
    {
        QTest::addColumn<QString>("typed");
        // The nine digits are a readable number beyond what the field takes. The next case has two
        // commas, so it cannot be read as a number at all.
        QTest::newRow("too large") << "123456789";
        QTest::newRow("not a number") << "1,2,3";
    }
    void agentPercentageRefusalNamesItsLabel()
    {
        QFETCH(QString, typed);
        (*env)->insert(Comissio, {{"vend", dec(1)}, {"nome", "Ana"}, {"empr", "  1"}});
        std::unique_ptr<fat::ui::TelaCadastro> w(openWindow<fat::ui::TelaCadastro>("pcomissi"));
        QVERIFY(w);
        w->pages()->setCurrentIndex(1);
        click(w.get(), "AlterarDesistir");
        QLineEdit *perc = boxOf(w.get(), "Tperc");
        typeInto(perc, typed);
        click(w.get(), "IncluirSalvar");
        const QString shown = (*env)->messages().lastText();
        // The message must open with the label and a dash. The reason that follows differs between
        // the two cases and is left open.
        QVERIFY2(shown.startsWith(QStringLiteral("% Para Comissão - ")), qPrintable(shown));
        // The column name must not show through. The comparison keeps capitals apart, and the
        // label itself has no lower-case perc.
        QVERIFY2(!shown.contains(QStringLiteral("perc")), qPrintable(shown));
    }

    // A row deleted at another station while this one edits or deletes it: named by its code.
    void rowDeletedElsewhereIsNamedByItsCode_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        const QString cliente = QStringLiteral("Cliente 12 foi excluído por outro usuário.");
        const QString material = QStringLiteral("Material A1 foi excluído por outro usuário.");
        const QString agente = QStringLiteral("Comissionado 7 foi excluído por outro usuário.");
        QTest::newRow("customer, edit saved") << "pcliente" << "save" << cliente;
        QTest::newRow("customer, delete") << "pcliente" << "delete" << cliente;
        QTest::newRow("material, edit saved") << "pmateria" << "save" << material;
        QTest::newRow("material, delete") << "pmateria" << "delete" << material;
        QTest::newRow("agent, edit saved") << "pcomissi" << "save" << agente;
    }
    void rowDeletedElsewhereIsNamedByItsCode()
    {
        QFETCH(QString, window);
        QFETCH(QString, action);
        QFETCH(QString, text);
        QString table;
        // The row's id, not its code, is what the other station deletes by.
        qint64 id = 0;
        if (window == u"pcliente") {
            table = Clientes;
            id = (*env)->insert(Clientes, {{"clie", dec(12)}, {"nome", "Razao"}, {"fanta", "Fanta"}, {"ativo", dec(1)}});
        } else if (window == u"pmateria") {
            table = Material;
            id = (*env)->insert(Material, {{"item", "A1"}, {"nome", "Parafuso"}, {"ativo", dec(1)}});
        } else {
            table = Comissio;
            id = (*env)->insert(Comissio, {{"vend", dec(7)}, {"nome", "Ana"}, {"empr", "  1"}});
        }
        std::unique_ptr<fat::ui::TelaCadastro> w(openWindow<fat::ui::TelaCadastro>(qPrintable(window)));
        QVERIFY(w);
        w->pages()->setCurrentIndex(1);
        // The edit must be under way before the row disappears, so that the save is what meets the
        // missing row. A delete needs no preparation beyond a current row.
        if (action == u"save") {
            click(w.get(), "AlterarDesistir");
            QVERIFY(w->alterando());
            typeInto(w->nameBox(), QStringLiteral("Outro nome"));
        }
        auto other = otherStation();
        QVERIFY(other->table(table).remove(id).ok());
        (*env)->messages().answers = {Answer::Yes};
        click(w.get(), action == u"save" ? "IncluirSalvar" : "Excluir");
        QCOMPARE((*env)->messages().lastText(), text);
        for (const QString &t : (*env)->messages().texts()) {
            // The part after the point is looked for with its lower-case letters, so Material A1
            // passes while a message holding geral.material would fail.
            QVERIFY2(!t.contains(table.section(u'.', 1)), qPrintable(t));
            QVERIFY2(!t.contains(QStringLiteral("registro ")), qPrintable(t));
        }
        // Neither action may leave the window editing a row that no longer exists.
        QVERIFY(w->browsing());
        // A refused save must not have put the row back.
        QCOMPARE((*env)->db().table(table).count(), 0);
    }
};

FAT_WINDOW_TEST_MAIN(TstMasterKeys)
#include "tst_masterkeys.moc"
