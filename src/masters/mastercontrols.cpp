#include "masters/mastercontrols.h"

#include "data/database.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>

namespace fat::masters {

CodeCombo::CodeCombo(const QString &objectName, const QString &table, const QString &codeField,
                     const QString &nameField, QWidget *parent, bool trimCode)
    : QComboBox(parent), table_(table), codeField_(codeField), nameField_(nameField), trimCode_(trimCode)
{
    setObjectName(objectName);
    setEditable(false);
    fill();
    connect(this, &QComboBox::activated, this, [this](int index) {
        code_ = index < 0 ? QString() : itemData(index).toString();
        emit codePicked(code_);
    });
}

void CodeCombo::fill()
{
    const QSignalBlocker block(this);
    clear();
    for (const data::Row &r : data::Database::current().table(table_).rows()) {
        const QString code = r.text(codeField_);
        addItem((trimCode_ ? code.trimmed() : code) + QStringLiteral(" - ") + r.text(nameField_).trimmed(), code);
    }
    showCode();
}

void CodeCombo::setCode(const QString &code)
{
    code_ = code;
    showCode();
}

void CodeCombo::showCode()
{
    const QSignalBlocker block(this);
    const int at = code_.trimmed().isEmpty() ? -1 : findData(code_);
    setCurrentIndex(at);
    // A code the table does not hold still shows, with an empty name.
    setPlaceholderText((trimCode_ ? code_.trimmed() : code_) + QStringLiteral(" - "));
}

ui::FieldBinding &CodeCombo::bindTo(ui::RecordForm &form, const QString &field)
{
    ui::FieldBinding b;
    b.field = field;
    b.widget = this;
    b.read = [this]() -> QVariant { return code_; };
    b.write = [this](const QVariant &v) { setCode(v.toString()); };
    // Read-only while browsing: a pick then only starts the edit.
    b.setEditable = nullptr;
    return form.bind(b);
}

void CodeCombo::keyPressEvent(QKeyEvent *event)
{
    if (clearsOnDelete && event->key() == Qt::Key_Delete) {
        setCode(QString());
        emit codePicked(code_);
        return;
    }
    QComboBox::keyPressEvent(event);
}

namespace {

class EditOnEntry : public QObject
{
public:
    EditOnEntry(ui::TelaCadastro *window, QObject *parent) : QObject(parent), window_(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *control = qobject_cast<QWidget *>(watched);
        if (!control || !window_ || event->type() != QEvent::FocusIn || starting_)
            return false;
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const bool entered = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                             || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        if (!entered || !window_->browsing() || !window_->currentRow())
            return false;
        starting_ = true;
        window_->oitoBotoes(2); // the edit button: its lock, its state
        starting_ = false;
        if (!window_->browsing())
            control->setFocus(Qt::OtherFocusReason);
        return false;
    }

private:
    QPointer<ui::TelaCadastro> window_;
    bool starting_ = false;
};

} // namespace

void startEditOnEntry(ui::TelaCadastro *window, QWidget *control)
{
    control->installEventFilter(new EditOnEntry(window, control));
}

QList<QLineEdit *> addSearchArea(QWidget *listPage, const QList<std::pair<QString, QString>> &labelsAndNames)
{
    QList<QLineEdit *> out;
    auto *area = new QGridLayout;
    area->addWidget(new QLabel(QStringLiteral("Pesquisa"), listPage), 0, 0);
    area->addWidget(new QLabel(QStringLiteral("Rápida"), listPage), 1, 0);
    int column = 1;
    for (const auto &[label, name] : labelsAndNames) {
        auto *caption = new QLabel(label, listPage);
        auto *box = new QLineEdit(listPage);
        box->setObjectName(name);
        caption->setBuddy(box);
        area->addWidget(caption, 0, column);
        area->addWidget(box, 1, column);
        ++column;
        out << box;
    }
    if (auto *l = qobject_cast<QBoxLayout *>(listPage->layout()))
        l->addLayout(area);
    return out;
}

bool cadastrosPermitidos(QWidget *parent)
{
    if (ui::Session::instance().right(QStringLiteral("cadastros")))
        return true;
    ui::messages().message(parent, QStringLiteral("Atenção !!!"),
                           QStringLiteral("Usuário sem permissão para acessar os cadastros."),
                           ui::Messages::Icon::Information);
    return false;
}

} // namespace fat::masters
