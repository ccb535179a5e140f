#pragma once

#include "data/table.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace fat::data {
class Database;
}

namespace fat::shell {

// The users table as the login sees it.
class LoginStore
{
public:
    explicit LoginStore(fat::data::Database &db) : db_(db) {}

    bool hasAnyUser() const;
    // The row whose stored login equals the scrambled `typedName` exactly (blanks at its
    // end aside): a stored login that only begins with it, or is shorter, does not match.
    std::optional<fat::data::Row> findUser(const QString &typedName) const;
    static bool passwordMatches(const fat::data::Row &user, const QString &typedPassword);

    // Stores the first master user: login scrambled, password as a salted hash, every right.
    // Refused when a user already exists.
    fat::data::WriteResult addFirstMaster(const QString &login, const QString &password);

private:
    fat::data::Database &db_;
};

// plogin: finds the user by name and password and sets the session's user.
class Plogin : public QDialog
{
    Q_OBJECT
public:
    explicit Plogin(fat::data::Database &db, QWidget *parent = nullptr);
    ~Plogin() override;

    QLineEdit *nameBox() const { return name_; }
    QLineEdit *passwordBox() const { return password_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }

    // naoentra: true once accepted, false when cancelled.
    bool naoentra() const { return naoentra_; }

    void tryLogin();  // "OK"
    void cancelLogin(); // "Cancelar"

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finishWith(bool accepted);
    void forget();

    LoginStore store_;
    QLineEdit *name_;
    QLineEdit *password_;
    QPushButton *ok_;
    QPushButton *cancel_;
    bool naoentra_ = false;
    bool finishing_ = false;
};

// Asks for the first master user when senhas holds no user at all.
class FirstMasterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FirstMasterDialog(fat::data::Database &db, QWidget *parent = nullptr);
    ~FirstMasterDialog() override;

    QLineEdit *nameBox() const { return name_; }
    QLineEdit *passwordBox() const { return password_; }
    QLineEdit *confirmationBox() const { return confirmation_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }

    void trySave();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void forget();

    LoginStore store_;
    QLineEdit *name_;
    QLineEdit *password_;
    QLineEdit *confirmation_;
    QPushButton *ok_;
    QPushButton *cancel_;
};

} // namespace fat::shell
