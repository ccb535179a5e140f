#pragma once

// The state of a document window (browsing, including, editing the header, editing the
// lines) as one value, and the declaration of its command rows: which buttons, with which
// pictures and tips, enabled in which state. DocumentWindow runs the transitions.
#include "data/error.h"
#include "docwindow/storeddocument.h"

#include <QList>
#include <QLayout>
#include <QMargins>
#include <QString>
#include <functional>
#include <optional>

class QHBoxLayout;

namespace fat::docwindow {

enum class DocState { Browsing, Including, Editing, EditingItems };

// One state read as a flag ("incluindo_"): true while the window is in it. Only the
// framework's transitions change the state.
class StateFlag
{
public:
    StateFlag(const DocState &state, DocState is) : state_(state), is_(is) {}
    StateFlag(const StateFlag &) = delete;
    StateFlag &operator=(const StateFlag &) = delete;
    operator bool() const { return state_ == is_; }

private:
    const DocState &state_;
    DocState is_;
};

// What an action on the stored document came to. A stale one was refused (the refusal
// shown); `showAsStored` then shows the document as stored now, when the window is ready
// for it. A refused one is reported by the window's refusal.
struct Acted
{
    enum class Is { NotTried, Done, Refused, Stale };
    Is is = Is::NotTried;
    data::WriteResult refused;
    std::function<void()> showAsStored;

    static Acted done() { return {Is::Done, {}, {}}; }
    static Acted notTried() { return {}; }
};

// A button the state enables: `on` says when; a tip given is set with it.
struct StateButton
{
    QString name;
    std::function<bool()> on;
    QString tip = {};
};

// The command rows: OitoBotoes (IncluirSalvar, AlterarDesistir, Excluir), Botoes2 (the
// moves), Botoes_Item (Altera_Item, Deleta_item) and Final, in the window's nouns.
struct CommandDecl
{
    // Tips of OitoBotoes while browsing and while editing, and of the moves.
    QString include, save, edit, remove;
    QString back, next, first, last;
    bool items = true;     // Botoes_Item, on a row of its own with the header's dialogs
    bool printRow = true;  // the print controls and Final on a row under the moves
    std::optional<QMargins> margins; // of the rows (none: the style's)
    // The rows aligned under the scrolling page laid out by `page`: its side and bottom margins.
    void alignUnder(const QLayout *page)
    {
        const QMargins m = page->contentsMargins();
        margins = QMargins(m.left(), 0, m.right(), m.bottom());
    }
    QList<StateButton> buttons; // the window's other buttons that follow the state

    // The invoice windows' nouns.
    static CommandDecl invoice();
};

// Where the window adds its own controls: after Botoes_Item (none without it), and before
// Final.
struct CommandRows
{
    QHBoxLayout *items = nullptr;
    QHBoxLayout *print = nullptr;
};

// How the window's actions run where it differs in words and boxes only.
struct StateDecl
{
    QString editFocus;   // the box an edit started by its button goes to
    QString fixedBox;    // the number box: a click there starts no edit
    QString foreignText; // the notice on a document only viewed here (none: silent)
    QString removeAlso = QStringLiteral(" e todos os seus itens"); // what the delete question adds
};

// An action under the hold as the state machine takes it: a stale document is shown as
// stored by `show` when the machine is ready for it.
template <class Doc, class Show> Acted settled(const Outcome<Doc> &o, Show show)
{
    Acted a;
    if (o.stale) {
        a.is = Acted::Is::Stale;
        a.showAsStored = [show, stored = o.stored] { show(stored); };
    } else if (!o.refused.ok()) {
        a.is = Acted::Is::Refused;
        a.refused = o.refused;
    } else {
        a.is = Acted::Is::Done;
    }
    return a;
}

} // namespace fat::docwindow
