#pragma once

#include "shell/admin/userstore.h"
#include "ui/recordbase.h"

#include <QHash>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace fat::admin {

// The users window: one page with the list of users and the fields of the current one.
// Passwords are typed twice and turned into a new hash at the save; the window never shows
// or keeps one. Who may change what is the rules' (UserRules), checked again by the store.
class Psenhas : public fat::ui::RecordWindowBase
{
    Q_OBJECT
public:
    explicit Psenhas(QWidget *parent = nullptr);

    void open();
    bool incluindo() const { return incluindo_; }
    bool alterando() const { return alterando_; }
    bool browsing() const { return !incluindo_ && !alterando_; }
    bool hasUnsavedWork() const override { return !browsing(); }

    const QList<UserRecord> &rows() const { return rows_; }
    int currentIndex() const { return current_; }
    const UserRecord *current() const;
    QTableWidget *grid() const { return grid_; }
    QLineEdit *userBox() const { return user_; }
    QLineEdit *newLoginBox() const { return newLogin_; }
    QLineEdit *passwordBox() const { return password_; }
    QLineEdit *confirmationBox() const { return confirmation_; }
    QCheckBox *masterBox() const { return master_; }
    QCheckBox *rightBox(const QString &field) const { return rights_.value(field); }

    void troca_figura();
    void abilita_campos();
    bool presalva();
    void erro_update(const fat::data::WriteResult &result);
    void oitoBotoes(int number);
    void anterior();
    void posterior();
    void primeiro();
    void ultimo();
    void final();
    void moveTo(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closing() override;

private:
    UserActor actor() const;
    void reload(qint64 keepId);
    void showCurrent();
    void startInclusion();
    void startEdit();
    void save();
    void undo();
    void remove();
    void endChange();
    bool lockCurrent();
    UserRights typedRights() const;

    UserStore store_;
    QList<UserRecord> rows_;
    int current_ = -1;
    bool incluindo_ = false;
    bool alterando_ = false;
    bool opened_ = false;
    QTableWidget *grid_ = nullptr;
    QLineEdit *user_ = nullptr;
    QLineEdit *newLogin_ = nullptr;
    QLineEdit *password_ = nullptr;
    QLineEdit *confirmation_ = nullptr;
    QLabel *confirmationLabel_ = nullptr;
    QCheckBox *master_ = nullptr;
    QHash<QString, QCheckBox *> rights_;
};

} // namespace fat::admin
