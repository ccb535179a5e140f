/*
 * Edits the invoice print parameters kept in fatura.partnota: items per invoice, the size of the
 * amount in words, and the firm whose form is used. The constructor ties each control to its field
 * by a binding with read, write and setEditable functions, and the base window works through those
 * bindings. An edit begins only once editStarting has locked the row, and commit checks the item
 * count against the chosen form before the base class saves. registerPrintWindows makes the window
 * and the blank-sheet layout known at startup.
 */
#include "invoices_out/printpartnota.h"

#include "invoices_out/printlayouts.h"
#include "shell/windowregistry.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace fat::invoices_out {

using data::Row;
using data::WriteResult;

Partnota::Partnota(QWidget *parent)
    : ui::ConfigRecordWindow(QStringLiteral("partnota"), QStringLiteral("fatura.partnota"), u'S', false, parent)
{
    setWindowTitle(QStringLiteral("Parâmetros de nota fiscal"));
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    // Closing gives back the menu bar and the main toolbar.
    setEnablesOnClose(ui::Target::MainToolbar);

    auto *tabs = new QTabWidget(body());
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Parâmetros de nota fiscal"));
    auto *form = new QFormLayout(page);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs);

    nproduto_ = addSpin(QStringLiteral("Tnproduto"), QStringLiteral("nproduto"),
                        QStringLiteral("Nº de itens na nota fiscal"), 99, page);
    // addSpin creates the label and names it "L" plus the field name, so it has to run before this
    // lookup, and the two names must agree.
    form->addRow(findChild<QLabel *>(QStringLiteral("Lnproduto")), nproduto_);
    auto *extenso = new QGroupBox(QStringLiteral("Valor por extenso"), page);
    auto *ext = new QFormLayout(extenso);
    linExtenso_ = addSpin(QStringLiteral("Tlin_extenso"), QStringLiteral("lin_extenso"),
                          QStringLiteral("Número de linhas"), 3, extenso);
    colExtenso_ = addSpin(QStringLiteral("Tcol_extenso"), QStringLiteral("col_extenso"),
                          QStringLiteral("Número de colunas"), 215, extenso);
    ext->addRow(findChild<QLabel *>(QStringLiteral("Llin_extenso")), linExtenso_);
    ext->addRow(findChild<QLabel *>(QStringLiteral("Lcol_extenso")), colExtenso_);
    form->addRow(extenso);

    // The form the invoices print on: one of the layouts the program holds, never typed.
    auto *caption = new QLabel(QStringLiteral("Formulário da nota fiscal"), page);
    caption->setObjectName(QStringLiteral("Lcliente"));
    cliente_ = new QComboBox(page);
    cliente_->setObjectName(QStringLiteral("Tcliente"));
    for (const QString &firm : formFirms())
        cliente_->addItem(firm, firm);
    caption->setBuddy(cliente_);
    ui::FieldBinding b;
    b.field = QStringLiteral("cliente");
    b.widget = cliente_;
    // With nothing selected the stored text is returned unchanged, so saving another field does
    // not wipe a firm name that the list lacks.
    b.read = [this] { return cliente_->currentIndex() >= 0 ? cliente_->currentData() : QVariant(storedCliente_); };
    b.write = [this](const QVariant &v) {
        storedCliente_ = v.toString();
        // findData gives -1 for a name not in the list, which leaves the combo without a
        // selection; storedCliente_ is set first so that read can still return the text.
        cliente_->setCurrentIndex(cliente_->findData(printing::formName(storedCliente_)));
    };
    b.setEditable = [this](bool on) { cliente_->setEnabled(on); };
    this->form().bind(b);
    form->addRow(caption, cliente_);
}

QStringList Partnota::formFirms()
{
    QStringList out;
    // A firm is offered only if formLayoutOf knows it, so the list cannot hold a choice that the
    // print flow would refuse for want of a layout.
    for (const QString &firm : {QStringLiteral("lumbrena"), QStringLiteral("zambrelito"), QStringLiteral("dolmesan")})
        if (!formLayoutOf(firm).isEmpty())
            out << firm;
    return out;
}

QSpinBox *Partnota::addSpin(const QString &name, const QString &field, const QString &label, int max, QWidget *into)
{
    auto *caption = new QLabel(label, into);
    caption->setObjectName(u'L' + field);
    auto *box = new QSpinBox(into);
    box->setObjectName(name);
    // The minimum is 1, so zero items, lines or columns cannot be entered.
    box->setRange(1, max);
    caption->setBuddy(box);
    ui::FieldBinding b;
    b.field = field;
    b.widget = box;
    b.read = [box] { return QVariant::fromValue(Decimal(box->value())); };
    b.write = [box](const QVariant &v) {
        // A value that is not a Decimal goes through toLongLong; an empty one becomes 0 there and
        // shows as 1, the lowest the box allows.
        const qint64 n = v.canConvert<Decimal>() ? v.value<Decimal>().toInteger() : v.toLongLong();
        box->setValue(int(n)); // a stored value out of range shows clamped
    };
    // Read-only rather than disabled, so the box still receives the focus and the clicks that
    // eventFilter handles.
    b.setEditable = [box](bool on) { box->setReadOnly(!on); };
    form().bind(b);
    // Entering a box selects its whole content.
    box->installEventFilter(this);
    return box;
}

QWidget *Partnota::firstControl() const { return nproduto_; }

bool Partnota::eventFilter(QObject *watched, QEvent *event)
{
    // The selection waits for the event loop because the box's own handling of the focus or click
    // would otherwise undo it. With the box as context, the call is dropped if the box is
    // destroyed first.
    if (event->type() == QEvent::FocusIn)
        if (auto *box = qobject_cast<QSpinBox *>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    // The base filter runs before alterando() is tested, since the press itself may start the
    // edit. Returning true afterwards keeps the press from the box, so its arrows do not step a
    // value that is not being edited.
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool result = ui::ConfigRecordWindow::eventFilter(watched, event);
    // A click whose edit was refused (the record locked elsewhere) changes nothing.
    if (press && !alterando() && qobject_cast<QSpinBox *>(watched))
        return true;
    return result;
}

void Partnota::showStored()
{
    const auto row = currentRow();
    if (!row)
        return;
    // Filling the controls emits change signals that would pass for the user's typing, so they are
    // blocked meanwhile. A control added to the window needs its own blocker here.
    const QSignalBlocker b1(nproduto_), b2(linExtenso_), b3(colExtenso_), b4(cliente_);
    form().show(*row);
}

bool Partnota::editStarting(const Row &row, bool fromControl)
{
    // The lock is taken however the edit starts: button, click, arrow or typed value.
    if (lockRow(row.id()))
        return true;
    // Restoring is put off until the control has finished the change it is reporting; doing it at
    // once would alter the box in the middle of its own signal.
    if (fromControl) // a typed value or an arrow changed the box before the refusal
        QTimer::singleShot(0, this, [this] { showStored(); });
    return false;
}

WriteResult Partnota::commit(Row &row)
{
    // The limit comes from the firm in the row being saved, so changing only the form can also be
    // refused. On a form of 20 lines, 20 items pass and 21 are refused, with nproduto named as the
    // field at fault.
    const QString cliente = row.text(QStringLiteral("cliente"));
    const int rows = formItemRows(cliente);
    const qint64 n = row.decimal(QStringLiteral("nproduto")).toInteger();
    if (rows > 0 && n > rows)
        return WriteResult::refused(
            WriteResult::Kind::Other,
            QStringLiteral("O formulário de %1 comporta no máximo %2 linhas de itens.").arg(cliente.trimmed()).arg(rows),
            QStringLiteral("nproduto"));
    return ui::ConfigRecordWindow::commit(row);
}

void registerPrintWindows(shell::WindowRegistry &registry)
{
    // Only a factory is registered: each call builds a new window, owned by the parent it is
    // given.
    registry.add(QStringLiteral("partnota"), [](QWidget *parent) -> ui::WorkWindow * { return new Partnota(parent); });
    // The blank-sheet invoice's report layout is found by name from the start.
    registerNotafolha();
}

} // namespace fat::invoices_out
