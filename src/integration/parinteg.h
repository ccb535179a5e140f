#pragma once

#include "ui/recordconfig.h"

#include <QList>
#include <QPair>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;

namespace fat::integration {

// The integration defaults: the one record of parinteg under DoisBotoes, on one page with
// the stock, accounts and invoicing groups. Nothing else reads the record.
class Parinteg : public ui::ConfigRecordWindow
{
    Q_OBJECT
public:
    explicit Parinteg(QWidget *parent = nullptr);

    QTabWidget *pages() const { return pages_; }
    QGroupBox *frame(int number) const; // 1 stock, 2 accounts, 3 invoicing
    QComboBox *list(const QString &field) const; // tipodeb, refex, tipocobr, tdoc, tmov, natopera
    QLineEdit *textBox(const QString &field) const; // numr, descricao, grup, cctp, numeos
    QButtonGroup *frete() const { return frete_; }

    // The entries of a code list as (code, name); the accounts lists are empty unless
    // parametr.integrarec is on and the accounts database is installed.
    static QList<QPair<QString, QString>> accountsList(data::Database &db, const QString &table);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *codeList(const QString &field, int digits, const QList<QPair<QString, QString>> &entries);
    QComboBox *typeList(const QString &field, const QList<QPair<QString, QString>> &entries);
    QLineEdit *text(const QString &field);
    // Shows `code` with " - " and its name in a type list, adding the entry when the list lacks it.
    static void showType(QComboBox *box, const QString &code, const QList<QPair<QString, QString>> &entries);

    QTabWidget *pages_ = nullptr;
    QList<QGroupBox *> frames_;
    QHash<QString, QComboBox *> lists_;
    QHash<QString, QLineEdit *> texts_;
    QHash<QComboBox *, QList<QPair<QString, QString>>> typeEntries_;
    QButtonGroup *frete_ = nullptr;
};

} // namespace fat::integration
