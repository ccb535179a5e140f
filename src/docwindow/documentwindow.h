#pragma once

// The document-window framework's base: what every document window (outgoing and incoming
// invoices, invoice from orders, complementary invoices, orders) shares below its own
// declarations. The header's named controls on the scrolling page, the controls whose entry
// starts an edit, and the way back after an undone inclusion; the stored document itself is
// acted on through a StoredHold (storeddocument.h) and the moves out of a list through
// moves.h.
#include "docwindow/docstate.h"
#include "docwindow/headerform.h"
#include "docwindow/itemgrid.h"
#include "docwindow/moves.h"
#include "ui/recordbase.h"

#include <QHash>
#include <QList>
#include <functional>
#include <optional>

class QBoxLayout;
class QButtonGroup;
class QLineEdit;
class QStackedWidget;
class QTableView;
class QPushButton;
class QVBoxLayout;

namespace fat::ui {
class PagedCombo;
}

namespace fat::docwindow {

class DocumentWindow : public ui::RecordWindowBase
{
    Q_OBJECT
public:
    using ui::RecordWindowBase::RecordWindowBase;

    // The header control of that name (its object name), none when the window has none.
    QWidget *control(const QString &name) const { return controls_.value(name); }
    QLineEdit *box(const QString &name) const;

    // ---- State: include, edit, save, undo, delete, line edit, line delete; the command rows
    DocState state() const { return state_; }
    bool incluindo() const { return incluindo_; }
    bool alterando() const { return alterando_; }
    bool alteramat() const { return alteramat_; }
    bool editing() const { return incluindo_ || alterando_; }
    virtual bool browsing() const { return state_ == DocState::Browsing; }
    // An inclusion or edit leaves only by its own save or undo: a close is refused meanwhile.
    bool hasUnsavedWork() const override { return !browsing(); }
    bool tudo_ok() const { return tudo_ok_; }
    qint64 reg_atual() const { return reg_atual_; }

    // OitoBotoes by number: 1 include / save, 2 edit / undo, 3 delete.
    void oitoBotoes(int number);
    // Botoes_Item by number: 1 line edit / its save, 2 line delete / the edit undone.
    void botoesItem(int number);
    void inclusao();
    // The command rows as the state has them.
    virtual void troca_figura();
    void troca_botao();
    // An edit goes on only while the row lock holds (network mode); else it ends, undone.
    bool bloqueio();
    void final();

protected:
    // A text box of the header page: at most `maxLength` characters, as wide as they are (so
    // the header fits a small screen), upper case when asked.
    QLineEdit *addBox(const QString &name, int maxLength = 0, bool upper = false);
    // An amount box: right-aligned, as wide as `widest`, its decimals in the "decimals" property.
    QLineEdit *addAmount(const QString &name, int decimals, const QString &widest = QStringLiteral("999.999.999,99"));
    // A header control whose entry the window filters (an edit starts from it).
    void watch(QWidget *w);
    // Shows the listed document of `row`; false when there is none.
    virtual bool showRow(const std::optional<data::Row> &row) = 0;
    // After an undone inclusion: back to the document of `regAtual`, telling when another
    // station deleted it meanwhile (then on the first one).
    void backToRegAtual(const QString &title, qint64 regAtual);

    // ---- State: include, edit, save, undo, delete, line edit, line delete; the command rows
    // The command rows under the scrolling page, laid out in `outer`; the window adds its
    // own controls where CommandRows says.
    CommandRows buildCommands(QBoxLayout *outer, CommandDecl decl);
    void declareState(StateDecl decl) { stateDecl_ = std::move(decl); }
    // Browsing a document of the list (the moves' state).
    bool movesOn() const { return browsing() && hasCurrent(); }
    // Browsing a document this window edits.
    bool ownOn() const { return movesOn() && mayEdit(); }

    void startEdit(bool fromBox);
    // An edit started from a header box; false when the box is not to be entered.
    virtual bool editFromBox();
    void save();
    void endEdit();
    void undo();
    void remove();
    // Deletes the stored line picked, after confirmation.
    void exclusao();
    // The header controls' part of eventFilter: a click, a focus or a key that starts an edit,
    // takes the lock or is refused on a browsed document. True when the event is eaten.
    bool headerEvent(QWidget *w, QEvent *event);
    // The header controls' events (headerEvent, then boxEntered / leaveBox); the window's
    // override takes its grids' keys first.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closing() override;

    // What the window supplies.
    // (A document shown is hasCurrent(), its listed row currentRow(), below.)
    virtual qint64 documentId() const { return 0; } // the shown document's id (0 while including)
    virtual bool mayEdit() const { return false; }   // the shown document is edited here
    virtual bool mayDelete() const { return mayEdit(); }
    virtual bool hasStoredLines() const { return false; }
    virtual void showDocument(qint64 id) { Q_UNUSED(id); } // as stored (none when gone)
    virtual void refusal(const data::WriteResult &result) { Q_UNUSED(result); }
    // The window's own controls follow the state; by default the header's editability.
    virtual void stateShown() { setHeaderEditable(editing()); }
    virtual void setHeaderEditable(bool editable) { Q_UNUSED(editable); }
    // The work list while the lines are edited, else the stored lines (the item grid's, below).
    virtual void showWork(bool work);
    virtual void afterAction() {}
    // A new document shown for the inclusion; the control that takes the focus.
    virtual QWidget *include() { return nullptr; }
    // The start of an edit on the document as stored (StoredHold::start); a stale one is
    // refused and shown as stored: false.
    virtual bool startStored() { return false; }
    // The save: the window's checks, then the document saved (an inclusion as it stands, an
    // edit under the hold); NotTried when a check stopped it.
    virtual Acted saveDocument() { return Acted::notTried(); }
    // After the commit of an inclusion: the hand-offs the user confirms, each on its own.
    virtual void handOff() {}
    // The saved document shown as stored.
    virtual void savedShown() {}
    virtual void editEnded() {}
    virtual void inclusionUndone() {}
    virtual void editUndone() {}
    // The question before a delete (and what the window checks first); false: not deleted.
    virtual bool confirmRemove() { return false; }
    virtual Acted removeDocument() { return Acted::notTried(); }
    // The line edit: the work list loaded from the stored lines, the focus into it.
    virtual void loadItems() {}
    virtual void itemsOpened() {}
    virtual Acted saveItems() { return Acted::notTried(); }
    virtual void itemsSaved() {}
    virtual Acted undoItems() { return Acted::done(); }
    virtual void itemsClosed(bool undone) { Q_UNUSED(undone); }
    // The line delete: the stored line picked (its index), the question, the delete, the
    // document shown again.
    virtual int pickedLine() { return 0; }
    virtual int storedLineCount() const { return 0; }
    virtual bool confirmLineRemove(int at) { Q_UNUSED(at); return false; }
    virtual Acted removeLine(int at) { Q_UNUSED(at); return Acted::notTried(); }
    virtual void lineRefusal(const data::WriteResult &result) { refusal(result); }
    virtual void lineRemoved(int at, bool refused) { Q_UNUSED(at); Q_UNUSED(refused); }
    // Header events: whether entering `w` starts an edit, whether it takes the lock.
    virtual bool focusStarts(QWidget *w, Qt::FocusReason why) const { Q_UNUSED(w); Q_UNUSED(why); return false; }
    virtual bool focusLocks(const QString &name) const { Q_UNUSED(name); return true; }
    virtual void boxEntered(QWidget *w) { Q_UNUSED(w); }
    virtual void leaveBox(QWidget *w) { Q_UNUSED(w); }
    virtual void closed() {}

    DocState state_ = DocState::Browsing;
    const StateFlag incluindo_{state_, DocState::Including};
    const StateFlag alterando_{state_, DocState::Editing};
    const StateFlag alteramat_{state_, DocState::EditingItems};
    bool tudo_ok_ = false;
    qint64 reg_atual_ = 0;
    bool typingStarts_ = false; // typing into a browsed box starts its edit (else it is refused)
    QButtonGroup *oito_ = nullptr;
    QButtonGroup *botoes2_ = nullptr;
    QButtonGroup *botoesItem_ = nullptr;
    CommandDecl commandDecl_;
    StateDecl stateDecl_;

    // header form: the scrolling page and the header controls built from declarations (headerform.h)
    // The window's layout with the scrolling page on top (into `outer`); the page's own layout.
    QVBoxLayout *startPage(QVBoxLayout *&outer);
    // Lays `fields` out on `layout` of the page, in their order (the tab order), each named
    // in controls_ and the watched ones in header_.
    void addFields(QVBoxLayout *layout, const QList<HeaderField> &fields);
    // The paged drop-down of a declared list (a window may make its own subclass).
    virtual ui::PagedCombo *newList(const HeaderField &f);
    // The header's boxes (the watched line edits) read-only unless `editable`, the ones
    // `fixed` tells always so.
    void setBoxesEditable(bool editable, const std::function<bool(const QString &)> &fixed = {});
    HeaderFields fields_; // the declared header

    QWidget *body_ = nullptr; // the scrolling page of the header and the grids
    QHash<QString, QWidget *> controls_;
    QList<QWidget *> header_; // the editable header controls

    // ---- The item grid: the stored lines and the work list from a column declaration ----
public:
    ~DocumentWindow() override;
    QTableView *grid1() const { return grid1_; }
    QTableView *grid2() const { return grid2_; }
    ui::WorkListModel *workList() const { return work_; }
    ui::RowListModel *storedList() const { return stored_; }

protected:
    // The grids' place in `layout` of the page; buildItemGrid fills it.
    void addItemGrid(QBoxLayout *layout);
    // (Re)builds both grids from `decl`; their cells call itemCheck and itemEdited.
    void buildItemGrid(const ItemGridDecl &decl);
    // Asked before a typed value goes into a work cell (false keeps the cell), told after.
    virtual bool itemCheck(int row, const QString &field, QVariant &value);
    virtual void itemEdited(int row, const QString &field, const QVariant &before);

    ItemGrid *itemGrid_ = nullptr;
    // The grid's parts, for short.
    QStackedWidget *grids_ = nullptr;
    QTableView *grid1_ = nullptr;
    QTableView *grid2_ = nullptr;
    ui::RowListModel *stored_ = nullptr;
    ui::WorkListModel *work_ = nullptr;
    // ---- Moves and their notices, the timed re-read, the searches and the company bar
public:
    // The first, last, previous and next listed document: one key query each, only while
    // browsing. Past either end a notice says so and the document shown stays.
    virtual void primeiro();
    void ultimo();
    void anterior();
    void posterior();

    // A document shown (browsing() and troca_figura() are the state's, above).
    virtual bool hasCurrent() const = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The first show: the re-read joins the refresh timer and the drop-downs are filled; the
    // window's own opening follows.
    virtual void open();
    bool opened() const { return opened_; }
    // Back on the window: rows added meanwhile (a customer registered) come into the lists.
    virtual void reactivated();
    void refillLists();

    // The window's list: its filter over its table, in key order.
    virtual data::Filter listFilter() const = 0;
    DocumentList list() const { return {table(), listFilter()}; }
    // The listed row of the document shown; none while none is shown or including.
    virtual std::optional<data::Row> currentRow() const = 0;
    virtual void showEmpty() = 0;
    // The noun of the notices at the ends of the list ("Início - Nota fiscal").
    virtual QString listNoun() const = 0;
    // The title a failed read is said under; none for a window that says nothing (a move
    // past a failed read then acts as at the end of the list).
    virtual QString readErrorTitle() const { return {}; }
    // After a move: what the window shows beyond the header and the commands.
    virtual void afterMove() {}

    // The timed re-read (also before an action that follows a modal question). It waits
    // while the window does not browse, is hidden, or holds a dialog or modal open; an empty
    // window takes the list's first document when one comes.
    void refreshShown();
    // A dialog of the window's own is open.
    virtual bool dialogOpen() const = 0;
    // The re-read of the document shown: as stored now, or the first one when it left the list.
    virtual void rereadShown() = 0;

    // After a refused action: the document of `id` as stored while it is listed, else the
    // next or last listed one.
    void showStoredOrNext(qint64 id);
    // The listed document after the one shown, else the last (the shown one left the list).
    void showNextOrLast();

private:
    enum class Move { First, Last, Previous, Next };
    void move(Move which);
    bool opened_ = false;

    // ---- Header dialogs: the window held while one of its dialogs is open
public:
    // The header drop-down of that name; none when the control is no such list.
    ui::PagedCombo *combo(const QString &name) const;

protected:
    // A captioned button of the command rows that opens a dialog or prints, laid out in `row`
    // and listed among the controls.
    QPushButton *addCommandButton(QBoxLayout *row, const QString &name, const QString &tip, const QString &text);
    // One dialog more holding the window (false) or one fewer (true); true when none holds it.
    bool countHold(bool enabled);
    // The same, the page and the command rows disabled while any dialog holds them.
    bool holdPage(bool enabled);

    int hostDisabled_ = 0;        // the dialogs open now that hold the window
    QWidget *commands_ = nullptr; // the command rows below the scrolling page
};

} // namespace fat::docwindow
