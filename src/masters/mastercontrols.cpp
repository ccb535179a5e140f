/*
 * Makes the parts that register and listing windows share: a code list bound to a form field,
 * search boxes, address pages, statistics, listing buttons, and the checks that go with them. No
 * function keeps state of its own; what must last lives in the widgets or in the lambdas connected
 * to them. Focus reasons tie the parts together: entry by mouse, Tab or shortcut can start an edit
 * through EditOnEntry, while the code here moves the focus with OtherFocusReason, which cannot.
 */
#include "masters/mastercontrols.h"

#include "data/database.h"
#include "masters/masterrules.h"
#include "reports/layout.h"
#include "reports/output.h"
#include "reports/registry.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QEvent>
#include <QFocusEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <memory>

namespace fat::masters {

// fill() runs while no code is held, so the list opens with no row chosen. `activated` comes from
// the user's pick and not from setCurrentIndex(), so setCode() stays silent.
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
        // The item's data keeps the code as stored even when its label is trimmed, because
        // findData() in showCode() compares whole strings: a held "1" would not match a stored "
        // 1".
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
    // A blank code chooses no row, even if the table has a row with a blank code. At -1 Qt shows
    // the placeholder instead of an item.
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
    // Reads code_ and not the current item, so a code missing from the table is read back
    // unchanged. Writing goes through setCode() and emits no codePicked.
    b.read = [this]() -> QVariant { return code_; };
    b.write = [this](const QVariant &v) { setCode(v.toString()); };
    // Read-only while browsing: a pick then only starts the edit.
    b.setEditable = nullptr;
    return form.bind(b);
}

void CodeCombo::keyPressEvent(QKeyEvent *event)
{
    // Delete works like a pick: the new code is held first, then announced, here as an empty
    // string.
    if (clearsOnDelete && event->key() == Qt::Key_Delete) {
        setCode(QString());
        emit codePicked(code_);
        return;
    }
    QComboBox::keyPressEvent(event);
}

namespace {

// Presses the window's edit button when the user enters the watched control. It never consumes the
// event, so the control still gets its focus. The QPointer turns null if the window is destroyed
// first.
class EditOnEntry : public QObject
{
public:
    EditOnEntry(ui::TelaCadastro *window, QObject *parent) : QObject(parent), window_(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *control = qobject_cast<QWidget *>(watched);
        // starting_ shuts out a focus event that arrives while oitoBotoes() is still running,
        // which would press the button a second time.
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
        // Still browsing means that the edit did not start, so the focus is left alone. Otherwise
        // it goes back to the control, in case starting the edit moved it to another box.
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
    // The control owns the filter, so both go together. Qt runs the filter installed last before
    // the earlier ones.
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

AddressPages addAddressPages(ui::TelaCadastro *window, const QString &cnpjLabel, const AddressBoxMaker &addBox,
                             const std::function<void(QLineEdit *)> &bindCpf)
{
    const QString cepMask = QStringLiteral("99999-999");
    const QString cgcMask = QStringLiteral("99 999 999/9999 99");
    AddressPages out;
    out.tabs = new QTabWidget(window->editPage());
    out.tabs->setObjectName(QStringLiteral("Enderecos"));
    const QStringList pageNames = {QStringLiteral("Principal"), QStringLiteral("Entrega"), QStringLiteral("Cobrança")};
    // The endings run parallel to pageNames: page 1 gives "logra" + "e" = "lograe", page 0 the
    // bare "logra".
    const QStringList endings = {QString(), QStringLiteral("e"), QStringLiteral("c")};
    QList<QLineEdit *> firsts;
    for (int p = 0; p < 3; ++p) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("Page") + pageNames[p]);
        auto *grid = new QGridLayout(page);
        const QString e = endings[p];
        int row = 0;
        firsts << addBox(page, grid, row++, QStringLiteral("logra") + e, QStringLiteral("Logradouro"), {}, false);
        addBox(page, grid, row++, QStringLiteral("nume") + e, QStringLiteral("Número"), {}, false);
        addBox(page, grid, row++, QStringLiteral("compl") + e, QStringLiteral("Complemento"), {}, false);
        addBox(page, grid, row++, QStringLiteral("bair") + e, QStringLiteral("Bairro"), {}, false);
        addBox(page, grid, row++, QStringLiteral("cida") + e, QStringLiteral("Cidade"), {}, false);
        addBox(page, grid, row++, QStringLiteral("esta") + e, QStringLiteral("UF"), {}, true);
        addBox(page, grid, row++, QStringLiteral("cep") + e, QStringLiteral("CEP"), cepMask, false);
        auto *cpfCaption = new QLabel(QStringLiteral("CPF"), page);
        auto *cpf = new QLineEdit(page);
        cpf->setObjectName(QStringLiteral("Tcpf") + e);
        grid->addWidget(cpfCaption, row, 0);
        grid->addWidget(cpf, row++, 1);
        // The CPF does not go through addBox, since its three boxes share one field; only their
        // object names carry the ending (Tcpf, Tcpfe, Tcpfc).
        bindCpf(cpf);
        cpf->setReadOnly(true);
        cpf->installEventFilter(window); // lock on focus, edit on a click, the checks when left
        out.cpf << cpf;
        addBox(page, grid, row++, QStringLiteral("cgc") + e, cnpjLabel, cgcMask, false);
        addBox(page, grid, row++, QStringLiteral("inscm") + e, QStringLiteral("Insc.Municipal"), {}, false);
        addBox(page, grid, row++, QStringLiteral("insc") + e, QStringLiteral("Insc.Estadual"), {}, false);
        out.tabs->addTab(page, pageNames[p]);
    }
    const QList<QLineEdit *> cpfBoxes = out.cpf;
    // One flag for the three handlers: setText() on the other boxes emits their textChanged too,
    // and the flag makes those calls return at once. The lambdas own it together, as this function
    // returns before they run.
    auto syncing = std::make_shared<bool>(false);
    for (QLineEdit *cpf : cpfBoxes)
        QObject::connect(cpf, &QLineEdit::textChanged, window, [cpfBoxes, cpf, syncing](const QString &) {
            if (*syncing)
                return;
            *syncing = true;
            for (QLineEdit *other : cpfBoxes)
                if (other != cpf)
                    other->setText(cpf->text());
            *syncing = false;
        });
    // Connected only after the pages are added, since adding the first one also emits
    // currentChanged.
    QObject::connect(out.tabs, &QTabWidget::currentChanged, window, [window, firsts](int page) {
        if (!window->incluindo())
            return;
        if (page == 0)
            window->posiciona_cursor();
        else
            firsts.value(page)->setFocus(Qt::OtherFocusReason);
    });
    return out;
}

// Box i goes to row i / 2, column 2 or 4, with its label just before it. For i = 3 that is row 1,
// "Valor" in column 3 and the box in column 4. `captions` needs two entries and `names` four, as
// at() accepts no index past the end.
QWidget *addStatistics(QWidget *parent, const QStringList &captions, const QStringList &names, QLineEdit *(&out)[4])
{
    auto *stats = new QWidget(parent);
    auto *sg = new QGridLayout(stats);
    sg->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        auto *e = new QLineEdit(stats);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setObjectName(names.at(i));
        out[i] = e;
        if (i % 2 == 0)
            sg->addWidget(new QLabel(captions.at(i / 2), stats), i / 2, 0);
        sg->addWidget(new QLabel(i % 2 == 0 ? QStringLiteral("Data") : QStringLiteral("Valor"), stats), i / 2,
                      1 + (i % 2) * 2);
        sg->addWidget(e, i / 2, 2 + (i % 2) * 2);
    }
    return stats;
}

void orderOnHeadings(QTableView *grid, const QString &nameField, QObject *context,
                     const std::function<void(const QStringList &)> &setOrder)
{
    grid->horizontalHeader()->setSectionsClickable(true);
    // The section is the logical column, so its place on screen does not matter. An empty list
    // stands for key order; clicks past the second column change nothing.
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, context, [setOrder, nameField](int section) {
        if (section == 0)
            setOrder({});
        else if (section == 1)
            setOrder({nameField});
    });
}

bool refuseBox(ui::TelaCadastro *window, const ui::FieldBinding &binding, const QString &title, const QString &text)
{
    ui::messages().message(window, title, text, ui::Messages::Icon::Critical);
    const auto row = window->currentRow();
    // A box emptied over a stored "A" gets the "A" back. A stored blank is not written, as it
    // would wipe the text that the user has to correct.
    const QString before = row ? row->text(binding.field) : QString();
    if (!before.trimmed().isEmpty())
        binding.write(before);
    binding.widget->setFocus(Qt::OtherFocusReason);
    return false;
}

// The checks go on after a failure, so the user gets the messages of one save attempt together;
// `ok` only ever goes from true to false.
bool partnerChecksAtSave(const std::function<QString(const char *field)> &text,
                         const std::function<void(const QString &title, const QString &text)> &show)
{
    const QString dots = QStringLiteral("Atenção ...");
    const QString excl = QStringLiteral("Atenção !!!");
    bool ok = true;
    if (text("nome").trimmed().isEmpty()) {
        show(dots, QStringLiteral("R.Social - não informado."));
        ok = false;
    }
    if (text("fanta").trimmed().isEmpty()) {
        show(dots, QStringLiteral("Nome Fantasia - não informado."));
        ok = false;
    }
    const QString cpf = text("cpf");
    const bool hasCpf = !cpf.trimmed().isEmpty();
    if (hasCpf && !cpfAceito(cpf)) {
        show(excl, QStringLiteral("CPF inválido."));
        ok = false;
    }
    const std::pair<const char *, const char *> cnpjs[] = {
        {"cgc", "CGC Principal"}, {"cgce", "CGC Entrega"}, {"cgcc", "CGC Cobrança"}};
    for (const auto &[field, name] : cnpjs) {
        const QString cgc = text(field);
        if (cgc.trimmed().isEmpty())
            continue;
        const QString n = QString::fromUtf8(name);
        // A CNPJ beside a CPF still has its digits checked, so one box can give two messages. A
        // valid CPF with three valid CNPJs gives three, one for each.
        if (hasCpf) {
            show(excl, n + QStringLiteral(" não pode ser informado junto com CPF."));
            ok = false;
        }
        if (!cnpjAceito(cgc)) {
            show(excl, n + QStringLiteral(" inválido."));
            ok = false;
        }
    }
    return ok;
}

QHBoxLayout *addListingButtons(QWidget *window, const std::function<void(bool preview)> &run, QPushButton **video)
{
    auto *buttons = new QHBoxLayout;
    // The order of the calls is the order on screen. The print and preview handlers hold their own
    // copy of `run`, so the caller's function object need not outlive this call.
    const auto button = [&](const char *name, const char *text, const char *tip) {
        auto *b = new QPushButton(QString::fromUtf8(text), window);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(tip));
        buttons->addWidget(b);
        return b;
    };
    QPushButton *shown = button("Video", "Vídeo", "Relatório no video");
    QObject::connect(shown, &QPushButton::clicked, window, [run] { run(true); });
    QObject::connect(button("Relatorio", "Imprime", "Imprime relatório"), &QPushButton::clicked, window,
                     [run] { run(false); });
    QObject::connect(button("final", "Fecha", "Fecha esta janela"), &QPushButton::clicked, window, &QWidget::close);
    buttons->addStretch();
    // `video` may be null. The layout is returned without a parent, so the caller has to add it to
    // the window's own.
    if (video)
        *video = shown;
    return buttons;
}

bool showListing(QWidget *parent, const QString &layoutName, const reports::Dataset &rows, const QDate &date,
                 bool preview)
{
    const auto layout = reports::ReportRegistry::instance().find(layoutName);
    if (!layout)
        return false;
    const reports::ReportPages pages = layout->layOut(rows, date.isValid() ? date : QDate::currentDate());
    if (preview)
        reports::ReportOutput::instance().preview(pages, parent);
    else
        reports::ReportOutput::instance().print(pages, parent);
    return true;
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
