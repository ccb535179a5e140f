/*
 * Drives the item-list and configuration record windows with clicks and keystrokes over three
 * small tables made for the test. Two window classes supply the declarations: one has a main row
 * with a list of child rows, the other edits a single configuration row. The tests open a window,
 * press its buttons by name, and compare tooltips, messages and the rows left in the database.
 * Stored rows that a test needs go in before the window opens. A fresh environment with its tables
 * is built before each test, and the windows are deleted before the environment whose database
 * they use.
 */
#include "record_fixture.h"

#include "data/schema.h"
#include "data/tables/fields.h"
#include "ui/recordconfig.h"
#include "ui/recorditems.h"

#include <QLabel>
#include <QPointer>
#include <QTableView>

using namespace fattest;
using fat::data::Row;
using fat::ui::ConfigRecordWindow;
using fat::ui::ItemListRecordWindow;
using Answer = fat::ui::Messages::Answer;

namespace {

// The qualified names used for access. They must match the database and name pairs given to the
// schema in createFixtureTables.
const QString Mat = QStringLiteral("fatura.tstmat");
const QString Forn = QStringLiteral("fatura.tstforn");
const QString Conf = QStringLiteral("fatura.tstconf");

// Must run before a window is constructed, because the window constructors look up their fields in
// the table definitions.
void createFixtureTables(fat::data::Database &db)
{
    using namespace fat::data::fields;
    fat::data::Schema schema(db);
    fat::data::TableDef mat;
    mat.database = fat::data::DbFatura;
    mat.name = QStringLiteral("tstmat");
    // The width of an amount counts the decimal separator: 6 with 2 decimals leaves three whole
    // digits, so 999,99 is the most preco holds. The refusal tests expect exactly that limit.
    mat.fields = {text(QStringLiteral("item"), 15), text(QStringLiteral("nome"), 30), number(QStringLiteral("preco"), 6, 2)};
    mat.key = {QStringLiteral("item")};
    schema.createTable(mat);
    fat::data::TableDef forn;
    forn.database = fat::data::DbFatura;
    forn.name = QStringLiteral("tstforn");
    forn.fields = {text(QStringLiteral("item"), 15), number(QStringLiteral("forn"), 6), text(QStringLiteral("ref"), 15)};
    // A supplier may appear under many items but only once under the same item.
    forn.key = {QStringLiteral("item"), QStringLiteral("forn")};
    schema.createTable(forn);
    fat::data::TableDef conf;
    conf.database = fat::data::DbFatura;
    conf.name = QStringLiteral("tstconf");
    conf.fields = {text(QStringLiteral("titulo"), 20)};
    conf.key = {QStringLiteral("titulo")};
    conf.uniqueKey = false;
    schema.createTable(conf);
}

// A material-like member: suppliers of an item, with the supplier's short name looked up.
class MaterialWindow : public ItemListRecordWindow
{
public:
    // Adds a price box to the edit page that the base class has built. The label and the box are
    // children of that page, so Qt deletes them with it. Installing the window as event filter
    // passes the box's events through the inherited eventFilter, as this class has none of its
    // own.
    MaterialWindow() : ItemListRecordWindow(mainSpec(), listSpec())
    {
        auto *label = new QLabel(QStringLiteral("Preço"), editPage());
        price = new QLineEdit(editPage());
        price->setObjectName(QStringLiteral("Tpreco"));
        label->setBuddy(price);
        form().bindAmount(*tableDef().field(QStringLiteral("preco")), price);
        addEditRow(label, price);
        price->installEventFilter(this);
    }
    QLineEdit *price = nullptr;

    // Static because it is called to build the argument of the base constructor, when no member of
    // this object exists yet. The same holds for listSpec.
    static fat::ui::RecordDeclaration mainSpec()
    {
        fat::ui::RecordDeclaration s;
        s.window = QStringLiteral("tstmat");
        s.table = Mat;
        s.key = {QStringLiteral("item"), QStringLiteral("Código")};
        s.name = {QStringLiteral("nome"), QStringLiteral("Nome")};
        s.singular = QStringLiteral("Material");
        s.gender = fat::ui::Gender::Masculine;
        s.plural = QStringLiteral("Materiais");
        s.duplicateText = QStringLiteral("Material %1 já cadastrado.");
        // The placeholder here receives the name in capitals, not the code: item M1 named "Mat M1"
        // is reported as "Material MAT M1".
        s.deleteRefusedText = QStringLiteral("Material %1 não pode ser excluido.");
        return s;
    }
    static fat::ui::ItemListDeclaration listSpec()
    {
        fat::ui::ItemListDeclaration l;
        l.table = Forn;
        // Child rows belong to the main row whose item equals their own; the two field lists are
        // paired by position.
        l.linkFields = {QStringLiteral("item")};
        l.mainFields = {QStringLiteral("item")};
        // The order counts, since typeRow writes to columns 0 and 2. The middle column, fanta, is
        // not a field of the child table: lookupDisplay fills it in, and it is the one column
        // flagged false.
        l.columns = {{QStringLiteral("forn"), QStringLiteral("Fornecedor"), {}, true},
                     {QStringLiteral("fanta"), QStringLiteral("Nome"), {}, false},
                     {QStringLiteral("ref"), QStringLiteral("Referência"), {}, true}};
        l.codeField = QStringLiteral("forn");
        l.nameField = QStringLiteral("fanta");
        // Leaves blank rows after the stored ones, which the tests rely on when they type into row
        // 2 of a list with a single stored supplier.
        l.rows = 15;
        l.tipNoun = QStringLiteral("fornecedor");
        l.questionNoun = QStringLiteral("Fornecedor");
        return l;
    }

    // Runs when the list is saved. Returning false stops the save, so the list stays in edit with
    // what was typed; an empty result from firstDuplicateCode means that no code repeats.
    bool presalva_item() override
    {
        const QString dup = firstDuplicateCode();
        if (dup.isEmpty())
            return true;
        fat::ui::messages().message(this, QStringLiteral("Atenção ..."),
                                    QStringLiteral("Código de fornecedor %1 já cadastrado.").arg(dup),
                                    fat::ui::Messages::Icon::Critical);
        return false;
    }

protected:
    // Derives the display name from the supplier code, so code 30 shows "Forn 30". A blank row has
    // code zero and gets an empty name instead of "Forn 0".
    void lookupDisplay(Row &r) override
    {
        const fat::Decimal f = r.decimal(QStringLiteral("forn"));
        r.set(QStringLiteral("fanta"), f.isZero() ? QString() : QStringLiteral("Forn ") + f.toString());
    }
};

class ConfigWindow : public ConfigRecordWindow
{
public:
    ConfigWindow() : ConfigRecordWindow(QStringLiteral("tstconf"), Conf)
    {
        box = new QLineEdit(body());
        box->setObjectName(QStringLiteral("Ttitulo"));
        form().bindText(*tableDef().field(QStringLiteral("titulo")), box);
    }
    QLineEdit *box;

protected:
    // The control that gets the focus when the alter button starts an edit, as
    // configurationTooltips checks.
    QWidget *firstControl() const override { return box; }
};

} // namespace

// The item-list and configuration variants, on fixture members.
class TestRecordVariants : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> env;
    // A QPointer turns null when its window is deleted, and deleting null does nothing, so cleanup
    // can delete both windows whichever one the test opened.
    QPointer<MaterialWindow> w;
    QPointer<ConfigWindow> c;

    // Stores an item named "Mat " plus its code and one child row per supplier, in the order
    // given. Supplier 30 of M1 gets the reference R30.
    void material(const QString &item, const QList<int> &suppliers)
    {
        env->insert(Mat, {{QStringLiteral("item"), item}, {QStringLiteral("nome"), QStringLiteral("Mat ") + item}});
        for (int f : suppliers)
            env->insert(Forn, {{QStringLiteral("item"), item},
                               {QStringLiteral("forn"), QVariant::fromValue(fat::Decimal(f))},
                               {QStringLiteral("ref"), QStringLiteral("R%1").arg(f)}});
    }
    // Lists the child rows of all items as item:supplier:reference, for example "M1:30:R30".
    // Ordering by id shows the order in which the rows were written, so a rewritten list shows up
    // after rows left alone.
    QStringList children()
    {
        QStringList out;
        for (const Row &r : env->db().table(Forn).rows(fat::data::Filter().orderBy({QStringLiteral("id")})))
            out << r.text(QStringLiteral("item")) + u':' + r.decimal(QStringLiteral("forn")).toString()
                       + u':' + r.text(QStringLiteral("ref"));
        return out;
    }
    // Types a supplier and its reference through the model's setData, which returns false when it
    // refuses a value. Supplier 0 stands for an emptied code cell, not for the digit 0.
    void typeRow(int row, int supplier, const QString &ref)
    {
        auto *m = w->workList();
        QVERIFY(m->setData(m->index(row, 0), supplier ? QString::number(supplier) : QString()));
        QVERIFY(m->setData(m->index(row, 2), ref));
    }
    void openMaterial()
    {
        w = new MaterialWindow;
        QVERIFY(showActive(w));
        // Moves to the second page, where the list grids and their buttons are tested; a grid on a
        // hidden page would not count as visible.
        w->pages()->setCurrentIndex(1);
    }
    void openConfig()
    {
        c = new ConfigWindow;
        QVERIFY(showActive(c));
    }

private slots:
    void init()
    {
        env = std::make_unique<WindowTestEnv>();
        createFixtureTables(env->db());
    }
    void cleanup()
    {
        delete w;
        delete c;
        env.reset();
    }

    // The same two list buttons change their meaning with the state: alter and delete while
    // browsing, save and undo while the list is edited, and disabled while the main row is altered
    // or included.
    void listButtonsFollowTheStates()
    {
        material(QStringLiteral("M1"), {1});
        openMaterial();
        QCOMPARE(tip(w, "Altera_Item"), QStringLiteral("Altera fornecedor"));
        QCOMPARE(picture(w, "Altera_Item"), QStringLiteral("newview.bmp"));
        QCOMPARE(tip(w, "Deleta_item"), QStringLiteral("Exclui fornecedor"));
        QCOMPARE(picture(w, "Deleta_item"), QStringLiteral("remover.bmp"));
        QVERIFY(w->storedGrid()->isVisible());
        QVERIFY(!w->workGrid()->isVisible());

        click(w, "Altera_Item");
        QVERIFY(w->editingList());
        QVERIFY(w->workGrid()->isVisible());
        QCOMPARE(tip(w, "Altera_Item"), QStringLiteral("Grava a alteração"));
        QCOMPARE(picture(w, "Deleta_item"), QStringLiteral("wzundo.bmp"));
        QCOMPARE(tip(w, "Deleta_item"), QStringLiteral("Desiste da Alteração"));
        // While the list is in edit the main row must not change, so moving to another record and
        // starting an inclusion are both blocked.
        QVERIFY(!enabled(w, "Final"));
        QVERIFY(!enabled(w, "Posterior"));
        QVERIFY(!enabled(w, "IncluirSalvar"));
        QVERIFY(w->hasUnsavedWork());
        click(w, "Deleta_item");

        // Altering the main row keeps the stored list in view but locks its buttons, which then
        // show the pictures prefixed with D.
        click(w, "AlterarDesistir");
        QVERIFY(!enabled(w, "Altera_Item"));
        QCOMPARE(picture(w, "Altera_Item"), QStringLiteral("Dnewview.bmp"));
        QCOMPARE(picture(w, "Deleta_item"), QStringLiteral("Dremover.bmp"));
        QVERIFY(w->storedGrid()->isVisible());
        click(w, "AlterarDesistir");
        // For a new record the work grid opens at once, because its list is typed and saved
        // together with the main row.
        click(w, "IncluirSalvar");
        QVERIFY(!enabled(w, "Altera_Item"));
        QVERIFY(w->workGrid()->isVisible());
    }

    // Emptying a supplier code removes that row on save, and the rows around it keep their order.
    void clearingTheSecondOfThreeKeepsTheOrder()
    {
        material(QStringLiteral("M1"), {30, 10, 20});
        material(QStringLiteral("M2"), {5});
        openMaterial();
        click(w, "Altera_Item");
        QCOMPARE(w->workList()->row(0).value(QStringLiteral("fanta")).toString(), QStringLiteral("Forn 30"));
        typeRow(1, 0, QString());
        click(w, "Altera_Item");
        QVERIFY(!w->editingList());
        QVERIFY(env->messages().shown.isEmpty());
        // The suppliers were stored as 30, 10, 20, then M2's 5. M1's remaining rows now come after
        // M2's, so the save rewrote them with new ids, still as 30 then 20 and not sorted by code.
        QCOMPARE(children(), (QStringList{QStringLiteral("M2:5:R5"), QStringLiteral("M1:30:R30"), QStringLiteral("M1:20:R20")}));
        QCOMPARE(w->storedList()->rows().size(), 2);
    }

    // Covers both kinds of typing, over a stored row and into a blank one. Neither may reach the
    // table.
    void undoingTheListWritesNothing()
    {
        material(QStringLiteral("M1"), {1, 2});
        openMaterial();
        click(w, "Altera_Item");
        typeRow(0, 9, QStringLiteral("X"));
        typeRow(2, 3, QStringLiteral("Y"));
        click(w, "Deleta_item");
        QVERIFY(!w->editingList());
        QCOMPARE(children(), (QStringList{QStringLiteral("M1:1:R1"), QStringLiteral("M1:2:R2")}));
        QCOMPARE(env->rows(Mat).first().text(QStringLiteral("nome")), QStringLiteral("Mat M1"));
        // Opening the list again loads it from the table: row 0 is back to supplier 1 and row 2 is
        // blank.
        click(w, "Altera_Item");
        QCOMPARE(w->workList()->row(0).decimal(QStringLiteral("forn")), fat::Decimal(1));
        QVERIFY(w->workList()->row(2).decimal(QStringLiteral("forn")).isZero());
    }

    // Both copies of supplier 4 are newly typed, so the check has to compare the work rows with
    // each other and not just with the table.
    void duplicateSupplierIsRefused()
    {
        material(QStringLiteral("M1"), {1});
        openMaterial();
        click(w, "Altera_Item");
        typeRow(1, 4, QStringLiteral("A"));
        typeRow(2, 4, QStringLiteral("B"));
        click(w, "Altera_Item");
        QCOMPARE(env->messages().texts(), QStringList{QStringLiteral("Código de fornecedor 4 já cadastrado.")});
        QVERIFY(w->editingList());
        QCOMPARE(w->workList()->row(2).text(QStringLiteral("ref")), QStringLiteral("B"));
        QCOMPARE(children(), QStringList{QStringLiteral("M1:1:R1")});
    }

    void inclusionWritesItsListInTheSameTransaction_data()
    {
        // An empty value sets no rule, so that case is the plain save.
        QTest::addColumn<QString>("refused"); // which table's insert rule refuses
        QTest::newRow("saved") << QString();
        QTest::newRow("main refused") << Mat;
        QTest::newRow("child refused") << Forn;
    }
    void inclusionWritesItsListInTheSameTransaction()
    {
        QFETCH(QString, refused);
        if (!refused.isEmpty())
            env->db().setInsertRule(refused, [](fat::data::Database &, const Row &, const Row *) {
                // A non-empty text returned by the rule refuses the insert. The user sees the
                // window's general message instead of this text.
                return QStringLiteral("recusado");
            });
        openMaterial();
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("NOVO"));
        typeInto(w->nameBox(), QStringLiteral("Novo material"));
        typeRow(0, 7, QStringLiteral("R7"));
        // Row 1 stays blank on purpose: the save skips it and writes suppliers 7 and 8 only.
        typeRow(2, 8, QStringLiteral("R8"));
        click(w, "IncluirSalvar");
        // The window returns to browsing even when the insert was refused, unlike a refused
        // configuration save, which stays in edit.
        QVERIFY(w->browsing());
        QVERIFY(w->storedGrid()->isVisible());
        if (refused.isEmpty()) {
            QCOMPARE(children(), (QStringList{QStringLiteral("NOVO:7:R7"), QStringLiteral("NOVO:8:R8")}));
            QCOMPARE(env->rows(Mat).size(), 1);
        } else {
            QCOMPARE(env->messages().texts(), QStringList{QStringLiteral("Este registro não pode ser incluido.")});
            // When the child table refuses, the main row must vanish too, which holds only if both
            // are written in one transaction.
            QVERIFY(children().isEmpty());
            QVERIFY(env->rows(Mat).isEmpty());
        }
    }

    void deletingTheMainRowDeletesItsList_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("deleted") << false;
        QTest::newRow("refused") << true;
    }
    // M2 and its supplier are there to show that the deletion is limited to the child rows of the
    // deleted item.
    void deletingTheMainRowDeletesItsList()
    {
        QFETCH(bool, refused);
        material(QStringLiteral("M1"), {1, 2});
        material(QStringLiteral("M2"), {3});
        if (refused)
            env->db().setDeleteCheck(Mat, [](fat::data::Database &, const Row &) { return QStringLiteral("em nota"); });
        openMaterial();
        click(w, "Excluir");
        if (refused) {
            QCOMPARE(env->messages().lastText(), QStringLiteral("Material MAT M1 não pode ser excluido."));
            // A refused deletion must leave the list whole: two rows of M1 and one of M2 make
            // three.
            QCOMPARE(children().size(), 3);
            QCOMPARE(env->rows(Mat).size(), 2);
        } else {
            QCOMPARE(children(), QStringList{QStringLiteral("M2:3:R3")});
            QCOMPARE(env->rows(Mat).size(), 1);
        }
    }

    void oneStoredChildRowIsDeletedOnYes()
    {
        material(QStringLiteral("M1"), {1, 2});
        openMaterial();
        // The delete button acts on the current row of the stored grid, so row 1, supplier 2, is
        // selected first.
        w->storedGrid()->setCurrentIndex(w->storedList()->index(1, 0));
        click(w, "Deleta_item");
        QCOMPARE(env->messages().shown.first().text, QStringLiteral("Confirma exclusão - Fornecedor: 2 - Forn 2"));
        // With No as the default, a question dismissed by pressing Enter deletes nothing.
        QCOMPARE(env->messages().shown.first().defaultAnswer, Answer::No);
        QCOMPARE(children(), QStringList{QStringLiteral("M1:1:R1")});
    }

    // Only the main key is edited here and the list is never opened, yet the child rows must take
    // the new item code or they would be left without a main row.
    void aChangedMainKeyTakesItsList()
    {
        material(QStringLiteral("M1"), {1});
        openMaterial();
        click(w, "AlterarDesistir");
        typeInto(w->keyBox(), QStringLiteral("M9"));
        click(w, "IncluirSalvar");
        QCOMPARE(children(), QStringList{QStringLiteral("M9:1:R1")});
    }

    void configurationTooltips_data()
    {
        QTest::addColumn<bool>("fromControl");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("undo");
        QTest::newRow("button") << false << QStringLiteral("Grava a alteração") << QStringLiteral("Desiste da Alteração");
        // The wording depends on how the edit began. The blank at the end of the last text is part
        // of what is compared.
        QTest::newRow("control") << true << QStringLiteral("Grava Alteração") << QStringLiteral("Desiste da Alteração ");
    }
    void configurationTooltips()
    {
        QFETCH(bool, fromControl);
        QFETCH(QString, save);
        QFETCH(QString, undo);
        env->insert(Conf, {{QStringLiteral("titulo"), QStringLiteral("Antes")}});
        openConfig();
        QCOMPARE(tip(c, "AlterarSalvar"), QStringLiteral("Altera"));
        QCOMPARE(picture(c, "AlterarSalvar"), QStringLiteral("wzedit.bmp"));
        QVERIFY(!enabled(c, "Desistir"));
        QVERIFY(tip(c, "Desistir").isEmpty());
        if (fromControl) {
            c->box->setFocus();
            // Typing into the box starts the edit by itself, without the alter button.
            QTest::keyClicks(c->box, QStringLiteral("X"));
        } else {
            click(c, "AlterarSalvar");
            QVERIFY(c->box->hasFocus());
        }
        QVERIFY(c->alterando());
        QCOMPARE(tip(c, "AlterarSalvar"), save);
        QCOMPARE(picture(c, "AlterarSalvar"), QStringLiteral("wzsave.bmp"));
        QCOMPARE(tip(c, "Desistir"), undo);
        QVERIFY(!enabled(c, "Final"));
        click(c, "Desistir");
        QVERIFY(!c->alterando());
        // Undo puts the stored text back in the box, so the X typed in the control case is
        // dropped.
        QCOMPARE(c->box->text(), QStringLiteral("Antes"));
        QCOMPARE(env->rows(Conf).first().text(QStringLiteral("titulo")), QStringLiteral("Antes"));
    }

    void valuesThatDoNotFitTheirFieldAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: stored
        QTest::newRow("beyond any number") << "99999999999999999999999" << "Preço - valor não cabe no campo (máximo 999,99).";
        // Input follows Brazilian format, where the point groups thousands: this is one thousand,
        // not 1,000 with three decimals.
        QTest::newRow("beyond the field") << "1.000" << "Preço - valor não cabe no campo (máximo 999,99).";
        // The sign takes up one of the six places. "-100.00" needs seven, so it is refused
        // although 100 itself would fit.
        QTest::newRow("negative beyond the field") << "-100" << "Preço - valor não cabe no campo (máximo 999,99).";
        QTest::newRow("not an amount") << "12a" << "Preço - valor inválido.";
        QTest::newRow("the most it holds") << "999,99" << "";
    }
    void valuesThatDoNotFitTheirFieldAreRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        openMaterial();
        click(w, "IncluirSalvar");
        typeInto(w->keyBox(), QStringLiteral("M1"));
        typeInto(w->nameBox(), QStringLiteral("Nome"));
        typeInto(w->price, typed);
        // Tab takes the focus away from the box, which is what sets off the check on leaving it.
        QTest::keyClick(w->price, Qt::Key_Tab);
        if (message.isEmpty()) {
            QVERIFY(env->messages().shown.isEmpty());
            click(w, "IncluirSalvar");
            QVERIFY(w->browsing());
            QCOMPARE(env->rows(Mat).first().decimal(QStringLiteral("preco")), *fat::Decimal::parseBr(typed));
            return;
        }
        // Leaving the box: the field's message, the box as it was, the focus kept.
        QCOMPARE(env->messages().texts(), QStringList{message});
        QCOMPARE(env->messages().shown.first().title, QStringLiteral("Atenção !!!"));
        // The refused text is dropped and the box shows the zero of the new record again.
        QCOMPARE(w->price->text(), QStringLiteral("0,00"));
        // Polled because the focus may come back only once the event loop has run.
        QTRY_VERIFY(w->price->hasFocus());
        QVERIFY(w->incluindo());
        // The save refuses it too, and keeps the inclusion.
        env->messages().clear();
        // setText skips the check made on leaving the box, so the save has to catch the value by
        // itself.
        w->price->setText(typed);
        click(w, "IncluirSalvar");
        QCOMPARE(env->messages().texts(), QStringList{message});
        QVERIFY(w->incluindo());
        QVERIFY(env->rows(Mat).isEmpty());
    }

    void gridCellsRefuseWhatTheFieldCannotHold_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("beyond any number") << "99999999999999999999999" << "Fornecedor - valor não cabe no campo (máximo 999999).";
        // The supplier field is six digits wide with no decimals, so 999999 is the limit and this
        // seven-digit number is just past it.
        QTest::newRow("beyond the field") << "1234567" << "Fornecedor - valor não cabe no campo (máximo 999999).";
        QTest::newRow("not a number") << "7x" << "Fornecedor - valor inválido.";
    }
    void gridCellsRefuseWhatTheFieldCannotHold()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        material(QStringLiteral("M1"), {5});
        openMaterial();
        click(w, "Altera_Item");
        QVERIFY(w->editingList());
        // Typed into the cell as the user does: the editor opens on the first key, Enter commits.
        QTableView *grid = w->workGrid();
        grid->setCurrentIndex(w->workList()->index(0, 0));
        QTest::keyClicks(grid, typed.left(1));
        // The first key opens the cell editor, which takes the focus. The remaining characters
        // must go to that editor, not to the grid.
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid);
        QTest::keyClicks(editor, typed.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(env->messages().texts(), QStringList{message});
        QCOMPARE(env->messages().shown.first().title, QStringLiteral("Atenção !!!"));
        QCOMPARE(w->workList()->row(0).decimal(QStringLiteral("forn")), fat::Decimal(5));
        // The model refuses the same text when it is set directly, so the rule does not depend on
        // the cell editor.
        QVERIFY(!w->workList()->setData(w->workList()->index(0, 0), typed));
        // Saving after the refusal must write the old value back: supplier 5 with its reference
        // R5.
        click(w, "Altera_Item");
        QCOMPARE(children(), QStringList{QStringLiteral("M1:5:R5")});
    }

    void configurationSaveAndRefusal()
    {
        env->insert(Conf, {{QStringLiteral("titulo"), QStringLiteral("Antes")}});
        openConfig();
        click(c, "AlterarSalvar");
        typeInto(c->box, QStringLiteral("Depois"));
        click(c, "AlterarSalvar");
        QVERIFY(!c->alterando());
        QVERIFY(env->messages().shown.isEmpty());
        QCOMPARE(env->rows(Conf).first().text(QStringLiteral("titulo")), QStringLiteral("Depois"));

        // Set only after the first save has gone through, so the same steps are seen once accepted
        // and once refused.
        env->db().setUpdateRule(Conf, [](fat::data::Database &, const Row &, const Row *) { return QStringLiteral("não"); });
        click(c, "AlterarSalvar");
        typeInto(c->box, QStringLiteral("Recusado"));
        click(c, "AlterarSalvar");
        QCOMPARE(env->messages().texts(), QStringList{QStringLiteral("Este registro não pode ser alterado.")});
        // A refused update keeps the edit open with the typed text, so the user can correct it or
        // give up, while the table still holds the last accepted value.
        QVERIFY(c->alterando());
        QCOMPARE(c->box->text(), QStringLiteral("Recusado"));
        QCOMPARE(env->rows(Conf).first().text(QStringLiteral("titulo")), QStringLiteral("Depois"));
    }
};

FAT_WINDOW_TEST_MAIN(TestRecordVariants)
#include "tst_recordvariants.moc"
