#pragma once

#include "ui/recordwindow.h"

class QComboBox;
class QLineEdit;

namespace fat::admin {

// The company register. Its current row is the selected company of the run.
class Empresa : public fat::ui::TelaCadastro
{
    Q_OBJECT
public:
    explicit Empresa(QWidget *parent = nullptr);

    QLineEdit *searchBox() const { return search_; }
    QComboBox *typeList() const { return tipo_; }
    QLineEdit *box(const QString &name) const;

    bool presalva() override;
    // Quick search: the first company whose legal name begins with the text.
    void pesquisa(const QString &text);

protected:
    void atualiza_campos() override;
    bool checkBox(const fat::ui::FieldBinding &binding) override;
    fat::data::WriteResult writeRelated(const fat::data::Row &saved, const fat::data::Row *old,
                                        SaveKind kind) override;
    fat::data::WriteResult deleteRelated(const fat::data::Row &row) override;
    void showEvent(QShowEvent *event) override;
    void stateChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addTypeList();
    void atua_tipo();

    QLineEdit *search_ = nullptr;
    QComboBox *tipo_ = nullptr;
    bool positioned_ = false;
};

} // namespace fat::admin
