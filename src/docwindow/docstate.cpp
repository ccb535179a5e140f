// The state machine of the document windows: include, edit, save, undo, delete, line edit,
// line delete and the command rows that follow the state (DocumentWindow's state block).
#include "docwindow/documentwindow.h"

#include "data/database.h"
#include "data/lockmanager.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fat::docwindow {

using data::WriteResult;

// Only the eight tips are filled in. The other fields keep their defaults (items and printRow
// true, no margins, no extra buttons), so a window can still change them on the returned value
// before it goes to buildCommands.
CommandDecl CommandDecl::invoice()
{
    CommandDecl d;
    d.include = QStringLiteral("Inclui nova Nota fiscal");
    d.save = QStringLiteral("Grava Nota fiscal");
    d.edit = QStringLiteral("Altera esta Nota fiscal");
    d.remove = QStringLiteral("Exclui esta Nota fiscal");
    d.back = QStringLiteral("Nota fiscal anterior");
    d.next = QStringLiteral("Nota fiscal posterior");
    d.first = QStringLiteral("Primeira Nota fiscal");
    d.last = QStringLiteral("Última Nota fiscal");
    return d;
}

// ---- Command rows ----------------------------------------------------------------------------

CommandRows DocumentWindow::buildCommands(QBoxLayout *outer, CommandDecl decl)
{
    // Kept in the member because troca_figura reads it again on each refresh; d refers to the
    // member, as decl is moved from here.
    commandDecl_ = std::move(decl);
    const CommandDecl &d = commandDecl_;
    CommandRows rows;
    commands_ = new QWidget(this);
    auto *commands = new QVBoxLayout(commands_);
    if (d.margins)
        commands->setContentsMargins(*d.margins);
    outer->addWidget(commands_);
    // A margin-free layout of its own holds each group's place in the row, whatever is added to
    // its neighbours later.
    auto nested = [](QHBoxLayout *into) {
        auto *h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        into->addLayout(h);
        return h;
    };
    // Without this row rows.items stays null, which a window adding its controls there must allow
    // for.
    if (d.items) {
        auto *r = new QHBoxLayout;
        commands->addLayout(r);
        botoesItem_ = makeGroup(QStringLiteral("Botoes_Item"), {QStringLiteral("Altera_Item"), QStringLiteral("Deleta_item")},
                                nested(r));
        connect(botoesItem_, &QButtonGroup::idClicked, this, &DocumentWindow::botoesItem);
        rows.items = nested(r);
        r->addStretch();
    }
    auto *r = new QHBoxLayout;
    commands->addLayout(r);
    oito_ = makeGroup(QStringLiteral("OitoBotoes"),
                      {QStringLiteral("IncluirSalvar"), QStringLiteral("AlterarDesistir"), QStringLiteral("Excluir")}, nested(r));
    connect(oito_, &QButtonGroup::idClicked, this, &DocumentWindow::oitoBotoes);
    botoes2_ = makeGroup(QStringLiteral("Botoes2"),
                         {QStringLiteral("Anterior"), QStringLiteral("Posterior"), QStringLiteral("Primeiro"),
                          QStringLiteral("Ultimo")},
                         nested(r));
    // The ids are taken as positions in the name list, counted from 1; anything beyond 3 goes to
    // the last document.
    connect(botoes2_, &QButtonGroup::idClicked, this, [this](int number) {
        number == 1 ? anterior() : number == 2 ? posterior() : number == 3 ? primeiro() : ultimo();
    });
    // r moves on to the new row, so the print controls and Final land there; without printRow they
    // follow the moves on the same row.
    if (d.printRow) {
        r->addStretch();
        r = new QHBoxLayout;
        commands->addLayout(r);
    }
    // Taken before Final is added, so controls the window puts here later still stand to its left.
    rows.print = nested(r);
    QPushButton *fin = makeButton(QStringLiteral("Final"));
    r->addWidget(fin);
    connect(fin, &QPushButton::clicked, this, &DocumentWindow::final);
    setPicture(fin, QStringLiteral("wzclose.bmp"));
    r->addStretch();
    return rows;
}

// Derives the command rows from the state and the current document, keeping nothing of its own, so
// it may be called repeatedly. It must run after each change of state_ or of the document shown,
// or the buttons offer actions the handlers then ignore.
void DocumentWindow::troca_figura()
{
    const CommandDecl &d = commandDecl_;
    // A document being included does not count as one to edit, delete or move from.
    const bool any = hasCurrent() && !incluindo();
    const bool editable = any && mayEdit();
    const bool deletable = any && mayDelete();
    QPushButton *incl = button(QStringLiteral("IncluirSalvar"));
    QPushButton *alt = button(QStringLiteral("AlterarDesistir"));
    QPushButton *exc = button(QStringLiteral("Excluir"));
    if (alteramat()) {
        setButton(incl, false, QStringLiteral("Dwznew.bmp"), {});
        setButton(alt, false, QStringLiteral("Dwzedit.bmp"), {});
        setButton(exc, false, QStringLiteral("Dwzdelete.bmp"), {});
    } else if (editing()) {
        setButton(incl, true, QStringLiteral("wzsave.bmp"), d.save);
        setButton(alt, true, QStringLiteral("wzundo.bmp"), QStringLiteral("Desiste"));
        setButton(exc, false, QStringLiteral("Dwzdelete.bmp"), {});
    } else {
        setButton(incl, true, QStringLiteral("wznew.bmp"), d.include);
        setButton(alt, editable, editable ? QStringLiteral("wzedit.bmp") : QStringLiteral("Dwzedit.bmp"), d.edit);
        setButton(exc, deletable, deletable ? QStringLiteral("wzdelete.bmp") : QStringLiteral("Dwzdelete.bmp"), d.remove);
    }
    // Moves need both a document and Browsing. During an edit, for example, these four and Final
    // are off, while the first two buttons save and undo.
    const bool moves = any && browsing();
    setButton(button(QStringLiteral("Anterior")), moves, QStringLiteral("wzback.bmp"), d.back);
    setButton(button(QStringLiteral("Posterior")), moves, QStringLiteral("wznext.bmp"), d.next);
    setButton(button(QStringLiteral("Primeiro")), moves, QStringLiteral("wztop.bmp"), d.first);
    setButton(button(QStringLiteral("Ultimo")), moves, QStringLiteral("wzend.bmp"), d.last);
    setButton(button(QStringLiteral("Final")), browsing(), QStringLiteral("wzclose.bmp"), QStringLiteral("Fecha esta janela"));
    // on() is asked afresh at each refresh. A button declared without a tip has only its enabled
    // state touched here.
    for (const StateButton &b : d.buttons) {
        QPushButton *p = button(b.name);
        if (b.tip.isEmpty())
            p->setEnabled(b.on());
        else
            setButton(p, b.on(), {}, b.tip);
    }
    // Runs before troca_botao, so what a window sets on Altera_Item or Deleta_item in stateShown
    // is overwritten when that row exists.
    stateShown();
    troca_botao();
}

// The two item buttons change meaning with the state: during a line edit they save and undo it,
// otherwise they open it and delete a line. botoesItem makes the same distinction through
// alteramat().
void DocumentWindow::troca_botao()
{
    if (!botoesItem_)
        return;
    // The lines are edited only on a browsed document of this window.
    const bool on = (browsing() && hasCurrent() && mayEdit()) || alteramat();
    // A browsed document without stored lines gives on true and del false: its lines can be
    // edited, but there is none to delete.
    const bool del = alteramat() || (on && hasStoredLines());
    setButton(button(QStringLiteral("Altera_Item")), on, on ? QStringLiteral("newview.bmp") : QStringLiteral("Dnewview.bmp"),
              alteramat() ? QStringLiteral("Grava a alteração") : QStringLiteral("Altera material"));
    setButton(button(QStringLiteral("Deleta_item")), del, del ? QStringLiteral("remover.bmp") : QStringLiteral("Dremover.bmp"),
              alteramat() ? QStringLiteral("Desiste da Alteração") : QStringLiteral("Exclui material"));
}

// ---- Include, edit, save, undo, delete ----------------------------------------------------

void DocumentWindow::oitoBotoes(int number)
{
    // Buttons 1 and 2 each carry two actions and the state picks one: save or include, undo or
    // edit. afterAction follows in every case, even when the action returned early.
    switch (number) {
    case 1:
        if (editing())
            save();
        else
            inclusao();
        break;
    case 2:
        if (editing())
            undo();
        else
            startEdit(false);
        break;
    case 3: remove(); break;
    default: break;
    }
    afterAction();
}

void DocumentWindow::inclusao()
{
    if (!browsing() || !ui::Session::instance().hasCompany())
        return;
    // Remembered before include() changes what is shown; undo goes back to this row. 0 stands for
    // no row, which backToRegAtual answers with the first document.
    reg_atual_ = currentRow() ? currentRow()->id() : 0;
    // Set before any focus moves: a FocusIn that headerEvent sees while still Browsing could start
    // an edit of the old document.
    state_ = DocState::Including;
    QWidget *focus = include();
    troca_figura();
    if (focus)
        focus->setFocus();
}

// Takes the lock, checks the stored document, shows it again and only then enters Editing, so a
// refusal on the way leaves the state at Browsing. fromBox means that the user is already in a
// box, and the focus is left there.
void DocumentWindow::startEdit(bool fromBox)
{
    if (!browsing() || !hasCurrent() || !mayEdit())
        return;
    if (!lockRow(documentId())) {
        if (!fromBox)
            button(QStringLiteral("AlterarDesistir"))->setFocus();
        return;
    }
    // Only while it is as shown: another station may have issued, billed or changed it.
    if (!startStored())
        return;
    // Shown anew once the lock is held, so the edit starts from the stored values and not from
    // those on screen before it.
    showDocument(documentId());
    state_ = DocState::Editing;
    showWork(false);
    troca_figura();
    if (!fromBox)
        box(stateDecl_.editFocus)->setFocus();
}

// Tells headerEvent whether the box may take the input: true when an edit or inclusion already
// runs or could be started now, false when the event has to be dropped.
bool DocumentWindow::editFromBox()
{
    if (!browsing())
        return true;
    if (!hasCurrent())
        return false;
    if (!mayEdit()) {
        if (!stateDecl_.foreignText.isEmpty())
            ui::messages().notice(this, stateDecl_.foreignText, 3);
        return false;
    }
    startEdit(true);
    // startEdit returns nothing, so the state tells the outcome: a refused lock or a changed
    // document leaves it at Browsing, and this gives false.
    return alterando();
}

// Makes sure the row is still locked when a box that needs it gets the focus during an edit. True
// means go on, also where there is nothing to lock: outside network mode, outside an edit, or with
// id 0. False means the edit has been ended here.
bool DocumentWindow::bloqueio()
{
    if (!networkMode() || !alterando() || documentId() == 0)
        return true;
    if (db().locks().lockRow(tableName(), documentId()))
        return true;
    ui::messages().notice(this, lockRefusedText(), 10);
    // Moves the focus while the state is still Editing, so a header box that loses it runs
    // leaveBox under the edit and not in Browsing.
    button(QStringLiteral("IncluirSalvar"))->setFocus();
    // The edit ends, its pending changes dropped.
    state_ = DocState::Browsing;
    showDocument(documentId());
    releaseLocks();
    troca_figura();
    return false;
}

void DocumentWindow::save()
{
    if (!hasCurrent())
        return;
    // Read now, because endEdit returns the state to Browsing and incluindo() would then be false
    // when handOff is decided.
    const bool included = incluindo();
    const Acted a = saveDocument();
    switch (a.is) {
    // The state is left alone, so the edit or inclusion simply goes on.
    case Acted::Is::NotTried: return;
    case Acted::Is::Stale:
        // Issued, cancelled or changed elsewhere meanwhile: nothing written, shown as stored.
        endEdit();
        // Only after endEdit, when the state is Browsing and the locks are gone, may the stored
        // document replace what was typed.
        a.showAsStored();
        return;
    case Acted::Is::Refused:
        // Nothing was written; what was typed stays for the user to mend or undo.
        refusal(a.refused);
        return;
    case Acted::Is::Done: break;
    }
    endEdit();
    if (included)
        handOff(); // after the commit: the dialogs ask the user, each posting on its own
    savedShown();
}

// The common end of an edit or inclusion, for save and undo alike. It writes nothing; the caller
// decides before or after it what becomes of the data.
void DocumentWindow::endEdit()
{
    // Called while the state still says which action is ending, so the hook can tell an inclusion
    // from an edit.
    editEnded();
    state_ = DocState::Browsing;
    showWork(false);
    releaseLocks();
    troca_figura();
}

void DocumentWindow::undo()
{
    if (!hasCurrent())
        return;
    // An inclusion has no stored row to return to, so the row noted by inclusao is shown; an edit
    // reloads its own row.
    if (incluindo()) {
        // Nothing of an inclusion is written before its save.
        inclusionUndone();
        endEdit();
        backToRegAtual(QStringLiteral("Atenção"), reg_atual_);
    } else {
        const qint64 id = documentId();
        endEdit();
        showDocument(id);
        // The row may have vanished in the meantime; then the first document is shown, and
        // editUndone is skipped because the edited one is no longer there.
        if (!hasCurrent())
            primeiro();
        else
            editUndone();
    }
    // endEdit refreshed the buttons before the document now shown was settled, so they are set
    // once more.
    troca_figura();
}

void DocumentWindow::remove()
{
    if (!browsing() || !hasCurrent() || !mayDelete())
        return;
    // Locked before the question is asked, and released whether the user declines or the delete
    // has run.
    if (!lockRow(documentId()))
        return;
    // Kept for the refusal below, which shows the same document again after removeDocument has
    // run.
    const qint64 id = documentId();
    if (!confirmRemove()) {
        releaseLocks();
        troca_figura();
        return;
    }
    // The answer acts on the document as stored now, only while it is the one asked about.
    const Acted a = removeDocument();
    releaseLocks();
    if (a.is == Acted::Is::Stale) {
        a.showAsStored();
        return;
    }
    if (a.is == Acted::Is::Refused) {
        refusal(a.refused);
        showDocument(id);
        if (!hasCurrent())
            primeiro(); // deleted meanwhile by another station
        troca_figura();
        return;
    }
    removed();
    troca_figura();
}

// ---- Lines ---------------------------------------------------------------------------------

void DocumentWindow::botoesItem(int number)
{
    // Outside a line edit button 1 opens one and the other button deletes the picked line. Inside
    // it, button 1 saves and button 2 undoes.
    if (!alteramat()) {
        if (number == 1) {
            // The lock comes last in the condition, so it is tried only when the rest allows the
            // edit and none of the earlier tests can leave it held.
            if (!browsing() || !hasCurrent() || !mayEdit() || !lockRow(documentId()))
                return;
            if (!startStored())
                return;
            showDocument(documentId());
            // Loaded after the document is shown again, so the working lines start from the same
            // stored document as the header.
            loadItems();
            state_ = DocState::EditingItems;
            showWork(true);
            troca_figura(); // no moves, search or close while the lines are edited
            itemsOpened();
            return;
        }
        exclusao();
        troca_figura();
        return;
    }
    // Starting as Done lets button 2 skip the save and reach undoItems below. With button 1 the
    // result of saveItems takes its place.
    Acted a = Acted::done();
    if (number == 1) {
        // Saving the line edit: the lines and the totals over them, together.
        a = saveItems();
        // Both early returns stay in EditingItems with the lock kept, so the typed lines are not
        // lost.
        if (a.is == Acted::Is::NotTried)
            return;
        if (a.is == Acted::Is::Refused) {
            refusal(a.refused);
            return;
        }
    }
    state_ = DocState::Browsing;
    showWork(false);
    if (a.is == Acted::Is::Done && number == 2)
        a = undoItems();
    if (a.is == Acted::Is::Stale) {
        a.showAsStored();
        troca_figura();
        return;
    }
    if (a.is == Acted::Is::Refused)
        refusal(a.refused);
    // Reached after a save, an undo or a refused undo; the argument is true for both undo cases.
    itemsClosed(number == 2);
    releaseLocks();
    troca_figura();
}

void DocumentWindow::exclusao()
{
    if (!browsing() || !hasCurrent() || !mayEdit() || !hasStoredLines())
        return;
    const int at = pickedLine();
    // The pick must be a stored line: with 3 stored lines, 2 goes on and 3 is ignored.
    if (at >= storedLineCount())
        return;
    if (!lockRow(documentId()))
        return;
    if (!confirmLineRemove(at)) {
        releaseLocks();
        return;
    }
    // The answer acts on the document as stored now, only while it is the one asked about.
    const Acted a = removeLine(at);
    releaseLocks();
    if (a.is == Acted::Is::NotTried)
        return;
    if (a.is == Acted::Is::Stale) {
        a.showAsStored();
        return;
    }
    if (a.is == Acted::Is::Refused)
        lineRefusal(a.refused);
    // Called after a refusal too, with the flag true, so the window can tell whether the line
    // really went.
    lineRemoved(at, a.is == Acted::Is::Refused);
}

// ---- Header events and closing --------------------------------------------------------------

bool DocumentWindow::headerEvent(QWidget *w, QEvent *event)
{
    // True swallows the event before the box sees it; false lets it through. Starting an edit is a
    // side effect of some of these tests, so the order of their operands matters.
    const QString name = w->objectName();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // While the lines are edited the header takes no clicks. Otherwise a click passes through
        // when the edit it starts succeeds.
        if (alteramat())
            return true;
        // A click in a box of a browsed document starts its edit; refused, the click is lost.
        return browsing() && name != stateDecl_.fixedBox && !editFromBox();
    // The focus change itself is never blocked, so the results of editFromBox and bloqueio are not
    // used here.
    case QEvent::FocusIn:
        if (browsing() && focusStarts(w, static_cast<QFocusEvent *>(event)->reason()))
            editFromBox();
        else if (alterando() && focusLocks(name))
            bloqueio();
        return false;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        // Tab and Backtab pass in every state, so the user can walk through the boxes without
        // starting an edit by a key.
        const bool moving = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        if (!browsing() || moving)
            return false;
        const bool choice = qobject_cast<QComboBox *>(w) || qobject_cast<QRadioButton *>(w);
        if (!typingStarts_)
            return choice; // a browsed document is not changed by typing into its lists or options
        if (name == stateDecl_.fixedBox)
            return false;
        // Typing into a box of a browsed document starts its edit first (the lock taken), so
        // that no keystroke changes a row that is not being edited.
        const bool typing = !k->text().isEmpty() && k->text().at(0).isPrint();
        // A letter in a line edit passes if the edit starts and is swallowed if it is refused. An
        // arrow key starts nothing: a line edit gets it, but a list or option does not, since it
        // would change the choice.
        return (!typing || !editFromBox()) && (choice || typing);
    }
    default: return false;
    }
}

bool DocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (w && header_.contains(w)) {
        if (headerEvent(w, event))
            return true;
        // Runs after headerEvent, so boxEntered already finds the edit started or the lock
        // checked.
        if (event->type() == QEvent::FocusIn)
            boxEntered(w);
        else if (event->type() == QEvent::FocusOut)
            leaveBox(w);
    }
    return RecordWindowBase::eventFilter(watched, event);
}

// Does nothing outside Browsing: an edit must be saved or undone before the window closes this
// way.
void DocumentWindow::final()
{
    if (browsing())
        closeWindow();
}

void DocumentWindow::closing()
{
    // The window's own hook runs first, before the base class does its part of the closing.
    closed();
    RecordWindowBase::closing();
}

} // namespace fat::docwindow
