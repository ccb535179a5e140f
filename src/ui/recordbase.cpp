/*
 * Gives record windows their common ground: access to one table, row locks, transactions, checks
 * of typed values, refusal messages and button upkeep. A window locks a row with lockRow before
 * changing it, checks the input with acceptsAllTyped, writes inside inTransaction and turns a
 * refused result into words with refusalText. Locks count only in network mode and are dropped
 * together, for the whole table, when the window closes or is destroyed. The table definition is
 * read on first use and then kept.
 */
#include "ui/recordbase.h"

#include "data/database.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/transaction.h"
#include "ui/icons.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace fat::ui {

using data::WriteResult;

RecordWindowBase::RecordWindowBase(const QString &windowName, const QString &table, QChar networkLetter,
                                   QWidget *parent)
    : WorkWindow(windowName, parent), table_(table), networkLetter_(networkLetter)
{
}

// The locks are reached through the current database, which may already be gone when a window is
// destroyed late, hence the test.
RecordWindowBase::~RecordWindowBase()
{
    // Closing drops every lock the window holds on its table.
    if (data::Database::hasCurrent())
        releaseLocks();
}

data::Database &RecordWindowBase::db() const
{
    return data::Database::current();
}

data::Table RecordWindowBase::table() const
{
    return db().table(table_);
}

const data::TableDef &RecordWindowBase::tableDef() const
{
    // The flag is set after the assignment, so a lookup that throws is tried again on the next
    // call.
    if (!defRead_) {
        def_ = db().dictionary().require(table_);
        defRead_ = true;
    }
    return def_;
}

bool RecordWindowBase::networkMode() const
{
    // A window created without a letter never locks. Otherwise the setting is asked on each call
    // and must equal that one letter.
    if (networkLetter_.isNull())
        return false;
    return Session::instance().parametr().text(QStringLiteral("redemono")) == QString(networkLetter_);
}

const QString &RecordWindowBase::lockRefusedText()
{
    static const QString text = QStringLiteral("Registro sendo utilizado por outra estação");
    return text;
}

bool RecordWindowBase::lockRow(qint64 id)
{
    // True means the caller may go on, not that a lock is held: id 0 stands for no stored row, and
    // outside network mode nothing is locked.
    if (id == 0 || !networkMode())
        return true;
    if (db().locks().lockRow(table_, id))
        return true;
    messages().notice(this, lockRefusedText(), 10);
    return false;
}

void RecordWindowBase::releaseLocks()
{
    try {
        db().locks().unlockAll(table_);
    } catch (const data::DataError &) {
        // Nothing held, or the connection is gone: the locks die with it.
    }
}

QString RecordWindowBase::refusalText(const WriteResult &result, const QString &nameLabel,
                                      const QString &deleteRefused)
{
    // A detail meant for the user wins over the fixed texts below, whatever the kind of failure.
    if (!result.ok() && result.forUser)
        return result.detail;
    switch (result.kind) {
    case WriteResult::Kind::Ok: return {};
    case WriteResult::Kind::DuplicateKey:
        return QStringLiteral("Campo ") + nameLabel
               + QStringLiteral(" NÃO INFORMADO   ou   CADASTRADO ANTERIORMENTE.Esta operação será desfeita.   ");
    case WriteResult::Kind::InsertRefused: return QStringLiteral("Este registro não pode ser incluido.");
    case WriteResult::Kind::UpdateRefused: return QStringLiteral("Este registro não pode ser alterado.");
    case WriteResult::Kind::DeleteRefused: return deleteRefused;
    case WriteResult::Kind::Other: break;
    }
    // Any other failure is reported too, so it never passes for a save.
    QString text = QStringLiteral("Este registro não pode ser gravado.");
    if (!result.detail.isEmpty())
        text += u'\n' + result.detail;
    return text;
}

QString RecordWindowBase::deletedElsewhereText(const QString &noun, Gender gender, const QString &code)
{
    // The participle agrees with the noun: Nota, feminine, with code 12 gives "Nota 12 foi
    // excluída por outro usuário." An empty noun gives the general sentence, and gender and code
    // are then ignored.
    const QString done = gender == Gender::Feminine ? QStringLiteral("excluída") : QStringLiteral("excluído");
    if (noun.isEmpty())
        return QStringLiteral("O registro foi excluído por outro usuário.");
    const QString named = code.trimmed().isEmpty() ? noun : noun + u' ' + code.trimmed();
    return QStringLiteral("%1 foi %2 por outro usuário.").arg(named, done);
}

bool RecordWindowBase::rowGone(qint64 id) const
{
    if (id == 0)
        return false;
    // A failed read answers false, so a lost connection is not reported as a deletion by another
    // user.
    try {
        return !table().byId(id);
    } catch (const data::DataError &) {
        return false;
    }
}

QPushButton *RecordWindowBase::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

QPushButton *RecordWindowBase::makeButton(const QString &name)
{
    auto *b = new QPushButton(this);
    b->setObjectName(name);
    // With focus by Tab only, a click leaves the focus in the field being edited. Without
    // autoDefault, Enter in a dialog does not press the button.
    b->setFocusPolicy(Qt::TabFocus);
    b->setAutoDefault(false);
    return b;
}

QButtonGroup *RecordWindowBase::makeGroup(const QString &name, const QStringList &buttons, QBoxLayout *into)
{
    auto *group = new QButtonGroup(this);
    group->setObjectName(name);
    // Ids count from 1 in the order of the names, so the second name has id 2.
    int id = 1;
    for (const QString &b : buttons) {
        QPushButton *button = makeButton(b);
        group->addButton(button, id++);
        into->addWidget(button);
    }
    return group;
}

// Commits only when the work reports success. A refused result is rolled back and returned
// unchanged, while a failed commit replaces the success with a refusal, so the caller never takes
// unsaved data for saved. A DataError becomes a refusal as well, after the transaction object has
// been destroyed; other exceptions pass through.
WriteResult RecordWindowBase::inTransaction(const std::function<WriteResult()> &work)
{
    try {
        data::Transaction tx(db());
        WriteResult r = work();
        if (!r)
            tx.rollback();
        else if (!tx.commit())
            r = WriteResult::refused(WriteResult::Kind::Other, tx.error());
        return r;
    } catch (const data::DataError &e) {
        return WriteResult::refused(WriteResult::Kind::Other, e.message());
    }
}

QString RecordWindowBase::labelOf(const FieldBinding &binding) const
{
    // The label tied to the widget as its buddy names the field, without its shortcut mark:
    // "&Nome" gives "Nome". A field without such a label, or with a blank one, goes by its column
    // name.
    for (const QLabel *label : findChildren<QLabel *>())
        if (label->buddy() == binding.widget && !label->text().trimmed().isEmpty())
            return label->text().remove(u'&').trimmed();
    return binding.field;
}

bool RecordWindowBase::acceptsTyped(const FieldBinding &binding, const data::Row *stored)
{
    if (!binding.refusal)
        return true;
    const QString why = binding.refusal(labelOf(binding));
    if (why.isEmpty())
        return true;
    messages().message(this, QStringLiteral("Atenção !!!"), why, Messages::Icon::Critical);
    // With a stored row the old value returns to the box; without one, as for a new record, the
    // typed text stays to be corrected.
    if (stored)
        binding.write(stored->value(binding.field));
    binding.widget->setFocus(Qt::OtherFocusReason);
    return false;
}

bool RecordWindowBase::acceptsAllTyped(const data::Row *stored)
{
    // Only the first refused field is reported, so the user sees one message at a time.
    const FieldBinding *refused = form_.firstRefused();
    return !refused || acceptsTyped(*refused, stored);
}

namespace {
struct Picture
{
    QStringList names; // freedesktop icon names, first found wins
    QStyle::StandardPixmap fallback;
};

const Picture *pictureFor(const QString &picture)
{
    static const QHash<QString, Picture> map = {
        {QStringLiteral("wznew.bmp"), {{QStringLiteral("document-new")}, QStyle::SP_FileIcon}},
        {QStringLiteral("wzsave.bmp"), {{QStringLiteral("document-save")}, QStyle::SP_DialogSaveButton}},
        {QStringLiteral("wzedit.bmp"),
         {{QStringLiteral("document-edit"), QStringLiteral("accessories-text-editor")}, QStyle::SP_FileDialogDetailedView}},
        {QStringLiteral("wzundo.bmp"), {{QStringLiteral("edit-undo")}, QStyle::SP_DialogCancelButton}},
        {QStringLiteral("wzdelete.bmp"), {{QStringLiteral("edit-delete")}, QStyle::SP_TrashIcon}},
        {QStringLiteral("wzback.bmp"), {{QStringLiteral("go-previous")}, QStyle::SP_ArrowLeft}},
        {QStringLiteral("wznext.bmp"), {{QStringLiteral("go-next")}, QStyle::SP_ArrowRight}},
        {QStringLiteral("wztop.bmp"), {{QStringLiteral("go-first")}, QStyle::SP_MediaSkipBackward}},
        {QStringLiteral("wzend.bmp"), {{QStringLiteral("go-last")}, QStyle::SP_MediaSkipForward}},
        {QStringLiteral("wzclose.bmp"),
         {{QStringLiteral("window-close"), QStringLiteral("process-stop")}, QStyle::SP_DialogCloseButton}},
        {QStringLiteral("newview.bmp"), {{QStringLiteral("document-open")}, QStyle::SP_FileDialogContentsView}},
        {QStringLiteral("remover.bmp"), {{QStringLiteral("list-remove")}, QStyle::SP_DialogDiscardButton}},
        {QStringLiteral("printer6.bmp"), {{QStringLiteral("document-print")}, QStyle::SP_DialogApplyButton}},
        {QStringLiteral("cancelam.bmp"), {{QStringLiteral("edit-delete")}, QStyle::SP_BrowserStop}},
        {QStringLiteral("explorer.bmp"), {{QStringLiteral("system-search"), QStringLiteral("edit-find")}, QStyle::SP_FileDialogContentsView}},
    };
    QString key = picture;
    // "Dwznew.bmp" is looked up as "wznew.bmp". The full name is tried first, so an entry that
    // itself begins with D would still be found.
    if (key.startsWith(u'D') && !map.contains(key))
        key = key.mid(1); // the dimmed picture of a disabled button
    const auto it = map.constFind(key);
    return it == map.constEnd() ? nullptr : &it.value();
}
} // namespace

void RecordWindowBase::setPicture(QAbstractButton *b, const QString &picture)
{
    // The name is kept as a property of the button, so repeated state updates do not look up the
    // same icon again.
    if (b->property("picture").toString() == picture)
        return;
    b->setProperty("picture", picture);
    const Picture *p = pictureFor(picture);
    b->setIcon(p ? commandIcon(p->names, p->fallback) : QIcon());
}

void RecordWindowBase::setButton(QAbstractButton *b, bool enabled, const QString &picture, const QString &tip)
{
    b->setEnabled(enabled);
    // An empty name leaves the present picture alone.
    if (!picture.isEmpty())
        setPicture(b, picture);
    // A disabled button carries no tip.
    b->setToolTip(enabled ? tip : QString());
}

void RecordWindowBase::closeWindow()
{
    close();
}

void RecordWindowBase::closeEvent(QCloseEvent *event)
{
    WorkWindow::closeEvent(event);
}

void RecordWindowBase::closing()
{
    releaseLocks();
}

} // namespace fat::ui
