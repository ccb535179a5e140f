#pragma once

#include "ui/gridmodel.h"
#include "ui/recordbase.h"

#include <QList>
#include <optional>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace fat::ui {

class ScrollPage;
class PagedRowModel;

// A text box of the edit page declared by a member: its field and label; the box is named
// T<field> and its label L<field> unless the member names them otherwise.
struct RecordBox
{
    RecordBox() = default;
    RecordBox(const QString &fieldName, const QString &labelText, const QString &displayMask = {},
              bool upper = false)
        : field(fieldName), box(u'T' + fieldName), labelName(u'L' + fieldName), label(labelText),
          mask(displayMask), upperCase(upper)
    {
    }

    QString field;     // "cate"
    QString box;       // "Tcate"
    QString labelName; // "Lcate"
    QString label;     // "Categoria"
    QString mask;      // display mask whose literals are not stored ("XX.XX.XX.XX")
    bool upperCase = false;
    // A numeric key of up to `digits` digits, held as a Decimal and compared as a number;
    // 0 counts as blank. `numberText` shows it in the list and in the protocol's texts
    // ("  7"); the plain number when none.
    int digits = 0;
    std::function<QString(qint64)> numberText;
    // The typed key counts as blank when this says so (an all-zero code), besides empty.
    std::function<bool(const QString &)> blankWhen;
};

// What a record window declares: its table and key, nouns, labels, texts and settings.
// Texts with %1 take the value the protocol names (typed key, name or code).
struct RecordDeclaration
{
    // The delete-refused text's value: the name in capitals, the key trimmed, the key trimmed
    // in capitals, or the key as shown ("  7").
    enum class RefusedArg { NameUpper, Code, CodeUpper, CodeAsShown };
    // Enter: entering a box of a browsed row, by mouse or keyboard, starts the edit.
    enum class EditStart { Click, Keystroke, Enter };
    // What the delete question names after the noun.
    enum class DeleteQuestion { KeyAndName, KeyOnly, NounOnly };

    QString window; // "pcategor"
    QString table;  // "geral.categori"
    RecordBox key;
    RecordBox name;
    QString singular;        // "Categoria": tooltips, duplicate message
    Gender gender = Gender::Feminine; // articles of the tooltips
    QString plural;          // list-page caption and end-of-table notices
    QString startPlural;     // the plural of "Início - <plural>" when it is written otherwise
    QString keyHeader;       // heading of the key column; the plural when empty
    QString deleteNoun;      // noun of the delete question; the singular when empty
    Gender keyEnding = Gender::Feminine; // "já cadastrada." / "não informada." of the key box
    QString duplicateText;   // "Categoria %1 já cadastrada."
    bool duplicateTrimmed = true; // the save's duplicate test and message trim the key
    QString deleteRefusedText; // "Categoria %1 não pode ser excluida."
    RefusedArg deleteRefusedArg = RefusedArg::NameUpper;
    QChar networkLetter = u'R'; // null: never locks
    QString companyField;    // rows of the selected company only; empty for common tables
    EditStart editStart = EditStart::Click;
    bool openOnEditPageWhenEmpty = false;
    bool focusGridAfterMove = true;
    Gender saveKeyEnding = Gender::Masculine; // "não informado." of presalva's key test
    // The commit refused for a duplicate key; the protocol's text with the name's label when empty.
    QString duplicateRefusedText;
    DeleteQuestion deleteQuestion = DeleteQuestion::KeyAndName;
    bool deleteQuestionKeyTrimmed = true; // false: the key as shown ("  7")
    QString deleteQuestionField; // the field the question names after the key; the name when empty
    QString nameCheckTitle = QStringLiteral("Atenção !!!"); // the name box's message
    bool lockOnFocus = true;  // bloqueio when a box gets the focus
    bool boxChecks = true;    // the protocol's tests of the key and name boxes when left (false: checkBox)
    bool editButtonsOnEditPage = false; // OitoBotoes on the edit page instead of below the pages
    bool standardWidth = true; // 800 wide on opening; false: the width its content asks
    QList<GridColumn> listColumns; // the list's columns; the key and "Nome" when empty
    // The key box's texts when left with a key held by another row, or with none; the
    // protocol's "<label> - já cadastrado." / "<label> - não informado." when empty.
    QString keyTakenText;
    QString keyMissingText;
};

// The record-window protocol: a list page and the edit page "Atualização", the command
// groups OitoBotoes (IncluirSalvar, AlterarDesistir, Excluir) and Botoes2 (Anterior,
// Posterior, Primeiro, Ultimo, Final), the states and the checks of the key and the name.
// A member passes its RecordDeclaration, adds any further fields in its constructor, and
// overrides only the points below marked "member".
class TelaCadastro : public RecordWindowBase
{
    Q_OBJECT
public:
    explicit TelaCadastro(RecordDeclaration declared, QWidget *parent = nullptr);
    ~TelaCadastro() override;

    const RecordDeclaration &declared() const { return declared_; }
    // Untitled, the window is known by its list page's caption.
    QString caption() const override { return windowTitle().isEmpty() ? declared_.plural : windowTitle(); }

    // Reads the table and shows the first page; run by the first show when not called before.
    void open();

    bool incluindo() const { return incluindo_; }
    bool alterando() const { return alterando_; }
    bool tudo_ok() const { return tudo_ok_; }
    qint64 reg_atual() const { return reg_atual_; }
    bool browsing() const { return !incluindo_ && !alterando_; }
    bool hasUnsavedWork() const override { return !browsing() || heldByVariant(); }

    // The current row (none on an empty table or while including).
    std::optional<data::Row> currentRow() const;
    int currentIndex() const { return current_; }
    // The listed rows, counted; they are read only as the list shows them.
    int rowCount() const;
    PagedRowModel *listModel() const { return model_; }

    QTabWidget *pages() const { return pages_; }
    QWidget *listPage() const { return listPage_; }
    QWidget *editPage() const { return editPage_; }
    QTableView *grid() const { return grid_; }
    QLineEdit *keyBox() const { return keyBox_; }
    QLineEdit *nameBox() const { return nameBox_; }

    // The protocol's methods.
    void troca_figura();
    void posiciona_cursor();
    // Runs the protocol's tests, then checksAtSave; tudo_ok keeps the result of the save's
    // presalva, overridden or not.
    virtual bool presalva();
    void erro_update(const data::WriteResult &result);
    bool bloqueio();

    // OitoBotoes by number (1 include/save, 2 edit/undo, 3 delete) and the Botoes2 buttons.
    void oitoBotoes(int number);
    void anterior();
    void posterior();
    void primeiro();
    void ultimo();
    void final();

protected:
    // Member: a further box of the edit page, placed below the name (label, box).
    QLineEdit *addTextBox(const RecordBox &box);
    // Member: a control of the edit page on a row of its own below the others, with its
    // label (none: the control alone); returns the row.
    int addEditRow(QWidget *label, QWidget *control);
    QGridLayout *editLayout() const { return editLayout_; }

    // Member: defaults of a new row (the blank row of the table is filled before).
    virtual void novoRegistro(data::Row &row);
    // Member: lookup fields shown from the current row, after every move and action.
    virtual void atualiza_campos() {}
    // Member: further checks when a box is left while including or editing; false keeps
    // the focus in the box (the message is the member's).
    virtual bool checkBox(const FieldBinding &binding);
    // Member: checks of the key box after the protocol's, when the box is left and before an
    // OitoBotoes action, while including or editing; false keeps the focus in the box.
    virtual bool checkKey() { return true; }
    // Member: further checks of presalva, after the protocol's; each failing one shows its
    // message; false refuses the save.
    virtual bool checksAtSave() { return true; }
    // Member: the duplicate test of presalva (the reference searches the trimmed key; a
    // numeric key is searched as a number).
    virtual bool duplicateAtSave(const QString &typedKey);
    // Member: inside the save's transaction, under the lock of the typed code, whether another
    // row holds that code now (another station's commit since presalva). The default looks
    // again as duplicateAtSave does when the table's key is not kept unique by the database.
    virtual bool keyTakenAtCommit();
    // Member: a test of the browsed row before a delete locks it or asks (it shows its own
    // message); false keeps the row.
    virtual bool deleteAllowed(const data::Row &) { return true; }
    // Member: what else the state sets after troca_figura (extra buttons and boxes).
    virtual void stateChanged() {}

    // Variants: writes joined to the save or the delete of the main row, in its transaction.
    enum class SaveKind { Insert, Update };
    virtual data::WriteResult writeRelated(const data::Row &saved, const data::Row *old, SaveKind kind);
    virtual data::WriteResult deleteRelated(const data::Row &row);
    // Variants: run when an inclusion starts, and after every save or undo has ended.
    virtual void inclusionStarted() {}
    virtual void actionEnded() {}
    // Member: after every save, committed or refused, once the window is browsing again.
    virtual void saveEnded() {}
    // Variants: after the current row (or the row being included) has been shown.
    virtual void rowShown() {}
    // Variants: whether the moves, close and list page are held (a list edit in progress).
    virtual bool heldByVariant() const { return false; }

    // Re-reads the rows in the list's order and makes the row of `id` current when it is there.
    void reload(qint64 keepId = 0);
    // Member: the list's order (these fields, ties by id; empty: the key), then its first row.
    void setListOrder(const QStringList &fields);
    // The company filter in the list's order: what the list shows and the moves follow.
    data::Filter listFilter() const;
    // Member: conditions on the listed rows besides the company (a status filter), then the
    // first row; the key checks and showFirst do not follow them.
    void setListConditions(const QList<data::Filter::Condition> &conditions);
    const QStringList &listOrder() const { return listOrder_; }
    // The listed row at `index` of the key order; none outside the list or on a failed read.
    std::optional<data::Row> rowAt(int index) const;
    // Every listed row, read now (the quick searches of small tables).
    QList<data::Row> listedRows() const;
    // Makes the listed row of `id` current and shows it; false when it is not listed.
    bool setCurrentRow(qint64 id);
    // A quick search as a key query: the first listed row that `search` finds, in its order,
    // becomes current; false when there is none.
    bool showFirst(const data::Filter &search);
    // The refresh timer's re-read: the current row shown again with its stored values; when
    // another station deleted it, the notice and the first row.
    void refreshRows();
    // The message of a failed read of the rows.
    QString readFailureText(const QString &detail) const;
    void setCurrent(int index);
    void showCurrent();
    // The typed key as the protocol's texts show it; empty when blank.
    QString typedKey() const;
    // The key box's value as the key field stores it.
    QVariant typedKeyValue() const;
    QString typedName() const;
    bool numericKey() const { return declared_.key.digits > 0; }
    qint64 typedNumber() const;
    // A stored or typed key value as the protocol's texts show it (empty for a blank number).
    QString keyText(const QVariant &value) const;
    QString keyText(qint64 number) const;
    QString keyMessage(const QString &label, bool duplicate, Gender ending) const;
    data::Filter companyFilter() const;
    // The table (unqualified) whose rows keep `row` from being deleted; empty when none does.
    QString holderOf(const data::Row &row) const;
    bool runPendingCheck();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    RecordDeclaration declared_;
    int current_ = -1;
    data::Row buffer_;

private:
    void buildWidgets();
    void orderEditTabs();
    void startInclusion();
    void startEdit();
    // An edit started from a box (a click, the first keystroke), the row locked first.
    bool editFromBox();
    void save();
    void undo();
    void remove();
    // The current row, locked in network mode; none when there is none or the lock failed.
    // Locked, the row is shown as stored now in every box but `keep`.
    std::optional<data::Row> lockedCurrentRow(const QWidget *keep = nullptr);
    // The end of a save or an undo: browsing again, the row shown, the locks released.
    void endAction();
    void moveTo(int index);
    void afterMove();
    bool checkKeyBox();
    bool checkNameBox();
    bool checkLeaving(QWidget *box);
    void backToRegAtual(const QString &title);
    data::WriteResult commitBuffer(const data::Row *old);
    // Network mode, the row just locked while browsing: shows it as stored now in every box
    // but `keep` (the one being typed into), when another station changed it.
    void rereadLocked(const QWidget *keep);
    void setFieldsEditable(bool editable);

    QTabWidget *pages_ = nullptr;
    QWidget *listPage_ = nullptr;
    QWidget *editPage_ = nullptr; // the boxes, inside editScroll_ on the tab editTab_
    QWidget *editTab_ = nullptr;
    QGridLayout *editLayout_ = nullptr;
    ScrollPage *editScroll_ = nullptr;
    QTableView *grid_ = nullptr;
    PagedRowModel *model_ = nullptr;
    mutable std::optional<data::Row> held_; // the current row, read once per position
    mutable int heldIndex_ = -1;
    QLineEdit *keyBox_ = nullptr;
    QLineEdit *nameBox_ = nullptr;
    QButtonGroup *oito_ = nullptr;
    QWidget *pendingCheck_ = nullptr;
    bool incluindo_ = false;
    bool alterando_ = false;
    bool tudo_ok_ = false;
    qint64 reg_atual_ = 0;
    bool opened_ = false;
    bool checking_ = false;
    QStringList listOrder_;
    QList<data::Filter::Condition> listConditions_;
    bool refreshing_ = false;
    RecordForm::Shown shown_; // what the boxes read when the current row was last shown
};

} // namespace fat::ui
