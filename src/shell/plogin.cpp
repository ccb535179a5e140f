/*
 * Signs a user in, and creates the first master user when the table has none. LoginStore does the
 * table work: names are scrambled before they are looked up or stored, and passwords are checked
 * against a stored hash. Plogin validates the typed pair, records the user in the Session and ends
 * through finishWith(). FirstMasterDialog checks its three boxes and then calls addFirstMaster().
 * Both dialogs clear their text boxes when they finish and again when they are destroyed.
 */
#include "shell/plogin.h"

#include "core/criptografia.h"
#include "core/password.h"
#include "data/database.h"
#include "data/error.h"
#include "shell/admin/userrules.h"
#include "shell/toolbars.h"
#include "ui/layoutfit.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace fat::shell {

using fat::data::Filter;
using fat::data::Row;
using fat::data::Table;
using fat::data::WriteResult;
using fat::ui::Messages;

namespace {
const QString SenhasTable = QStringLiteral("fatura.senhas");
const QString Scramble = QStringLiteral("C");
const QString Attention = QStringLiteral("Atenção !!!");
// The longest name or password that can be typed, in characters; makeBox() applies it to both
// kinds of box.
constexpr int BoxWidth = 15;

// Removes blanks at the end only: "ANA  " becomes "ANA", " ANA" stays as it is, and a text of
// blanks becomes empty. Tabs and other white space are kept.
QString withoutTrailingBlanks(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return text.left(n);
}

QLineEdit *makeBox(QWidget *parent, bool password)
{
    auto *box = new QLineEdit(parent);
    box->setMaxLength(BoxWidth);
    if (password) {
        box->setEchoMode(QLineEdit::Password);
        // 42 is the character code of '*', shown in place of each typed character.
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    }
    return box;
}

// A box typed into last must not keep its text anywhere once the dialog is done.
void wipe(QLineEdit *box)
{
    box->setText(QString()); // also drops the undo history
}

void selectAllOnFocus(QLineEdit *box, QObject *filter)
{
    // The filter object has to handle FocusIn itself; here that is Plogin::eventFilter().
    box->installEventFilter(filter);
}

// Qt's standard pixmaps hold no key, so without an icon theme one is drawn.
QPixmap drawnKey(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes below are given on a 48 by 48 grid, so a size of 96 draws them at twice the
    // scale.
    p.scale(size / 48.0, size / 48.0);
    QPen pen(QColor(0x80, 0x60, 0x10), 2);
    p.setPen(pen);
    p.setBrush(QColor(0xe0, 0xb0, 0x30));
    // The bit: shaft with two teeth, then the bow with its hole.
    QPainterPath bit;
    bit.addRect(20, 21, 24, 6);
    bit.addRect(34, 27, 4, 7);
    bit.addRect(40, 27, 4, 9);
    // Merging the three rectangles leaves one outline; otherwise the pen would also draw the edges
    // where the teeth meet the shaft.
    p.drawPath(bit.simplified());
    QPainterPath bow;
    bow.addEllipse(QPointF(13, 24), 11, 11);
    bow.addEllipse(QPointF(10, 24), 4, 4);
    // With the odd-even rule the area inside both circles stays unfilled, which makes the hole.
    bow.setFillRule(Qt::OddEvenFill);
    p.drawPath(bow);
    return pixmap;
}

QWidget *keyPicture(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("keyPicture"));
    const QIcon themed = QIcon::fromTheme(QStringLiteral("dialog-password"));
    label->setPixmap(themed.isNull() ? drawnKey(48) : themed.pixmap(48, 48));
    return label;
}
} // namespace

bool LoginStore::hasAnyUser() const
{
    return Table(db_, SenhasTable).count() > 0;
}

// Looks a user up by the scrambled form of the typed name, because that is how logins are stored.
// Trailing blanks are dropped after scrambling, on the typed and the stored side alike, so a
// padded column value still matches.
std::optional<Row> LoginStore::findUser(const QString &typedName) const
{
    const QString scrambled = withoutTrailingBlanks(fat::Criptografia(typedName, Scramble));
    // An empty name ends here, so it cannot match a row whose login is blank.
    if (scrambled.isEmpty())
        return std::nullopt;
    const QList<Row> rows = Table(db_, SenhasTable).rows(Filter().equal(QStringLiteral("login"), scrambled));
    // The filter narrows the rows; this comparison decides. It is exact, including upper and lower
    // case, even if the database compares text more loosely.
    for (const Row &row : rows)
        if (withoutTrailingBlanks(row.text(QStringLiteral("login"))) == scrambled)
            return row;
    return std::nullopt;
}

bool LoginStore::passwordMatches(const Row &user, const QString &typedPassword)
{
    return fat::verifyPassword(typedPassword, user.text(QStringLiteral("senha")));
}

// Creates the one user that can exist without another user having made it. The checks run from the
// table to the password to the hash, and each refusal returns before a row is built.
WriteResult LoginStore::addFirstMaster(const QString &login, const QString &password)
{
    // Checked again at the moment of writing, so this path stays closed once the table holds a
    // user, whatever the caller checked earlier.
    if (hasAnyUser())
        return WriteResult::refused(WriteResult::Kind::InsertRefused, QStringLiteral("users already exist"));
    if (fat::admin::isBlankPassword(password))
        return WriteResult::refused(WriteResult::Kind::InsertRefused, QStringLiteral("Senha - não informada."));
    const QString hash = fat::hashPassword(password);
    // An empty hash means hashing failed; storing it would create a master whose password could
    // not be verified.
    if (hash.isEmpty())
        return WriteResult::refused(WriteResult::Kind::Other, QStringLiteral("password hash failed"));
    Table table(db_, SenhasTable);
    Row row = table.blankRow();
    // Stored as the users window stores logins, so its duplicate check sees the same name.
    row.set(QStringLiteral("login"), fat::Criptografia(fat::admin::storedLogin(login), Scramble));
    row.set(QStringLiteral("senha"), hash);
    row.set(QStringLiteral("suporte"), false);
    row.set(QStringLiteral("smaster"), true);
    // Each named right is set explicitly, so a right added to UserRights::names() is granted to
    // the first master without a change here, provided the table has a column of that name.
    for (const QString &right : fat::ui::UserRights::names())
        row.set(right, true);
    return table.insert(row);
}

Plogin::Plogin(fat::data::Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::FramelessWindowHint), store_(db)
{
    setObjectName(QStringLiteral("plogin"));
    setModal(true);
    setWindowModality(Qt::ApplicationModal);

    // The widgets are created in the order name, password, OK, Cancelar, which is also the order
    // the Tab key follows.
    name_ = makeBox(this, false);
    name_->setObjectName(QStringLiteral("nome"));
    password_ = makeBox(this, true);
    password_->setObjectName(QStringLiteral("senha"));
    selectAllOnFocus(name_, this);
    selectAllOnFocus(password_, this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    // As the default button, OK is pressed by Enter from either box.
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancelar"), this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(keyPicture(this), 0, 0, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nome do Usuário"), this), 0, 1);
    grid->addWidget(name_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Senha"), this), 1, 1);
    grid->addWidget(password_, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 2, 0, 1, 3);

    // Called after the layout is filled, when the dialog's size can be worked out from its
    // contents.
    fat::ui::centreOnOwner(this);
    connect(ok_, &QPushButton::clicked, this, &Plogin::tryLogin);
    connect(cancel_, &QPushButton::clicked, this, &Plogin::cancelLogin);
    name_->setFocus();
}

Plogin::~Plogin()
{
    // Covers a dialog destroyed without passing through finishWith(). The boxes are child widgets
    // and still exist while this destructor body runs.
    forget();
}

bool Plogin::eventFilter(QObject *watched, QEvent *event)
{
    // The selection waits until the current event is over, because a mouse click that gives the
    // focus also sets the cursor and would undo a selection made at once. Using the box as context
    // drops the call if the box is destroyed first. The event itself goes on as usual.
    if (event->type() == QEvent::FocusIn)
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

// Looks up the name, then checks the password, and signs in only when both succeed. On each
// failure the dialog stays open with its text, and for a wrong name or password the focus returns
// to the box concerned, where the text gets selected for retyping.
void Plogin::tryLogin()
{
    Messages &m = fat::ui::messages();
    std::optional<Row> user;
    // A database error must not escape from a button's slot, so it becomes a message and the user
    // can try again.
    try {
        user = store_.findUser(name_->text());
    } catch (const fat::data::DataError &e) {
        m.message(this, Attention, e.message(), Messages::Icon::Critical);
        return;
    }
    if (!user) {
        m.message(this, Attention, QStringLiteral("Usuário Não Cadastrado"), Messages::Icon::Information);
        name_->setFocus();
        return;
    }
    if (!LoginStore::passwordMatches(*user, password_->text())) {
        m.message(this, Attention, QStringLiteral("Senha inválida"), Messages::Icon::Information);
        password_->setFocus();
        return;
    }
    // The session receives the login as it stands in the table, that is scrambled, and not the
    // name as typed. It must be set before finishWith(), since the caller continues as soon as the
    // dialog ends.
    fat::ui::Session::instance().setLoggedInUser(user->text(QStringLiteral("login")),
                                                 user->logical(QStringLiteral("smaster")),
                                                 user->logical(QStringLiteral("suporte")));
    finishWith(true);
}

void Plogin::cancelLogin()
{
    finishWith(false);
}

// Single way out for OK, Cancelar and Escape. naoentra_ ends up true after a successful login and
// false after a cancelled one.
void Plogin::finishWith(bool accepted)
{
    naoentra_ = accepted;
    // The boxes are cleared before accept() or reject(), so code reacting to the end of the dialog
    // finds no password in them.
    forget();
    // closeEvent() lets a close through only while this is set; it is reset afterwards so that the
    // dialog can be shown again under the same rule.
    finishing_ = true;
    if (accepted)
        accept();
    else
        reject();
    finishing_ = false;
}

void Plogin::forget()
{
    wipe(name_);
    wipe(password_);
}

void Plogin::keyPressEvent(QKeyEvent *event)
{
    // Escape is "Cancelar" from the keyboard; nothing else closes the dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Handled here because QDialog's own Escape handling calls reject() directly, which would
        // bypass finishWith() and leave naoentra_ and the boxes as they were.
        event->accept();
        cancelLogin();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Plogin::closeEvent(QCloseEvent *event)
{
    // A close requested from outside, such as by the window manager, is ignored; the user has to
    // log in or cancel.
    if (!finishing_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

FirstMasterDialog::FirstMasterDialog(fat::data::Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), store_(db)
{
    setObjectName(QStringLiteral("primeiromaster"));
    setWindowTitle(QStringLiteral("Primeiro usuário"));
    setModal(true);
    setWindowModality(Qt::ApplicationModal);

    name_ = makeBox(this, false);
    password_ = makeBox(this, true);
    confirmation_ = makeBox(this, true);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancelar"), this);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(keyPicture(this));
    auto *intro = new QLabel(QStringLiteral("Não há nenhum usuário cadastrado.\n"
                                            "Informe o primeiro usuário master do sistema."),
                             this);
    top->addWidget(intro, 1);
    layout->addLayout(top);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Nome do Usuário"), name_);
    form->addRow(QStringLiteral("Senha"), password_);
    form->addRow(QStringLiteral("Confirmação da senha"), confirmation_);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    fat::ui::centreOnOwner(this);
    connect(ok_, &QPushButton::clicked, this, &FirstMasterDialog::trySave);
    // Clears the boxes before rejecting. Escape takes this same path, as keyPressEvent() clicks
    // the button.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        forget();
        reject();
    });
    name_->setFocus();
}

FirstMasterDialog::~FirstMasterDialog()
{
    forget();
}

// Checks the boxes from top to bottom and stops at the first problem, so one message is shown at a
// time and the focus goes to the box to correct.
void FirstMasterDialog::trySave()
{
    Messages &m = fat::ui::messages();
    // A name made only of blanks counts as empty, by the same trimming that findUser() uses.
    if (withoutTrailingBlanks(name_->text()).isEmpty()) {
        m.message(this, Attention, QStringLiteral("Nome do Usuário - não informado."), Messages::Icon::Information);
        name_->setFocus();
        return;
    }
    if (fat::admin::isBlankPassword(password_->text())) {
        m.message(this, Attention, QStringLiteral("Senha - não informada."), Messages::Icon::Information);
        password_->setFocus();
        return;
    }
    if (password_->text() != confirmation_->text()) {
        m.message(this, Attention, QStringLiteral("A confirmação não confere com a senha."),
                  Messages::Icon::Information);
        // Only the confirmation is cleared; name and password stay, so just the last box has to be
        // typed again.
        wipe(confirmation_);
        confirmation_->setFocus();
        return;
    }
    WriteResult result;
    try {
        result = store_.addFirstMaster(name_->text(), password_->text());
    } catch (const fat::data::DataError &e) {
        // An exception is turned into a refused result, so both kinds of failure share the message
        // below.
        result = WriteResult::refused(WriteResult::Kind::Other, e.message());
    }
    // After a failed write the dialog stays open with its text, and OK can be pressed again.
    if (!result) {
        m.message(this, Attention, QStringLiteral("Não foi possível gravar o usuário: %1").arg(result.detail),
                  Messages::Icon::Critical);
        return;
    }
    // The boxes can be cleared only now, because addFirstMaster() has read the name and password
    // from them.
    forget();
    accept();
}

void FirstMasterDialog::forget()
{
    wipe(name_);
    wipe(password_);
    wipe(confirmation_);
}

void FirstMasterDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is "Cancelar": nothing typed survives it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // Clicking the button reuses its handler, so Escape and the mouse cannot come to differ in
        // what they clear.
        cancel_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace fat::shell
