/*
 * Lists the users that the logged-in one may see and lets him add, change or delete them. Two
 * flags, incluindo_ and alterando_, say whether the window is browsing, including or editing, and
 * nearly every method tests them first. An edit or a deletion takes the row lock before it goes
 * on, and the store does the writing. Afterwards reload reads the rows again, showCurrent fills
 * the fields, and troca_figura and then abilita_campos set the buttons and boxes. The current user
 * is an index into rows_, so a pointer got from current() must not be used after a reload.
 */
#include "shell/admin/psenhas.h"

#include "core/criptografia.h"
#include "data/database.h"
#include "data/lockmanager.h"
#include "data/refreshtimer.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace fat::admin {

using fat::data::WriteResult;
using fat::ui::Messages;
using fat::ui::messages;

namespace {
const QString Singular = QStringLiteral("Usuário");

// Both password boxes come from here, so they share the same length limit and the same masking.
QLineEdit *secretBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(15);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*", as at the login
    return box;
}
} // namespace

Psenhas::Psenhas(QWidget *parent)
    : RecordWindowBase(QStringLiteral("psenhas"), SenhasTable, u'S', parent), store_(db())
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setDisables(fat::ui::Target::MenuBar);

    auto *page = new QGroupBox(QStringLiteral("Usuários"), this);
    page->setObjectName(QStringLiteral("Page1"));
    auto *pageLayout = new QHBoxLayout(page);

    grid_ = new QTableWidget(0, 1, page);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Usuários")});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();
    // The grid is only a list to pick from; changes go through the fields beside it.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    pageLayout->addWidget(grid_);
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (browsing())
            moveTo(row);
    });

    auto *fields = new QGridLayout;
    pageLayout->addLayout(fields);
    auto *userLabel = new QLabel(Singular, page);
    user_ = new QLineEdit(page);
    user_->setObjectName(QStringLiteral("Tusuario"));
    // The login of an existing user cannot be retyped: save() passes no login to the store's
    // update. Only an inclusion takes one, from newLogin_.
    user_->setReadOnly(true);
    newLogin_ = new QLineEdit(page);
    newLogin_->setObjectName(QStringLiteral("Tnovo"));
    newLogin_->setMaxLength(15);
    newLogin_->hide();
    newLogin_->installEventFilter(this);
    fields->addWidget(userLabel, 0, 0);
    fields->addWidget(user_, 0, 1);
    // Shares the grid cell of user_. startInclusion and endChange swap the two, so that only one
    // is visible at a time.
    fields->addWidget(newLogin_, 0, 1);

    password_ = secretBox(page, QStringLiteral("Tsenha"));
    fields->addWidget(new QLabel(QStringLiteral("Senha"), page), 1, 0);
    fields->addWidget(password_, 1, 1);
    password_->installEventFilter(this);
    confirmation_ = secretBox(page, QStringLiteral("Tconfirma"));
    confirmation_->installEventFilter(this);
    confirmationLabel_ = new QLabel(QStringLiteral("Confima Senha"), page);
    confirmationLabel_->setObjectName(QStringLiteral("Lconfirma"));
    fields->addWidget(confirmationLabel_, 2, 0);
    fields->addWidget(confirmation_, 2, 1);
    confirmation_->hide();
    confirmationLabel_->hide();

    master_ = new QCheckBox(QStringLiteral("Senha Master"), page);
    master_->setObjectName(QStringLiteral("Tsmaster"));
    master_->installEventFilter(this);
    fields->addWidget(master_, 3, 1);

    auto *frame = new QGroupBox(QStringLiteral(" Prioridades "), page);
    auto *frameLayout = new QGridLayout(frame);
    // The first text of each pair becomes the key in rights_ and must match
    // UserRights::fieldNames(). showCurrent, typedRights and eventFilter use rights_.value(name)
    // without testing it, so a name without a box here would give them a null pointer.
    const std::pair<const char *, const char *> rights[] = {
        {"notas", "Notas fiscais"}, {"fichas", "Fichas de compensação"}, {"pedidos", "Pedidos"},
        {"duplicat", "Duplicatas"},  {"relats", "Relatórios"},            {"cadastros", "Cadastros"},
        {"consultas", "Consultas"},  {"integra", "Integração"}};
    int n = 0;
    for (const auto &[field, caption] : rights) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), frame);
        box->setObjectName(u'T' + QString::fromLatin1(field));
        // Fills two columns row by row: "pedidos" has n = 2 and lands in row 1, column 0;
        // "integra" has n = 7 and lands in row 3, column 1.
        frameLayout->addWidget(box, n / 2, n % 2);
        rights_.insert(QString::fromLatin1(field), box);
        ++n;
    }
    fields->addWidget(frame, 4, 0, 1, 2);
    auto *picture = new QLabel(page);
    picture->setObjectName(QStringLiteral("usuario.jpg"));
    fields->addWidget(picture, 5, 0, 1, 2);
    fields->setRowStretch(6, 1);

    auto *buttons = new QHBoxLayout;
    int id = 1;
    // The order of the names fixes the numbers 1 to 3 that oitoBotoes switches on. A button moved
    // or inserted here needs the same change there.
    for (const char *name : {"IncluirSalvar", "AlterarDesistir", "Excluir"}) {
        QPushButton *b = makeButton(QString::fromLatin1(name));
        buttons->addWidget(b);
        // A copy for the lambda, because id goes on counting after the connection is made.
        const int number = id++;
        connect(b, &QPushButton::clicked, this, [this, number] { oitoBotoes(number); });
    }
    buttons->addStretch();
    // These five keep one picture for good, so troca_figura passes an empty picture name for them.
    // The three buttons above get theirs at each change of state.
    const std::pair<const char *, const char *> moves[] = {{"Anterior", "wzback.bmp"}, {"Posterior", "wznext.bmp"},
                                                           {"Primeiro", "wztop.bmp"},  {"Ultimo", "wzend.bmp"},
                                                           {"Final", "wzclose.bmp"}};
    for (const auto &[name, pictureName] : moves) {
        QPushButton *b = makeButton(QString::fromLatin1(name));
        setPicture(b, QString::fromLatin1(pictureName));
        buttons->addWidget(b);
    }
    connect(button(QStringLiteral("Anterior")), &QPushButton::clicked, this, &Psenhas::anterior);
    connect(button(QStringLiteral("Posterior")), &QPushButton::clicked, this, &Psenhas::posterior);
    connect(button(QStringLiteral("Primeiro")), &QPushButton::clicked, this, &Psenhas::primeiro);
    connect(button(QStringLiteral("Ultimo")), &QPushButton::clicked, this, &Psenhas::ultimo);
    connect(button(QStringLiteral("Final")), &QPushButton::clicked, this, &Psenhas::final);
    // Other stations' users show while browsing, as in every list.
    connect(&fat::data::RefreshTimer::instance(), &fat::data::RefreshTimer::refresh, this, [this] {
        // A refresh during an inclusion or an edit would write over what the user is typing, so it
        // waits until the window browses again.
        if (opened_ && browsing() && isVisible()) {
            const UserRecord *u = current();
            // The id goes in by value, because reload replaces rows_ and u points into it. The
            // same user stays current even if rows were added or removed above him.
            reload(u ? u->id : 0);
            showCurrent();
            troca_figura();
            abilita_campos();
        }
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(page);
    layout->addLayout(buttons);
}

// Built from the session at each call, so the rules see the rights that hold now. The stored entry
// name goes through Criptografia first, since the result is compared with the plain logins in
// rows_.
UserActor Psenhas::actor() const
{
    const auto &s = fat::ui::Session::instance();
    return {fat::Criptografia(s.senhaentrada(), u"D"), s.senhamaster(), s.senhasuporte()};
}

// Null when the list is empty or the index is out of range, so callers test it before use. The
// pointer is good only until the next reload.
const UserRecord *Psenhas::current() const
{
    if (current_ < 0 || current_ >= rows_.size())
        return nullptr;
    return &rows_.at(current_);
}

void Psenhas::showEvent(QShowEvent *event)
{
    RecordWindowBase::showEvent(event);
    // The window can be shown more than once, and open() can also be called directly before that.
    // The flag makes the first read happen once, and a later show keeps the current row.
    if (!opened_)
        open();
}

void Psenhas::open()
{
    if (opened_)
        return;
    opened_ = true;
    openWork();
    reload(0);
    // The first row is the fallback; the loop then prefers the logged-in user's own row if the
    // list has it.
    current_ = rows_.isEmpty() ? -1 : 0;
    const QString own = actor().login;
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].login == own)
            current_ = i;
    showCurrent();
    troca_figura();
    abilita_campos();
    grid_->setFocus(Qt::OtherFocusReason);
}

// Reads the visible users again and settles current_. A keepId of 0 means no particular user: the
// index stays where it was, within the new limits. The fields are not touched, so showCurrent must
// follow.
void Psenhas::reload(qint64 keepId)
{
    rows_ = store_.visible(actor());
    const QString own = actor().login;
    grid_->setRowCount(int(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) {
        auto *item = new QTableWidgetItem(rows_[i].login);
        // The logged-in user's line stands out.
        item->setForeground(rows_[i].login == own ? Qt::red : Qt::blue);
        grid_->setItem(i, 0, item);
    }
    // If the kept user is gone, no row matches and current_ keeps its old index, which the checks
    // below bring back into range.
    if (keepId != 0)
        for (int i = 0; i < rows_.size(); ++i)
            if (rows_[i].id == keepId)
                current_ = i;
    // With current_ = 4 and only 4 rows left, the last one, 3, becomes current. With no rows left
    // the result is -1, which current() answers with null.
    if (current_ >= rows_.size())
        current_ = int(rows_.size()) - 1;
    if (current_ < 0 && !rows_.isEmpty())
        current_ = 0;
}

void Psenhas::showCurrent()
{
    // During an inclusion there is no user to show, so the form comes out blank and without
    // rights. incluindo_ must therefore be set before this call, and cleared before the call that
    // shows the list's row again.
    const UserRecord *u = incluindo_ ? nullptr : current();
    user_->setText(u ? u->login : QString());
    master_->setChecked(u && u->smaster);
    for (const QString &f : UserRights::fieldNames())
        rights_.value(f)->setChecked(u && u->rights.value(f));
    // No stored password is ever shown.
    password_->clear();
    confirmation_->clear();
    if (u)
        grid_->selectRow(current_);
}

// Sets the buttons and boxes from the state flags, the number of rows and the master right. It
// must run after each change of these, or the first two buttons would show one action and carry
// out another.
void Psenhas::troca_figura()
{
    const bool changing = !browsing();
    const bool hasRows = !rows_.isEmpty();
    const bool master = actor().master;
    QPushButton *inc = button(QStringLiteral("IncluirSalvar"));
    QPushButton *alt = button(QStringLiteral("AlterarDesistir"));
    QPushButton *exc = button(QStringLiteral("Excluir"));
    if (changing) {
        // While changing, the include button saves and the edit button gives up; oitoBotoes makes
        // the same switch.
        setButton(inc, true, QStringLiteral("wzsave.bmp"), QStringLiteral("Grava ") + Singular);
        setButton(alt, true, QStringLiteral("wzundo.bmp"), QStringLiteral("Desiste"));
        setButton(exc, false, QStringLiteral("wzdelete.bmp"), {});
    } else {
        setButton(inc, master, QStringLiteral("wznew.bmp"), QStringLiteral("Inclui novo ") + Singular);
        // Editing needs only a row, not the master right. Whether this user may be edited is
        // decided in startEdit.
        setButton(alt, hasRows, QStringLiteral("wzedit.bmp"), QStringLiteral("Altera este ") + Singular);
        setButton(exc, master && hasRows, QStringLiteral("wzdelete.bmp"), QStringLiteral("Exclui este ") + Singular);
    }
    const bool moves = !changing && hasRows;
    setButton(button(QStringLiteral("Anterior")), moves, {}, Singular + QStringLiteral(" anterior"));
    setButton(button(QStringLiteral("Posterior")), moves, {}, Singular + QStringLiteral(" posterior"));
    setButton(button(QStringLiteral("Primeiro")), moves, {}, QStringLiteral("Primeiro ") + Singular);
    setButton(button(QStringLiteral("Ultimo")), moves, {}, QStringLiteral("Ultimo ") + Singular);
    setButton(button(QStringLiteral("Final")), !changing, {}, QStringLiteral("Fecha esta janela"));
    // Keeps the current row fixed while its fields are being changed.
    grid_->setEnabled(!changing);
    // Typing in the password boxes while browsing starts nothing and keeps nothing.
    password_->setReadOnly(!changing);
    confirmation_->setReadOnly(!changing);
    newLogin_->setReadOnly(!incluindo_);
    // A user who is not master can save a password but cannot give himself rights.
    master_->setEnabled(changing && master);
    for (QCheckBox *b : std::as_const(rights_))
        b->setEnabled(changing && master);
    update();
}

// Runs after troca_figura and only takes away, for users who are not master. Called the other way
// round, its settings would be written over.
void Psenhas::abilita_campos()
{
    if (actor().master)
        return;
    master_->setEnabled(false);
    for (QCheckBox *b : std::as_const(rights_))
        b->setEnabled(false);
    // Only while browsing: during an edit the same button is the save, which a user who is not
    // master needs too.
    if (browsing())
        button(QStringLiteral("IncluirSalvar"))->setEnabled(false);
    button(QStringLiteral("Excluir"))->setEnabled(false);
}

// The selection is delayed by a zero timer because a mouse click that brings the focus places the
// cursor afterwards and would undo it. The event still goes on to the base class, so nothing is
// swallowed here.
bool Psenhas::eventFilter(QObject *watched, QEvent *event)
{
    // The new login and the passwords are typed over whole.
    if (event->type() == QEvent::FocusIn && (watched == newLogin_ || watched == password_ || watched == confirmation_))
        QTimer::singleShot(0, static_cast<QLineEdit *>(watched), &QLineEdit::selectAll);
    // Happens on leaving the box, not on each click, so ticking and unticking it by mistake leaves
    // the single rights alone.
    if (watched == master_ && event->type() == QEvent::FocusOut && !browsing() && master_->isChecked()) {
        UserRights r = typedRights();
        r.applyMaster(true);
        for (const QString &f : UserRights::fieldNames())
            rights_.value(f)->setChecked(r.value(f));
    }
    return RecordWindowBase::eventFilter(watched, event);
}

UserRights Psenhas::typedRights() const
{
    UserRights r;
    for (const QString &f : UserRights::fieldNames())
        r.set(f, rights_.value(f)->isChecked());
    return r;
}

// The first two numbers mean different things by state: 1 starts an inclusion or saves, 2 starts
// an edit or undoes. The third does nothing during a change.
void Psenhas::oitoBotoes(int number)
{
    switch (number) {
    case 1: browsing() ? startInclusion() : save(); break;
    case 2: browsing() ? startEdit() : undo(); break;
    case 3:
        if (browsing())
            remove();
        break;
    default: break;
    }
}

bool Psenhas::lockCurrent()
{
    const UserRecord *u = current();
    // Outside network mode no lock is taken, and the answer is only whether there is a current
    // row.
    if (!u || !networkMode())
        return u != nullptr;
    if (db().locks().lockRow(SenhasTable, u->id))
        return true;
    messages().notice(this, NoticeUserLocked, 10);
    return false;
}

void Psenhas::startInclusion()
{
    // Asked again here, so the rule does not depend on the button being disabled.
    if (!UserRules::canInclude(actor()))
        return;
    // Set before showCurrent, which then blanks the form. current_ is left alone, so an undo comes
    // back to the row browsed before.
    incluindo_ = true;
    showCurrent();
    newLogin_->clear();
    user_->hide();
    newLogin_->show();
    confirmation_->show();
    confirmationLabel_->show();
    troca_figura();
    newLogin_->setFocus(Qt::OtherFocusReason);
    newLogin_->selectAll();
}

void Psenhas::startEdit()
{
    const UserRecord *u = current();
    if (!u || !lockCurrent())
        return;
    // The lock is already held at this point, so a refusal has to release it before leaving.
    const QString refusal = UserRules::editRefusal(actor(), u->target());
    if (!refusal.isEmpty()) {
        messages().notice(this, refusal, 10);
        releaseLocks();
        return;
    }
    password_->clear();
    confirmation_->clear();
    confirmation_->show();
    confirmationLabel_->show();
    // troca_figura reads this flag, so it is set first; otherwise the password boxes would stay
    // read-only.
    alterando_ = true;
    troca_figura();
    password_->setFocus(Qt::OtherFocusReason);
}

bool Psenhas::presalva()
{
    UserSaveInput input;
    input.including = incluindo_;
    input.newLogin = newLogin_->text();
    input.password = password_->text();
    input.confirmation = confirmation_->text();
    // Checks against all logins, not rows_, which holds only the users visible to this actor.
    const auto failed = presalvaUsuario(input, store_.allLogins());
    for (const CheckMessage &m : failed)
        messages().message(this, m.title, m.text, Messages::Icon::Critical);
    return failed.isEmpty();
}

void Psenhas::save()
{
    // A failed check leaves the change open with the typed text and the lock in place, and puts
    // the focus where typing has to go on.
    if (!presalva()) {
        QLineEdit *box = incluindo_ ? newLogin_ : password_;
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        return;
    }
    const UserActor who = actor();
    // The last master keeps "Senha Master", as he cannot be deleted: the edit stays open.
    if (const UserRecord *u = current(); !incluindo_ && u && who.master && !master_->isChecked()
                                          && store_.isLastMaster(u->id)) {
        // Returns before endChange, so the lock stays held and the other typed values are kept.
        master_->setChecked(true);
        messages().notice(this, NoticeLastMasterKept, 10);
        master_->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString password = password_->text();
    WriteResult r;
    qint64 keep = 0;
    if (incluindo_) {
        r = store_.include(who, newLogin_->text(), password, master_->isChecked(), typedRights(), &keep);
    } else if (const UserRecord *u = current()) {
        keep = u->id;
        r = store_.update(who, u->id, password, master_->isChecked(), typedRights());
    }
    // The store can give the same refusal by itself, for instance if another station removed the
    // other master after the check above. Here, unlike there, the change ends.
    if (!r.ok() && r.detail == NoticeLastMasterKept)
        messages().notice(this, NoticeLastMasterKept, 10);
    else if (!r)
        erro_update(r);
    // A failed inclusion has no new user to look for. With 0, reload stays on the row that was
    // current before it.
    if (!r.ok() && incluindo_)
        keep = 0;
    if (!r.ok() && !incluindo_)
        keep = current() ? current()->id : 0;
    // Must come before showCurrent, which would otherwise still see an inclusion and show a blank
    // form. It runs after a failed write too, so the typed values are gone and the stored ones are
    // shown.
    endChange();
    reload(keep);
    showCurrent();
    troca_figura();
    abilita_campos();
}

void Psenhas::undo()
{
    endChange();
    reload(current() ? current()->id : 0);
    showCurrent();
    troca_figura();
    abilita_campos();
}

// The common end of save and undo: clears both flags, empties the secret boxes and gives the lock
// back. The buttons are left to the caller, which must call troca_figura next.
void Psenhas::endChange()
{
    incluindo_ = alterando_ = false;
    password_->clear();
    confirmation_->clear();
    newLogin_->clear();
    newLogin_->hide();
    user_->show();
    confirmation_->hide();
    confirmationLabel_->hide();
    releaseLocks();
}

void Psenhas::remove()
{
    const UserRecord *u = current();
    if (!u || !UserRules::canDelete(actor(), u->target()))
        return;
    if (store_.isLastMaster(u->id)) {
        messages().notice(this, NoticeLastMaster, 10);
        return;
    }
    if (!lockCurrent())
        return;
    // Copied before the question: the refresh timer can reload the list while the dialog is open,
    // and u would then point into replaced rows.
    const qint64 id = u->id;
    const QString q = QStringLiteral("Confirma exclusão - Usuário: ") + user_->text();
    if (messages().question(this, QStringLiteral("Atenção !!!"), q, Messages::Buttons::YesNo, Messages::Answer::No)
        == Messages::Answer::Yes) {
        const WriteResult r = store_.remove(actor(), id);
        if (!r)
            erro_update(r);
        const int at = current_;
        // After a deletion the id no longer exists, so none is looked for; after a failure the
        // same user stays current.
        reload(r.ok() ? 0 : id);
        // The row that moves up into the gap becomes current. Deleting index 2 of 3 rows leaves
        // two, and min(2, 1) picks the new last one; deleting index 0 stays at 0.
        if (r.ok())
            current_ = rows_.isEmpty() ? -1 : std::min(at, int(rows_.size()) - 1);
        showCurrent();
        troca_figura();
        abilita_campos();
    }
    // Reached after both yes and no, so the lock never outlives the question.
    releaseLocks();
}

// Takes the login from user_, so it must run before the form is filled again; save and remove both
// call it before their reload. An empty text from refusalText means there is nothing to tell.
void Psenhas::erro_update(const WriteResult &result)
{
    const QString refused = QStringLiteral("Usuário %1 não pode ser excluida.   Arquivo MOVIMENTO utilizando este Usuário.")
                                .arg(user_->text().trimmed().toUpper());
    const QString text = refusalText(result, Singular, refused);
    if (!text.isEmpty())
        messages().message(this, QStringLiteral("ATENÇÃO !!!"), text, Messages::Icon::Critical);
}

// The one way the user's moves change the row. Bad indexes are ignored, so the callers need not
// test for an empty list: ultimo then passes -1 and nothing happens. The buttons do not depend on
// which row is current, so they are not set again.
void Psenhas::moveTo(int index)
{
    if (!browsing() || index < 0 || index >= rows_.size())
        return;
    current_ = index;
    showCurrent();
}

void Psenhas::anterior()
{
    if (!browsing() || rows_.isEmpty())
        return;
    if (current_ <= 0)
        messages().notice(this, QStringLiteral("Início - ") + Singular, 2);
    // On the first row max(0, -1) gives 0, so the notice appears and the row stays.
    moveTo(std::max(0, current_ - 1));
}

void Psenhas::posterior()
{
    if (!browsing() || rows_.isEmpty())
        return;
    if (current_ >= rows_.size() - 1)
        messages().notice(this, QStringLiteral("Fim - ") + Singular, 2);
    // With 3 rows and current_ = 2, min(2, 3) stays on the last one.
    moveTo(std::min(int(rows_.size()) - 1, current_ + 1));
}

void Psenhas::primeiro()
{
    moveTo(0);
}

void Psenhas::ultimo()
{
    moveTo(int(rows_.size()) - 1);
}

void Psenhas::final()
{
    // An open change must be saved or undone first.
    if (browsing())
        closeWindow();
}

void Psenhas::closing()
{
    // The run's current user is the logged-in one again, whatever row was browsed.
    auto &s = fat::ui::Session::instance();
    if (s.isLoggedIn())
        s.setLoggedInUser(s.senhaentrada(), s.senhamaster(), s.senhasuporte());
    // The window may close with an edit still open, and its row lock must not stay behind for
    // other stations.
    releaseLocks();
    RecordWindowBase::closing();
}

} // namespace fat::admin
