/*
 * Builds the window over geral.tributac with two treatment combos, a reduction percentage and two
 * check boxes, each bound to its field by a small read/write pair. The lists and the limit of the
 * reduction come from Tributacao. An inclusion is checked as a whole in presalva(), whereas an
 * edit has its reduction checked in checkBox(), so a change to that limit must keep both paths in
 * step.
 */
#include "lookup/ptributa.h"

#include "lookup/rateboxes.h"
#include "lookup/tributacao.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace fat::lookup {

ui::RecordDeclaration Ptributa::declaration()
{
    ui::RecordDeclaration s;
    s.window = QStringLiteral("ptributa");
    s.table = QStringLiteral("geral.tributac");
    s.key = {QStringLiteral("trib"), QStringLiteral("Código"), QStringLiteral("XXX")};
    s.name = {QStringLiteral("nome"), QStringLiteral("Descrição")};
    s.singular = QStringLiteral("Tributação");
    s.gender = ui::Gender::Feminine;
    s.plural = QStringLiteral("Tributações");
    s.keyHeader = QStringLiteral("Código");
    s.listColumns = {{QStringLiteral("trib"), QStringLiteral("Código"), {}, false},
                     {QStringLiteral("nome"), QStringLiteral("Descrição"), {}, false}};
    s.keyEnding = ui::Gender::Feminine;
    s.duplicateText = QStringLiteral("Tributação %1 já cadastrada.");
    s.deleteRefusedText = QStringLiteral("Tributação %1 não pode ser excluida.");
    s.deleteRefusedArg = ui::RecordDeclaration::RefusedArg::NameUpper;
    return s;
}

Ptributa::Ptributa(QWidget *parent) : LookupWindow(declaration(), parent)
{
    pages()->setTabText(0, QStringLiteral("&Código de Situação Tributária"));
    auto *heading = new QLabel(QStringLiteral("Tributação"), editPage());
    // Rows are appended at rowCount(), so the order of the calls in this constructor is the order
    // on the page. The heading spans both columns.
    editLayout()->addWidget(heading, editLayout()->rowCount(), 0, 1, 2);
    tipi_ = addTreatment(QStringLiteral("tipi"), QStringLiteral("Tipi"), QStringLiteral("IPI"),
                         Tributacao::entradasIpi());
    ticms_ = addTreatment(QStringLiteral("ticms"), QStringLiteral("Ticms"), QStringLiteral("ICMS"),
                          Tributacao::entradasIcms());
    auto *icmsHeading = new QLabel(QStringLiteral("ICMS"), editPage());
    editLayout()->addWidget(icmsHeading, editLayout()->rowCount(), 0, 1, 2);
    // The field definition is dereferenced at once, so redicms must exist in the table's
    // definition.
    redicms_ = addPercentBox(form(), *tableDef().field(QStringLiteral("redicms")), editLayout(), editPage(),
                             QStringLiteral("Tredicms"), QStringLiteral("Redutor de ICMS"));
    // addPercentBox() only binds and places the box; the read-only start and the event filter have
    // to be set by the window.
    redicms_->setReadOnly(true);
    redicms_->installEventFilter(this);
    baseicms_ = addOption(QStringLiteral("icms_ipi"), QStringLiteral("Tbaseicms"),
                          QStringLiteral("Base de  cálculo com IPI"));
    destaca_ = addOption(QStringLiteral("destaca"), QStringLiteral("Destacar"), QStringLiteral("Destacar"));
}

// Adds a captioned combo for a one-character code and ties it to the form. The entries must start
// with their codes, since both directions of the binding depend on that character.
QComboBox *Ptributa::addTreatment(const QString &field, const QString &name, const QString &label,
                                  const QStringList &entries)
{
    auto *caption = new QLabel(label, editPage());
    auto *combo = new QComboBox(editPage());
    combo->setObjectName(name);
    combo->addItems(entries);
    caption->setBuddy(combo);
    addEditRow(caption, combo);
    // Not bound to the field as such: the first character of the picked entry is stored,
    // and a stored code that matches no entry leaves the combo empty.
    ui::FieldBinding b;
    b.field = field;
    b.widget = combo;
    // "3- Outros" is read as "3"; with nothing selected the value is an empty string.
    b.read = [combo]() -> QVariant { return combo->currentIndex() < 0 ? QString() : combo->currentText().left(1); };
    // The entries are captured by copy because the binding outlives this call.
    b.write = [combo, entries](const QVariant &v) { combo->setCurrentIndex(Tributacao::indiceDe(entries, v.toString())); };
    form().bind(b);
    watchControl(combo);
    connect(combo, &QComboBox::activated, this, [this] { revertIfBrowsing(); });
    return combo;
}

// Adds a check box bound as a boolean, without a caption of its own in the row.
QCheckBox *Ptributa::addOption(const QString &field, const QString &name, const QString &label)
{
    auto *box = new QCheckBox(label, editPage());
    box->setObjectName(name);
    addEditRow(nullptr, box);
    ui::FieldBinding b;
    b.field = field;
    b.widget = box;
    b.read = [box]() -> QVariant { return box->isChecked(); };
    b.write = [box](const QVariant &v) { box->setChecked(v.toBool()); };
    form().bind(b);
    watchControl(box);
    // clicked comes from the user and not from setChecked(), so showing a row through the binding
    // does not set off the revert.
    connect(box, &QCheckBox::clicked, this, [this] { revertIfBrowsing(); });
    return box;
}

// Runs through all the checks without stopping at the first failure, so one attempt can bring up
// several messages. The save may go on only if the inherited check and the three below pass.
bool Ptributa::presalva()
{
    bool ok = LookupWindow::presalva();
    const auto notGiven = [this](const QString &label) {
        ui::messages().message(this, QStringLiteral("Atenção ..."), label + QStringLiteral(" - não informado."),
                               ui::Messages::Icon::Critical);
    };
    if (tipi_->currentIndex() < 0) {
        notGiven(QStringLiteral("IPI"));
        ok = false;
    }
    if (ticms_->currentIndex() < 0) {
        notGiven(QStringLiteral("ICMS"));
        ok = false;
    }
    // The box can hold up to 999,99, so the limit is tested here: 100 passes and 100,01 is
    // refused.
    const Decimal reduction = form().find(QStringLiteral("redicms"))->read().value<Decimal>();
    if (!Tributacao::redutorAceito(reduction)) {
        ui::messages().message(this, QStringLiteral("Atenção ..."), Tributacao::redutorRecusado(),
                               ui::Messages::Icon::Critical);
        ok = false;
    }
    return ok;
}

bool Ptributa::checkBox(const ui::FieldBinding &binding)
{
    // An edit is saved without presalva: the reduction is refused when its box is left.
    if (binding.widget != redicms_ || incluindo())
        return true;
    if (Tributacao::redutorAceito(binding.read().value<Decimal>()))
        return true;
    ui::messages().message(this, QStringLiteral("Atenção !!!"), Tributacao::redutorRecusado(),
                           ui::Messages::Icon::Critical);
    // The stored value returns to the box: with 20 in the row, a typed 150 is refused and 20 is
    // shown again. Without a current row the box gets an empty value.
    const auto row = currentRow();
    binding.write(row ? row->value(binding.field) : QVariant());
    redicms_->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace fat::lookup
