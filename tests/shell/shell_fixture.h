#pragma once

#include "data/database.h"
#include "data/installation.h"
#include "shell/shell.h"
#include "ui/messages.h"
#include "ui/workwindow.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace shelltest {

// A fresh installation in a temporary folder, its connection current, the session
// reading through it and the messages recorded.
class ShellEnv
{
public:
    ShellEnv();
    ~ShellEnv();
    ShellEnv(const ShellEnv &) = delete;
    ShellEnv &operator=(const ShellEnv &) = delete;

    fat::data::Database &db() { return *db_; }
    fat::ui::RecordingMessages &messages() { return messages_; }

    // A user with the given rights (names from UserRights::names()); password hashed.
    void addUser(const QString &login, const QString &password, const QStringList &rights, bool master = false);
    // Sets the rights of a stored user (every other right off).
    void setRights(const QString &login, const QStringList &rights);
    void addCompany(const QString &numero, const QString &razao);
    void setParametr(const QString &field, const QVariant &value);

private:
    QTemporaryDir dir_;
    std::unique_ptr<fat::data::Database> db_;
    fat::ui::RecordingMessages messages_;
};

// A stand-in for a window not built yet.
class FixtureWindow : public fat::ui::WorkWindow
{
    Q_OBJECT
public:
    FixtureWindow(const QString &name, fat::ui::Targets disables, QWidget *parent);
    bool unsaved = false;
    int companyChoices = 0;
    bool hasUnsavedWork() const override { return unsaved; }
    void companyChosen() override { ++companyChoices; }
};

// Registers a fixture window under `name`.
void registerFixture(fat::shell::WindowRegistry &registry, const QString &name,
                     fat::ui::Targets disables = fat::ui::Target::MenuBar | fat::ui::Target::MainToolbar,
                     fat::ui::Targets enablesOnClose = {});

// Runs `step` on the next modal dialog as soon as it is shown (the dialogs block in exec()).
void onNextModal(std::function<void(QWidget *)> step);

// Logs `login` in through the real dialog and opens the bars; false when it failed.
bool startAs(fat::shell::Shell &shell, const QString &login, const QString &password);

} // namespace shelltest
