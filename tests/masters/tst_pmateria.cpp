/*
 * Runs the material window on every backend row: its code alignment, its list of suppliers, its
 * searches, and what happens to related rows when a material is deleted or its code changes. A
 * material's suppliers are edited in a work list of fixed size, and a save writes the rows with a
 * code to the link table, from which the stored list shows them. The alignment comes from a
 * parameter row that the session keeps in memory, so it has to be set and reloaded before the
 * window opens. Tests compare the window's state, the link rows and the recorded messages.
 */
#include "masters/mastercontrols.h"
#include "masters/masterrules.h"
#include "masters/pmateria.h"
#include "masters/supplierbox.h"
#include "masters_fixture.h"

#include "data/lockmanager.h"
#include "shell/admin/realignment.h"
#include "ui/session.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QPointer>
#include <QStandardItemModel>
#include <QHeaderView>
#include <QTableView>
#include <QtTest>

using fat::data::Row;
using fat::masters::Pmateria;
using Answer = fat::ui::Messages::Answer;
using namespace masterst;

namespace {
const QString Material = QStringLiteral("geral.material");
const QString Fornmate = QStringLiteral("geral.fornmate");
const QString LockText = QStringLiteral("Registro sendo utilizado por outra estação");
} // namespace

class TstPmateria : public QObject
{
    Q_OBJECT
    std::unique_ptr<Env> env;
    QPointer<Pmateria> w;

    // Expects the parameter table to hold a row already, since it changes the first one and adds
    // none. Call it before open(), so that the window starts with the new setting.
    void setAlignment(const QString &a)
    {
        fat::data::Table t = (*env)->db().table(QStringLiteral("geral.parcomum"));
        Row r = *t.first();
        r.set(QStringLiteral("alinhamat"), a);
        QVERIFY(t.update(r).ok());
        // The session keeps the parameters it has read; without this the window would go on with
        // the earlier alignment.
        fat::ui::Session::instance().reloadParameters();
    }
    // The code is stored exactly as given. A test that depends on alignment has to align it first,
    // as the quick searches do.
    qint64 material(const QString &item, const QString &nome)
    {
        return (*env)->insert(Material, {{"item", item}, {"nome", nome}, {"ativo", dec(1)}});
    }
    void supplier(qint64 code, const QString &fanta)
    {
        (*env)->insert(QStringLiteral("geral.forneced"), {{"forn", dec(code)}, {"nome", fanta}, {"fanta", fanta}});
    }
    // The item has to be the stored code of the material, leading blanks included, as this text is
    // what ties the two rows together.
    void link(const QString &item, qint64 forn)
    {
        (*env)->insert(Fornmate, {{"item", item}, {"forn", dec(forn)}, {"ref", "R" + QString::number(forn)}});
    }
    // Leaves the window on the page it chose itself; tests that need the edit boxes of an existing
    // material go to page 1 afterwards.
    bool open()
    {
        w = openWindow<Pmateria>("pmateria");
        return w;
    }
    // Gives the link rows as text such as "A1/1", item and supplier code. They are read from the
    // table, so the result shows what was written and not what the window displays.
    QStringList links()
    {
        QStringList out;
        for (const Row &r : (*env)->rows(Fornmate))
            out << r.text(QStringLiteral("item")) + u'/' + r.decimal(QStringLiteral("forn")).toString(0);
        return out;
    }
    void setWork(int row, int column, const QString &text)
    {
        // A QVERIFY in a helper leaves only the helper. The failure is recorded, but the test that
        // called it runs on.
        QVERIFY(w->workList()->setData(w->workList()->index(row, column), text, Qt::EditRole));
    }

private slots:
    void initTestCase_data() { addBackendRows(); }
    void init()
    {
        MASTERS_BACKEND();
        env = std::make_unique<Env>();
    }
    void cleanup()
    {
        // Deleted ahead of the environment, whose database the window uses. When a test never
        // opened the window the pointer is null and this does nothing.
        delete w;
        env.reset();
    }

    void alignment_data()
    {
        QTest::addColumn<QString>("alinhamat");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // A code fills 15 places when aligned to the right, so the two characters of "12" get 13
        // blanks before them.
        QTest::newRow("right") << "D" << "12" << QString(13, u' ') + "12";
        QTest::newRow("right, typed with blanks") << "D" << "  12 " << QString(13, u' ') + "12";
        QTest::newRow("left: trailing blanks are not stored") << "E" << "12" << "12";
        QTest::newRow("left, typed with leading blanks") << "E" << "   12" << "12";
        // A setting that is neither D nor E acts like left alignment: the leading blank goes, and
        // the letters are put in capitals as for the other settings.
        QTest::newRow("other value is left") << "X" << " ab" << "AB";
    }
    // The code typed is aligned when its box is left and stored so; it is found again by it.
    void alignment()
    {
        QFETCH(QString, alinhamat);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        setAlignment(alinhamat);
        QVERIFY(open());
        QCOMPARE(w->pages()->currentIndex(), 1); // an empty table opens on the edit page
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), typed);
        // The alignment takes place here, before the save, which is why the box is compared first
        // and the row only later.
        leave(w->keyBox());
        QCOMPARE(w->keyBox()->text(), stored);
        typeInto(w->nameBox(), QStringLiteral("Parafuso"));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        const QList<Row> rows = (*env)->rows(Material);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].text(QStringLiteral("item")), stored);
        // No test step touches this field: a new material is active by default.
        QCOMPARE(rows[0].decimal(QStringLiteral("ativo")), fat::Decimal(1));
        // The rule function on its own has to agree with what the window stored. Capitals are
        // applied beforehand, since the comparison is about the alignment.
        QCOMPARE(fat::masters::alinhaItem(typed.toUpper(), alinhamat), stored);
    }

    void duplicateRefusedOnInclusionAndEdit()
    {
        material(QStringLiteral("A1"), QStringLiteral("Parafuso"));
        material(QStringLiteral("B2"), QStringLiteral("Porca"));
        QVERIFY(open());
        w->pages()->setCurrentIndex(1);
        (*env)->messages().clear();
        click(w, "IncluirSalvar");
        // Typed in small letters on purpose: it has to be recognised as the existing A1.
        typeInto(w->keyBox(), QStringLiteral("a1"));
        typeInto(w->nameBox(), QStringLiteral("Outro"));
        click(w, "IncluirSalvar");
        QCOMPARE((*env)->messages().texts(), QStringList{QStringLiteral("Já existe um material com este código.")});
        // The refused save leaves the inclusion open and puts the focus on the code, the box to
        // correct.
        QVERIFY(w->incluindo());
        QVERIFY(w->keyBox()->hasFocus());
        (*env)->messages().clear();
        typeInto(w->keyBox(), QString());
        typeInto(w->nameBox(), QString());
        click(w, "IncluirSalvar");
        // One save reports both empty boxes. The parentheses round the list are needed because the
        // macro would otherwise split its argument at the comma.
        QCOMPARE((*env)->messages().texts(),
                 (QStringList{QStringLiteral("Material não informado."), QStringLiteral("Nome - não informado.")}));
        // Gives up the inclusion, after which the table must still have just its two materials.
        click(w, "AlterarDesistir");
        QCOMPARE((*env)->rows(Material).size(), 2);

        // Editing B2 into A1 puts B2 back; its own code is accepted.
        click(w, "Ultimo");
        (*env)->messages().clear();
        click(w, "AlterarDesistir");
        typeInto(w->keyBox(), QStringLiteral("A1"));
        // In an edit the duplicate is found on leaving the box, without waiting for the save.
        leave(w->keyBox());
        QCOMPARE((*env)->messages().texts(), QStringList{QStringLiteral("Registro já cadastrado.")});
        QCOMPARE(w->keyBox()->text(), QStringLiteral("B2"));
        QVERIFY(w->keyBox()->hasFocus());
        (*env)->messages().clear();
        typeInto(w->keyBox(), QStringLiteral("B2"));
        leave(w->keyBox());
        QVERIFY((*env)->messages().shown.isEmpty());
        // An emptied code is refused in the same way, with another message, and the stored code
        // returns to the box.
        typeInto(w->keyBox(), QString());
        leave(w->keyBox());
        QCOMPARE((*env)->messages().lastText(), QStringLiteral("Registro não informado."));
        QCOMPARE(w->keyBox()->text(), QStringLiteral("B2"));
    }

    // Typing in a box of the browsed material starts the edit; an emptied name is put back.
    void editStartsWithTyping()
    {
        material(QStringLiteral("A1"), QStringLiteral("Parafuso"));
        QVERIFY(open());
        w->pages()->setCurrentIndex(1);
        w->nameBox()->setFocus(Qt::MouseFocusReason);
        // With the whole name selected, a single Delete empties the box; that one key must be
        // enough to start the edit.
        w->nameBox()->selectAll();
        QTest::keyClick(w->nameBox(), Qt::Key_Delete);
        QVERIFY(w->alterando());
        (*env)->messages().clear();
        leave(w->nameBox());
        QCOMPARE((*env)->messages().texts(), QStringList{QStringLiteral("Nome - não informado.")});
        QCOMPARE((*env)->messages().shown.last().title, QStringLiteral("Atenção !!!"));
        QCOMPARE(w->nameBox()->text(), QStringLiteral("Parafuso"));
        QVERIFY(w->nameBox()->hasFocus());
    }

    void supplierListRules()
    {
        material(QStringLiteral("A1"), QStringLiteral("Parafuso"));
        supplier(1, QStringLiteral("Um"));
        supplier(2, QStringLiteral("Dois"));
        QVERIFY(open());
        w->pages()->setCurrentIndex(1);
        // 15 rows, and no more can be typed.
        QCOMPARE(w->workList()->size(), 15);
        QCOMPARE(w->workList()->rowCount(), 15);
        // The rows are numbered from 0, so 15 is the first one past the end.
        QVERIFY(!w->workList()->setData(w->workList()->index(15, 0), "1", Qt::EditRole));

        // Button 1 starts the edit of the list and, during that edit, saves it. Button 2 undoes a
        // running edit; outside one it deletes the current row of the stored list.
        w->botoesItem(1);
        QVERIFY(w->editingList());
        setWork(0, 0, "1");
        // Setting the code also fills in the trade name, looked up from the supplier table.
        QCOMPARE(w->workList()->row(0).text(QStringLiteral("fanta")), QStringLiteral("Um"));
        // While the list of an existing material is edited, a repeated code is let into the cell
        // and refused at the save. In an inclusion the cell itself refuses it.
        setWork(1, 0, "1");
        (*env)->messages().clear();
        w->botoesItem(1);
        QCOMPARE((*env)->messages().texts(), QStringList{QStringLiteral("Código de fornecedor 1 já cadastrado.")});
        QVERIFY(w->editingList());
        // A refused save writes nothing at all, not even the valid first row.
        QVERIFY(links().isEmpty());
        // Code 0 is an empty row, never stored, whatever its reference.
        setWork(1, 0, "0");
        setWork(1, 2, "REF0");
        // Leaves empty rows in between: only the rows with a code are written, so the stored list
        // closes up to two rows.
        setWork(4, 0, "2");
        w->botoesItem(1);
        QVERIFY(!w->editingList());
        QCOMPARE(links(), (QStringList{"A1/1", "A1/2"}));
        QCOMPARE(w->storedList()->rows().size(), 2);
        QCOMPARE(w->storedList()->rows()[1].text(QStringLiteral("fanta")), QStringLiteral("Dois"));

        // Undoing a list edit writes nothing.
        w->botoesItem(1);
        // If this were saved, supplier 1 would be taken off the list; the undo has to leave both
        // links in the table.
        setWork(0, 0, "0");
        w->botoesItem(2);
        QVERIFY(!w->editingList());
        QCOMPARE(links(), (QStringList{"A1/1", "A1/2"}));
        // Deleting one supplier row asks about it and keeps the others.
        w->storedGrid()->setCurrentIndex(w->storedList()->index(1, 0));
        (*env)->messages().clear();
        (*env)->messages().answers = {Answer::Yes};
        // No edit is running now, so the same button that undid the edit above deletes the
        // selected supplier.
        w->botoesItem(2);
        QCOMPARE((*env)->messages().shown.first().text, QStringLiteral("Confirma exclusão - Fornecedor: 2 - Dois"));
        QCOMPARE(links(), QStringList{"A1/1"});
    }

    // The supplier column offers a few suppliers at a time, fetched for what is typed.
    void supplierColumnFetchesAsTyped()
    {
        using fat::masters::SupplierBox;
        // Thirty suppliers are more than the column offers at once. Number 7 is the only one whose
        // name begins with "Do", so that text leaves a single offer.
        for (int i = 1; i <= 30; ++i)
            supplier(i, i == 7 ? QStringLiteral("Dois Irmãos") : QStringLiteral("Forn %1").arg(i, 2, 10, QChar(u'0')));
        QVERIFY(open());
        click(w, "IncluirSalvar");
        // Opens the editor of the supplier cell in the given row and finds it by its object name.
        // The result is null when there is no editor, so callers check it first.
        const auto editCell = [this](int row) -> SupplierBox * {
            const QModelIndex cell = w->workList()->index(row, 0);
            w->workGrid()->setCurrentIndex(cell);
            w->workGrid()->edit(cell);
            QCoreApplication::processEvents();
            return w->workGrid()->findChild<SupplierBox *>(QStringLiteral("Tcforn"));
        };
        // Ends the edit of the cell with the text as it stands. An open list of offers is hidden
        // first, so that the Tab goes to the line edit and not to the list.
        const auto commit = [this](SupplierBox *box) {
            if (box->completer()->popup()->isVisible())
                box->completer()->popup()->hide();
            QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        };
        SupplierBox *box = editCell(0);
        QVERIFY(box);
        QCOMPARE(box->currentText(), QString()); // 0 shows blank
        QTest::keyClicks(box->lineEdit(), QStringLiteral("2"));
        // code order from the typed code, never more than a few
        QCOMPARE(box->offers()->rowCount(), SupplierBox::Offered);
        QCOMPARE(box->offers()->item(0)->text(), QStringLiteral("2 - Forn 02"));
        // The offers run from the typed code upwards without gaps: 2 is the first, so number 20 is
        // 2 + 19 = 21. Codes that do not begin with the typed digit, such as 3, are among them.
        QCOMPARE(box->offers()->item(SupplierBox::Offered - 1)->text(), QStringLiteral("21 - Forn 21"));
        // The digit is removed first, as "2Do" would match neither a code nor a name.
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(box->lineEdit(), QStringLiteral("Do"));
        QCOMPARE(box->offers()->rowCount(), 1);
        QCOMPARE(box->offers()->item(0)->text(), QStringLiteral("7 - Dois Irmãos"));
        QCOMPARE(box->currentText(), QStringLiteral("Do")); // the typed text stays as typed
        commit(box);
        // Only "Do" was typed and nothing was picked; leaving the cell takes the supplier that was
        // offered for it.
        QCOMPARE(w->workList()->row(0).decimal(QStringLiteral("forn")).toInteger(), 7);
        QCOMPARE(w->workList()->row(0).text(QStringLiteral("fanta")), QStringLiteral("Dois Irmãos"));

        // Entered again, the code is selected as a whole; a name no supplier has changes nothing.
        box = editCell(0);
        QVERIFY(box);
        QCOMPARE(box->lineEdit()->text(), QStringLiteral("7"));
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("7"));
        // The selected 7 is replaced by the first letter, so the search is for "Zzz" and not for
        // "7Zzz".
        QTest::keyClicks(box->lineEdit(), QStringLiteral("Zzz"));
        QCOMPARE(box->offers()->rowCount(), 0);
        commit(box);
        // The earlier code stays. An unknown name must not clear the row or put a 0 in it.
        QCOMPARE(w->workList()->row(0).decimal(QStringLiteral("forn")).toInteger(), 7);

        // A picked offer is taken by its code; code 0 is never offered.
        box = editCell(1);
        QVERIFY(box);
        QTest::keyClicks(box->lineEdit(), QStringLiteral("0"));
        QCOMPARE(box->offers()->item(0)->text(), QStringLiteral("1 - Forn 01"));
        // Puts the full text of the third offer, "3 - Forn 03", in the box, as picking it would;
        // the code is then read from that text.
        box->lineEdit()->setText(box->offers()->item(2)->text());
        commit(box);
        QCOMPARE(w->workList()->row(1).decimal(QStringLiteral("forn")).toInteger(), 3);
        QCOMPARE(w->workList()->row(1).text(QStringLiteral("fanta")), QStringLiteral("Forn 03"));
    }

    void inclusionRefusesTheSameSupplierTwice()
    {
        supplier(1, QStringLiteral("Um"));
        QVERIFY(open());
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("N1"));
        typeInto(w->nameBox(), QStringLiteral("Novo"));
        setWork(0, 0, "1");
        (*env)->messages().clear();
        // setWork demands that setData return true, so the refusal does not show in the return
        // value: it appears as a message and as a code that is back at 0.
        setWork(3, 0, "1");
        QCOMPARE((*env)->messages().texts(), QStringList{QStringLiteral("Código de fornecedor 1 já cadastrado.")});
        QVERIFY(w->workList()->row(3).decimal(QStringLiteral("forn")).isZero());
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        // The emptied row is skipped at the save, so the new material gets one link although two
        // were typed.
        QCOMPARE(links(), QStringList{"N1/1"});
    }

    void deleteTakesTheSuppliersAlong()
    {
        material(QStringLiteral("A1"), QStringLiteral("Parafuso"));
        material(QStringLiteral("B2"), QStringLiteral("Porca"));
        supplier(1, QStringLiteral("Um"));
        supplier(2, QStringLiteral("Dois"));
        link(QStringLiteral("A1"), 1);
        link(QStringLiteral("A1"), 2);
        link(QStringLiteral("B2"), 1);
        // B2 is on an invoice line: its delete is refused and keeps its supplier too.
        (*env)->insert(QStringLiteral("fatura.compnota"), {{"empr", "  1"}, {"nota", "         1"}, {"item", "B2"}});
        QVERIFY(open());
        w->pages()->setCurrentIndex(1);
        (*env)->messages().answers = {Answer::Yes};
        // The window opened on A1, the first by code, so that is the material deleted, with both
        // its links. The link of B2 to the same supplier stays.
        click(w, "Excluir");
        QCOMPARE((*env)->messages().shown.first().text, QStringLiteral("Confirma exclusão - Material: A1"));
        QCOMPARE(links(), QStringList{"B2/1"});
        QCOMPARE((*env)->rows(Material).size(), 1);
        // With A1 gone, the window moves to the material that is left.
        QCOMPARE(w->currentRow()->text(QStringLiteral("item")), QStringLiteral("B2"));

        (*env)->messages().clear();
        (*env)->messages().answers = {Answer::Yes};
        click(w, "Excluir");
        QCOMPARE((*env)->messages().lastText(),
                 QStringLiteral("Código B2 não pode ser excluido.   Arquivo compnota utilizando este MATERIAL."));
        // The supplier rows go together with the material or not at all: a refused delete that had
        // already dropped the links would leave B2 without its supplier.
        QCOMPARE(links(), QStringList{"B2/1"});
        QCOMPARE((*env)->rows(Material).size(), 1);
        // The list in the window must agree with the table after the refusal and still show the
        // supplier.
        QCOMPARE(w->storedList()->rows().size(), 1);
    }

    // A supplier named by a material's supplier rows, and a code named by a material, stay.
    void holdersRefuseTheirDelete()
    {
        material(QStringLiteral("A1"), QStringLiteral("Parafuso"));
        supplier(1, QStringLiteral("Um"));
        link(QStringLiteral("A1"), 1);
        (*env)->insert(QStringLiteral("geral.tributac"), {{"trib", "010"}, {"nome", "Tributado"}});
        // The link row already ties the supplier to the material; this gives the material a tax
        // code as well, so that each table has a row in use.
        Row m = *(*env)->db().table(Material).first();
        m.set(QStringLiteral("trib"), QStringLiteral("010"));
        QVERIFY((*env)->db().table(Material).update(m).ok());
        fat::data::Table forn = (*env)->db().table(QStringLiteral("geral.forneced"));
        // Removes the row through the table, with no window open, so the refusal comes from the
        // data layer and holds for other callers too.
        QCOMPARE(forn.remove(forn.first()->id()).kind, fat::data::WriteResult::Kind::DeleteRefused);
        fat::data::Table trib = (*env)->db().table(QStringLiteral("geral.tributac"));
        QCOMPARE(trib.remove(trib.first()->id()).kind, fat::data::WriteResult::Kind::DeleteRefused);
    }

    // The supplier rows follow their material when the codes are realigned.
    void supplierRowsFollowTheRealignment()
    {
        // Stored without leading blanks, as left alignment would have it, so the change to D has
        // something to move.
        material(QStringLiteral("12"), QStringLiteral("Parafuso"));
        supplier(1, QStringLiteral("Um"));
        link(QStringLiteral("12"), 1);
        const fat::admin::RealignResult r = fat::admin::ItemCodeRealigner((*env)->db()).run(QStringLiteral("D"), false);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QString right = QString(13, u' ') + QStringLiteral("12");
        QCOMPARE((*env)->rows(Material).first().text(QStringLiteral("item")), right);
        // A link left with the old code would no longer belong to any material, so both tables
        // have to get the new text.
        QCOMPARE(links(), QStringList{right + QStringLiteral("/1")});
    }

    void quickSearches_data()
    {
        QTest::addColumn<QString>("alinhamat");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("found");
        // The code 12 begins the typed 1234, whereas 125 differs at the third character and does
        // not count.
        QTest::newRow("left, a code that begins the text") << "E" << "1234" << "12";
        QTest::newRow("right, a code that begins the text") << "D" << "1234" << "12";
        QTest::newRow("left, the text begins a code") << "E" << "13" << "1300";
        QTest::newRow("right, the text begins a code") << "D" << "13" << "1300";
        QTest::newRow("none: the first") << "E" << "9" << "0100";
        QTest::newRow("empty: the first, left") << "E" << "" << "0100";
        // The right aligned code with the most leading blanks sorts first. "2" has 14 of them,
        // against 11 for "0100", which is first when aligned to the left.
        QTest::newRow("empty: the first, right") << "D" << "" << "2";
    }
    void quickSearches()
    {
        QFETCH(QString, alinhamat);
        QFETCH(QString, code);
        QFETCH(QString, found);
        setAlignment(alinhamat);
        // The codes go in aligned, as the window would have stored them, and out of order, so the
        // result cannot come from the order of insertion.
        for (const char *c : {"1300", "12", "0100", "125"})
            material(fat::masters::alinhaItem(QString::fromLatin1(c), alinhamat), QStringLiteral("Item ") + c);
        material(fat::masters::alinhaItem(QStringLiteral("2"), alinhamat), QStringLiteral("Arruela"));
        QVERIFY(open());
        // Moves away from the first row, so that a search ending there is seen to have moved.
        click(w, "Ultimo");
        // Clearing a box that is already empty changes nothing and would start no search, so a
        // letter is typed before it is cleared.
        QTest::keyClicks(w->searchCode(), code.isEmpty() ? QStringLiteral("x") : code);
        if (code.isEmpty())
            w->searchCode()->clear();
        // Trimmed because under right alignment the stored code has leading blanks.
        QCOMPARE(w->currentRow()->text(QStringLiteral("item")).trimmed(), found);
        // The focus has to stay in the box while the rows move, or the next digit typed would go
        // elsewhere.
        QVERIFY(w->searchCode()->hasFocus());
        QTest::keyClicks(w->searchName(), QStringLiteral("Arr"));
        QCOMPARE(w->currentRow()->text(QStringLiteral("nome")), QStringLiteral("Arruela"));
    }

    void headingsSetTheOrder()
    {
        // By name the order is B2, A1, the reverse of the order by code, so the first row shows
        // which one applies.
        material(QStringLiteral("A1"), QStringLiteral("Zinco"));
        material(QStringLiteral("B2"), QStringLiteral("Arruela"));
        QVERIFY(open());
        // The signal is emitted directly instead of clicking the header, so only the window's
        // answer to it is tested, not the mouse handling.
        emit w->grid()->horizontalHeader()->sectionClicked(1);
        QCOMPARE(w->currentRow()->text(QStringLiteral("item")), QStringLiteral("B2"));
        click(w, "Posterior");
        QCOMPARE(w->currentRow()->text(QStringLiteral("item")), QStringLiteral("A1"));
        emit w->grid()->horizontalHeader()->sectionClicked(0);
        QCOMPARE(w->currentRow()->text(QStringLiteral("item")), QStringLiteral("A1"));
        // The window was on A1 before the heading was used, so that row alone proves little; only
        // the step to B2 shows that the order by code is back.
        click(w, "Posterior");
        QCOMPARE(w->currentRow()->text(QStringLiteral("item")), QStringLiteral("B2"));
    }

    void lookupListsShowAndClear()
    {
        (*env)->insert(QStringLiteral("geral.unidade"), {{"unid", "KG"}, {"nome", "Quilo"}, {"multip", dec(1)}});
        const qint64 id = material(QStringLiteral("A1"), QStringLiteral("Parafuso"));
        Row m = *(*env)->db().table(Material).byId(id);
        m.set(QStringLiteral("unid"), QStringLiteral("KG"));
        // No category with this code is inserted, so the list has no entry to select. The stored
        // code must still be visible, and the placeholder shows it with an empty name.
        m.set(QStringLiteral("cate"), QStringLiteral("ZZ"));
        QVERIFY((*env)->db().table(Material).update(m).ok());
        QVERIFY(open());
        w->pages()->setCurrentIndex(1);
        auto *unid = w->lookupList(QStringLiteral("unid"));
        auto *cate = w->lookupList(QStringLiteral("cate"));
        QCOMPARE(unid->currentText(), QStringLiteral("KG - Quilo"));
        QCOMPARE(cate->currentIndex(), -1);
        QCOMPARE(cate->placeholderText(), QStringLiteral("ZZ - "));
        // Entering a list starts the edit; Delete clears the code.
        unid->setFocus(Qt::TabFocusReason);
        QVERIFY(w->alterando());
        QTest::keyClick(unid, Qt::Key_Delete);
        // With the code cleared, only the separator of the placeholder text is left.
        QCOMPARE(unid->placeholderText(), QStringLiteral(" - "));
        click(w, "IncluirSalvar");
        // Read again from the table by id: the cleared code is stored as empty text, not merely
        // blanked in the window.
        QCOMPARE((*env)->db().table(Material).byId(id)->text(QStringLiteral("unid")), QString());
    }

    void lockHeldElsewhereRefusesTheEdit()
    {
        const qint64 id = material(QStringLiteral("A1"), QStringLiteral("Parafuso"));
        // The lock is on the row the window will show, taken by its id, so the edit started below
        // runs into it.
        auto other = lockElsewhere(*env, Material, id);
        QVERIFY(other);
        QVERIFY(open());
        w->pages()->setCurrentIndex(1);
        (*env)->messages().clear();
        click(w, "AlterarDesistir");
        // The refusal leaves the window browsing, so there is no half started edit to give up.
        QVERIFY(w->browsing());
        QCOMPARE((*env)->messages().lastText(), LockText);
        QCOMPARE((*env)->messages().shown.last().seconds, 10);
    }

    void openingNeedsTheRight()
    {
        // Assigning the new environment directly would build it before the old one is destroyed,
        // and for a moment there would be two.
        env.reset(); // one recorder at a time
        env = std::make_unique<Env>(false);
        QVERIFY(!create("pmateria"));
        // The refusal is told once and no window is returned.
        QCOMPARE((*env)->messages().shown.size(), 1);
        QVERIFY(!create("pfornece"));
        QVERIFY(!create("pcomissi"));
    }

    void decimalCommaWhileOpen()
    {
        const qint64 id = material(QStringLiteral("A1"), QStringLiteral("Parafuso"));
        Row m = *(*env)->db().table(Material).byId(id);
        // The literal has a point, which is what the parser takes; the comma belongs to the
        // display alone.
        m.setDecimal(QStringLiteral("ipi"), *fat::Decimal::parse(u"12.5"));
        QVERIFY((*env)->db().table(Material).update(m).ok());
        QVERIFY(open());
        // The box shows two decimals with a comma, so 12.5 appears as 12,50.
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("Tipi"))->text(), QStringLiteral("12,50"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("Ticms"))->text(), QString()); // zero shows blank
    }
};

FAT_WINDOW_TEST_MAIN(TstPmateria)
#include "tst_pmateria.moc"
