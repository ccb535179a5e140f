/*
 * Gives each shell test a new database and cleared process-wide state, and answers the modal
 * dialogs that would otherwise block it. The constructor points the session, the current database
 * and the message sink at the ShellEnv's own members, and the destructor takes them back. The data
 * helpers write straight to the tables, storing logins scrambled and passwords hashed as the login
 * code expects. A dialog step has to be armed before the call that opens the dialog, since that
 * call does not return until the dialog closes.
 */
#include "shell_fixture.h"

#include "core/criptografia.h"
#include "core/password.h"
#include "data/table.h"
#include "shell/oscommands.h"
#include "shell/plogin.h"
#include "ui/session.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace shelltest {

using fat::data::Filter;
using fat::data::Row;
using fat::data::Table;

ShellEnv::ShellEnv()
{
    // The singletons outlive a single test, so what an earlier one left is cleared before the new
    // database is wired in.
    fat::ui::Session::instance().reset();
    fat::ui::WorkWindows::instance().reset();
    const fat::data::Installation inst = fat::data::Installation::create(dir_.path());
    db_ = std::make_unique<fat::data::Database>(inst);
    fat::data::Database::setCurrent(db_.get());
    fat::ui::Session::instance().setDatabase(db_.get());
    fat::ui::Messages::install(&messages_);
    // No desktop program is started by a test.
    fat::shell::OsCommands::instance().setFinder([](const QString &) { return QString(); });
}

// The body runs while db_ and messages_ still exist, so no global pointer is left to a dead
// object. The members then go in reverse order of declaration: the database before the folder that
// holds it.
ShellEnv::~ShellEnv()
{
    fat::shell::OsCommands::instance().reset();
    fat::ui::Messages::install(nullptr);
    fat::ui::Session::instance().reset();
    fat::ui::Session::instance().setDatabase(nullptr);
    fat::ui::WorkWindows::instance().reset();
    fat::data::Database::setCurrent(nullptr);
}

void ShellEnv::addUser(const QString &login, const QString &password, const QStringList &rights, bool master)
{
    Table t(*db_, QStringLiteral("fatura.senhas"));
    Row row = t.blankRow();
    row.set(QStringLiteral("login"), fat::Criptografia(login, u"C"));
    row.set(QStringLiteral("senha"), fat::hashPassword(password));
    row.set(QStringLiteral("smaster"), master);
    // Each known right is written, granted or not; a name in `rights` that names() lacks is
    // ignored.
    for (const QString &r : fat::ui::UserRights::names())
        row.set(r, rights.contains(r));
    QVERIFY(t.insert(row).ok());
}

void ShellEnv::setRights(const QString &login, const QStringList &rights)
{
    Table t(*db_, QStringLiteral("fatura.senhas"));
    // The column holds scrambled logins, so the search value gets the same scrambling as in
    // addUser().
    std::optional<Row> row = t.first(Filter().equal(QStringLiteral("login"), fat::Criptografia(login, u"C")));
    QVERIFY(row.has_value());
    for (const QString &r : fat::ui::UserRights::names())
        row->set(r, rights.contains(r));
    QVERIFY(t.update(*row).ok());
}

void ShellEnv::addCompany(const QString &numero, const QString &razao)
{
    Table t(*db_, QStringLiteral("geral.empresa"));
    Row row = t.blankRow();
    row.set(QStringLiteral("numero"), numero);
    row.set(QStringLiteral("razao"), razao);
    QVERIFY(t.insert(row).ok());
}

void ShellEnv::setParametr(const QString &field, const QVariant &value)
{
    Table t(*db_, QStringLiteral("fatura.parametr"));
    std::optional<Row> row = t.first();
    QVERIFY(row.has_value());
    row->set(field, value);
    QVERIFY(t.update(*row).ok());
    // Comes after the update, so that the session reads the changed row.
    fat::ui::Session::instance().reloadParameters();
}

FixtureWindow::FixtureWindow(const QString &name, fat::ui::Targets disables, QWidget *parent)
    : fat::ui::WorkWindow(name, parent)
{
    setDisables(disables);
    setWindowTitle(name);
}

void registerFixture(fat::shell::WindowRegistry &registry, const QString &name, fat::ui::Targets disables,
                     fat::ui::Targets enablesOnClose)
{
    // Captured by value: the factory runs later, when the references passed in may be gone.
    registry.add(name, [name, disables, enablesOnClose](QWidget *parent) {
        auto *w = new FixtureWindow(name, disables, parent);
        w->setEnablesOnClose(enablesOnClose);
        return w;
    });
}

void onNextModal(std::function<void(QWidget *)> step)
{
    // On the heap because it must outlive this call; it polls every 5 ms until a modal widget is
    // active, then deletes itself.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before the step, which may run events itself; a second tick would apply the
            // step twice.
            timer->stop();
            timer->deleteLater();
            step(modal);
        }
    });
    timer->start();
}

// Needs a stored user: with an empty table the shell asks for the first master before the login.
bool startAs(fat::shell::Shell &shell, const QString &login, const QString &password)
{
    onNextModal([login, password](QWidget *w) {
        auto *dialog = qobject_cast<fat::shell::Plogin *>(w);
        if (!dialog)
            return;
        dialog->nameBox()->setText(login);
        dialog->passwordBox()->setText(password);
        dialog->okButton()->click();
        // A refused login stays open: give up so the test does not hang.
        if (dialog->isVisible())
            dialog->cancelButton()->click();
    });
    return shell.start();
}

} // namespace shelltest
