#pragma once

#include "ui/lookupwindow.h"

class QLineEdit;
class QTabWidget;

namespace fat::masters {

class CodeCombo;

// Suppliers: the list with quick searches by corporate name and by code, the three address
// pages, the CPF and CNPJ tests when a box is left while editing and at the save of a new
// supplier, and the line of business and type lists.
class Pfornece : public ui::LookupWindow
{
    Q_OBJECT
public:
    explicit Pfornece(QWidget *parent = nullptr);
    static ui::RecordDeclaration declaration();

    QLineEdit *searchName() const { return searchName_; }
    QLineEdit *searchCode() const { return searchCode_; }
    QTabWidget *addressPages() const { return addresses_; }
    // A box of the edit page by its field ("nome", "cgce"); the CPF box of page 0..2.
    QLineEdit *box(const QString &field) const;
    QLineEdit *cpfBox(int page) const { return cpf_.value(page); }
    CodeCombo *ramo() const { return ramo_; }
    CodeCombo *tipo() const { return tipo_; }

    bool presalva() override;

protected:
    bool checkBox(const ui::FieldBinding &binding) override;
    void actionEnded() override;
    void atualiza_campos() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *addBox(QWidget *page, QGridLayout *grid, int row, const QString &field, const QString &label,
                      const QString &mask = {}, bool upper = false, int maxLength = 0);
    // Puts the stored value back when it is not empty and keeps the focus in the box.
    void goToFound(std::optional<qint64> id, QLineEdit *box);

    QHash<QString, QLineEdit *> boxes_;
    QList<QLineEdit *> cpf_;
    QTabWidget *addresses_ = nullptr;
    QLineEdit *searchName_ = nullptr;
    QLineEdit *searchCode_ = nullptr;
    CodeCombo *ramo_ = nullptr;
    CodeCombo *tipo_ = nullptr;
    QLineEdit *statistics_[4] = {};
};

} // namespace fat::masters
