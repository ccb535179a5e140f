/*
 * Builds the tabbed settings window and ties each control to one field of a ParameterRecord. The
 * add functions create a control, connect it and file it in a map; showValues() walks those maps
 * to fill the controls, and changed() carries user input back to the record. An edit begins in
 * editStarting(), which takes the record's lock, and ends in commit() and saved(), or in undone().
 * The window's own Row arguments are ignored, since the values travel through record_. Controls
 * must exist before applySiblings() runs, and that must come before the first showValues(), which
 * looks at whether a check box is enabled.
 */
#include "shell/admin/parametros.h"

#include "core/decimal.h"
#include "data/database.h"
#include "data/refreshtimer.h"
#include "shell/admin/realignment.h"
#include "ui/messages.h"
#include "ui/session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fat::admin {

using fat::data::Row;
using fat::data::WriteResult;

namespace {
// This field holds the number of the chosen button instead of a letter, so it has no entry in
// optionGroups() and is handled separately when read and written.
const QString Baixaprod = QStringLiteral("baixaprod");
} // namespace

Parametros::Parametros(QWidget *parent)
    : ConfigRecordWindow(QStringLiteral("parametr"), ParametrTable, u'S', false, parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // However it was opened (the tools toolbar disables both bars), closing gives both back.
    setEnablesOnClose(fat::ui::Target::MenuBar | fat::ui::Target::MainToolbar);
    record_ = std::make_unique<ParameterRecord>(db());
    siblings_ = SiblingAvailability::of(db());

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QTabWidget(body());
    pages_->setObjectName(QStringLiteral("pages"));
    layout->addWidget(pages_);

    QWidget *calc = addPage(QStringLiteral("&Cálculo"));
    addOptions(calc, QStringLiteral("Opcalcicms"), QStringLiteral("calc_icms"), QStringLiteral("Cálculo de ICMS"),
               {QStringLiteral("Por Estado"), QStringLiteral("Por material")});
    addOptions(calc, QStringLiteral("Opcodtribut"), QStringLiteral("codtrib"), QStringLiteral("Código da tributação"),
               {QStringLiteral("Por natureza da operação"), QStringLiteral("Por material")});
    addOptions(calc, QStringLiteral("Opdesconto"), QStringLiteral("desconto"), QStringLiteral("Desconto"),
               {QStringLiteral("Sem desconto"), QStringLiteral("Por nota fiscal"), QStringLiteral("Por material")});
    addOptions(calc, QStringLiteral("Opmododesc"), QStringLiteral("mododesc"), QString(),
               {QStringLiteral("Em percentual"), QStringLiteral("Em valor")});
    addCheck(calc, QStringLiteral("Tsubstrib"), QStringLiteral("substrib"), QStringLiteral("Substituição tributária"));
    addHeading(calc, QStringLiteral("Duplicatas/Fichas"));
    addSpinner(calc, QStringLiteral("Tnparc"), QStringLiteral("nparcela"), QStringLiteral("Nº de parcelas"), 0, 999);
    addCheck(calc, QStringLiteral("Tferiado"), QStringLiteral("feriado"), QStringLiteral("Adiar vctos em feriado"));
    addHeading(calc, QStringLiteral("Frete"));
    addCheck(calc, QStringLiteral("Tfreteicms"), QStringLiteral("freteicms"), QStringLiteral("Frete na base do ICMS"));
    addCheck(calc, QStringLiteral("Tsomafret"), QStringLiteral("somafret"), QStringLiteral("Somar ao total da nota"));
    addHeading(calc, QStringLiteral("Peso total"));
    addCheck(calc, QStringLiteral("Check1"), QStringLiteral("multipeso"),
             QStringLiteral("Multiplicar peso do produto por qtde"));
    addHeading(calc, QStringLiteral("Preço unitário"));
    // The spin box clamps what it is given: a stored 1 would show as 2 here. Signals are blocked
    // while showing, so the clamped number is not recorded as a change.
    addSpinner(calc, QStringLiteral("Tcdecimal"), QStringLiteral("ndecimal"), QStringLiteral("Nº casas decimais"), 2, 6);

    QWidget *num = addPage(QStringLiteral("&Numeração"));
    addHeading(num, QStringLiteral("Numerar automaticamente"));
    addCheck(num, QStringLiteral("Tautonota"), QStringLiteral("autonota"), QStringLiteral("Nota fiscal"));
    addCheck(num, QStringLiteral("Tautoped"), QStringLiteral("autopedi"), QStringLiteral("Pedidos"));
    addCheck(num, QStringLiteral("Tautoficha"), QStringLiteral("autoficha"), QStringLiteral("Fichas"));
    addCheck(num, QStringLiteral("Tautodup"), QStringLiteral("autodupli"), QStringLiteral("Duplicatas"));
    addHeading(num, QStringLiteral("Próximo número"));
    addText(num, QStringLiteral("Tnumeroent"), QStringLiteral("numeroent"), QStringLiteral("Nota fiscal de entrada"),
            true, 10);
    addText(num, QStringLiteral("Tnumerosai"), QStringLiteral("numerosai"), QStringLiteral("Nota fiscal de saída"),
            true, 10);
    addText(num, QStringLiteral("Tnumeroped"), QStringLiteral("numeroped"), QStringLiteral("Pedido"), true, 10);
    addCheck(num, QStringLiteral("Tnumeseq"), QStringLiteral("numeseq"),
             QStringLiteral("Nº sequencial para entrada/saída"));
    addText(num, QStringLiteral("Tlogotipo"), QStringLiteral("logotipo"), QStringLiteral("Logotipo"), false, 15);
    addText(num, QStringLiteral("Tcabecalho"), QStringLiteral("cabec"), QStringLiteral("Cabeçalho"), false, 15);

    QWidget *integ = addPage(QStringLiteral("&Integração"));
    addHeading(integ, QStringLiteral("Integração"));
    addCheck(integ, QStringLiteral("Tintegra"), QStringLiteral("integramat"),
             QStringLiteral("Integrar com Gerência de Materiais"));
    addOptions(integ, QStringLiteral("Oppreco"), QStringLiteral("precomat"), QStringLiteral("Pesquisar preço"),
               {QStringLiteral("Nenhum"), QStringLiteral("Atacado"), QStringLiteral("Varejo")});
    addCheck(integ, QStringLiteral("Tcancela"), QStringLiteral("cancmat"),
             QStringLiteral("Excluir lançamento ao cancelar NF"));
    addOptions(integ, QStringLiteral("Opalinhamat"), QStringLiteral("alinhamat"), QStringLiteral("Alinhar material"),
               {QStringLiteral("à direita"), QStringLiteral("à esquerda")});
    addCheck(integ, QStringLiteral("Tintpagar"), QStringLiteral("integrapag"),
             QStringLiteral("Integrar com Contas a Pagar"));
    addCheck(integ, QStringLiteral("Tintreceb"), QStringLiteral("integrarec"),
             QStringLiteral("Integrar com Contas a Receber"));
    addCheck(integ, QStringLiteral("Tagrupaped"), QStringLiteral("agrupaped"),
             QStringLiteral("Agrupar pedidos no lançamento de NF"));
    addOptions(integ, QStringLiteral("Tbaixaprod"), Baixaprod, QStringLiteral("Baixa estoque"),
               {QStringLiteral("Com pedido"), QStringLiteral("Com NF")});
    addText(integ, QStringLiteral("Tcomprime"), QStringLiteral("comptexto"), QStringLiteral("Compressão de textos"),
            false, 0);

    for (QWidget *page : {calc, num, integ}) {
        auto *grid = static_cast<QGridLayout *>(page->layout());
        // The row after the last control takes the spare height, which keeps the controls together
        // at the top.
        grid->setRowStretch(nextRow(page), 1);
        // Column 2 takes the spare width, so controls in column 1 stay at their own size.
        grid->setColumnStretch(2, 1);
    }
    // Must precede showValues(), which unticks disabled check boxes.
    applySiblings();
    showValues();
    // Another station's save shows while this one only looks.
    connect(&fat::data::RefreshTimer::instance(), &fat::data::RefreshTimer::refresh, this, [this] {
        // reload() clears the pending edits, so a refresh during an edit would throw away what the
        // user has changed. Both the window's state and the record's are checked.
        if (!alterando() && !record_->editing()) {
            record_->reload();
            showValues();
        }
    });
}

Parametros::~Parametros() = default;

// Looks up by object name, the first name given to addCheck(), not by field name. The result is
// null when no check box has that name.
QCheckBox *Parametros::check(const QString &name) const
{
    return findChild<QCheckBox *>(name);
}

QSpinBox *Parametros::spinner(const QString &name) const
{
    return findChild<QSpinBox *>(name);
}

QLineEdit *Parametros::textBox(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

QWidget *Parametros::addPage(const QString &caption)
{
    auto *page = new QWidget(pages_);
    // One grid per page: labels in the first column, every box at the same left edge.
    new QGridLayout(page);
    pages_->addTab(page, caption);
    return page;
}

int Parametros::nextRow(QWidget *page)
{
    // A page seen for the first time starts at 0, and each call uses up a row. Call it once per
    // row and keep the result, as a second call would leave a gap.
    return rows_[page]++;
}

// Expects a page made by addPage(), because the layout is cast to a grid without a check. A null
// label leaves the first column empty, as for check boxes, which carry their own caption.
void Parametros::addRow(QWidget *page, QWidget *label, QWidget *control)
{
    auto *grid = static_cast<QGridLayout *>(page->layout());
    const int row = nextRow(page);
    if (label)
        grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1, Qt::AlignLeft);
}

void Parametros::addHeading(QWidget *page, const QString &text)
{
    auto *heading = new QLabel(text, page);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    // Spans the three columns, so a long heading does not widen the label column.
    static_cast<QGridLayout *>(page->layout())->addWidget(heading, nextRow(page), 0, 1, 3);
}

// The group box and the button group share one object name; lookups tell them apart by type. The
// caption is kept in groupLabels_ so that applySiblings() can disable it along with the buttons.
QButtonGroup *Parametros::addOptions(QWidget *page, const QString &name, const QString &field, const QString &label,
                                     const QStringList &captions)
{
    auto *caption = new QLabel(label, page);
    caption->setObjectName(u'L' + name);
    auto *frame = new QGroupBox(page);
    frame->setObjectName(name);
    auto *frameLayout = new QHBoxLayout(frame);
    auto *group = new QButtonGroup(this);
    group->setObjectName(name);
    for (int i = 0; i < captions.size(); ++i) {
        auto *option = new QRadioButton(captions.at(i), frame);
        option->setObjectName(name + QString::number(i + 1));
        // Ids start at 1 to match optionIndex() and optionLetter(). The order of the captions must
        // therefore follow the order of the letters in optionGroups(): for desconto, "Por nota
        // fiscal" is button 2 and stores "N".
        group->addButton(option, i + 1);
        frameLayout->addWidget(option);
        watch(option);
    }
    addRow(page, caption, frame);
    groups_.insert(name, group);
    groupField_.insert(name, field);
    groupLabels_.insert(name, caption);
    // idClicked comes from a click and not from setChecked(), so filling the window does not reach
    // this handler.
    connect(group, &QButtonGroup::idClicked, this, [this, field](int id) {
        if (field == Baixaprod)
            changed(field, QVariant::fromValue(fat::Decimal(id)));
        else if (const OptionGroup *g = optionGroupForField(field))
            changed(field, optionLetter(*g, id));
    });
    return group;
}

QCheckBox *Parametros::addCheck(QWidget *page, const QString &name, const QString &field, const QString &caption)
{
    auto *box = new QCheckBox(caption, page);
    box->setObjectName(name);
    addRow(page, nullptr, box);
    watch(box); // first: the edit starts before the change is recorded
    connect(box, &QCheckBox::clicked, this, [this, field](bool on) { changed(field, on); });
    checks_.insert(field, box);
    return box;
}

// The range limits what can be shown as well as typed, and the value is recorded as a Decimal.
QSpinBox *Parametros::addSpinner(QWidget *page, const QString &name, const QString &field, const QString &label,
                                 int min, int max)
{
    auto *caption = new QLabel(label, page);
    auto *box = new QSpinBox(page);
    box->setObjectName(name);
    box->setRange(min, max);
    caption->setBuddy(box);
    addRow(page, caption, box);
    watch(box);
    // Unlike clicked or textEdited, valueChanged is also emitted when the program sets the value.
    // This is why showValues() has to block signals and why changed() tests showing_.
    connect(box, &QSpinBox::valueChanged, this,
            [this, field](int v) { changed(field, QVariant::fromValue(fat::Decimal(v))); });
    spinners_.insert(field, box);
    return box;
}

// A length of 0 means free text with no limit set here. The number flag decides how the text is
// recorded and whether the box goes into numbers_ or texts_, which showValues() fills differently.
QLineEdit *Parametros::addText(QWidget *page, const QString &name, const QString &field, const QString &label,
                               bool number, int length)
{
    auto *caption = new QLabel(label, page);
    auto *box = new QLineEdit(page);
    box->setObjectName(name);
    caption->setBuddy(box);
    if (length > 0)
        box->setMaxLength(length);
    // The pattern accepts an empty box as well, so the handler below must cope with text that
    // holds no number.
    if (number)
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), box));
    if (length > 0) // as wide as what it takes, the comment text the rest of the row
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(length + 2, u'0')));
    if (length > 0) {
        addRow(page, caption, box);
    } else { // free text: to the page's right edge
        auto *grid = static_cast<QGridLayout *>(page->layout());
        const int row = nextRow(page);
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1, 1, 2);
    }
    watch(box);
    // Runs at each keystroke, so the record follows the text while it is typed. textEdited is not
    // emitted by setText(), which showValues() uses.
    connect(box, &QLineEdit::textEdited, this, [this, field, number](const QString &text) {
        // Text that does not parse, such as an emptied box, is recorded as a default Decimal.
        if (number)
            changed(field, QVariant::fromValue(fat::Decimal::parse(text.trimmed()).value_or(fat::Decimal())));
        else
            changed(field, text);
    });
    (number ? numbers_ : texts_).insert(field, box);
    return box;
}

// Single path from the controls to the record. It relies on the edit having been started already
// by the watch() connection, which is made before the control's own handler.
void Parametros::changed(const QString &field, const QVariant &value)
{
    // Values being shown come from the record and must not be written back as changes.
    if (showing_)
        return;
    if (!alterando()) {
        // The edit was refused (the record is held elsewhere): the control shows the record.
        showValues();
        return;
    }
    record_->setValue(field, value);
}

// Fills the controls from record_->value(), so pending edits are shown in preference to stored
// values. It can be called at any time without starting an edit or recording a change.
void Parametros::showValues()
{
    showing_ = true;
    QList<QObject *> blocked;
    for (auto it = groups_.cbegin(); it != groups_.cend(); ++it) {
        const QString field = groupField_.value(it.key());
        // Button 1 is the fallback, so the button looked up below always exists.
        int id = 1;
        if (field == Baixaprod) {
            // The stored number is the button id itself: 2 selects "Com NF", while 0 or 3 has no
            // button and falls back to 1.
            id = int(record_->value(field).value<fat::Decimal>().toInteger());
            if (!it.value()->button(id))
                id = 1;
        } else if (const OptionGroup *g = optionGroupForField(field)) {
            id = optionIndex(*g, record_->value(field).toString());
        }
        const QSignalBlocker block(it.value());
        // Checking one button unchecks the others, as the group is exclusive by default.
        it.value()->button(id)->setChecked(true);
    }
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it) {
        const QSignalBlocker block(it.value());
        // A disabled box shows unticked even if the field is stored as on. The stored value is not
        // altered by this, because no change is recorded and a save writes changed fields only.
        it.value()->setChecked(it.value()->isEnabled() && record_->value(it.key()).toBool());
    }
    for (auto it = spinners_.cbegin(); it != spinners_.cend(); ++it) {
        // Needed here above all, since setValue() emits valueChanged whenever the number differs.
        const QSignalBlocker block(it.value());
        it.value()->setValue(int(record_->value(it.key()).value<fat::Decimal>().toInteger()));
    }
    for (auto it = numbers_.cbegin(); it != numbers_.cend(); ++it) {
        const QSignalBlocker block(it.value());
        // Shown as a whole number, without any decimals the stored value may carry.
        it.value()->setText(QString::number(record_->value(it.key()).value<fat::Decimal>().toInteger()));
    }
    for (auto it = texts_.cbegin(); it != texts_.cend(); ++it) {
        const QSignalBlocker block(it.value());
        it.value()->setText(record_->value(it.key()).toString());
    }
    showing_ = false;
}

// The check boxes are found by field name but the option groups by control name, matching the keys
// used when they were filed. A renamed key would give a null pointer here.
void Parametros::applySiblings()
{
    // Switches of a sibling system that is not installed cannot be turned on here.
    if (!siblings_.stock) {
        checks_.value(QStringLiteral("integramat"))->setEnabled(false);
        checks_.value(QStringLiteral("cancmat"))->setEnabled(false);
        // Each button is disabled along with the caption, which sits outside the group box.
        // showValues() still marks the stored option, unlike the check boxes.
        for (const QString &name : {QStringLiteral("Oppreco"), QStringLiteral("Opalinhamat")}) {
            for (QAbstractButton *b : groups_.value(name)->buttons())
                b->setEnabled(false);
            groupLabels_.value(name)->setEnabled(false);
        }
    }
    if (!siblings_.accounts) {
        checks_.value(QStringLiteral("integrapag"))->setEnabled(false);
        checks_.value(QStringLiteral("integrarec"))->setEnabled(false);
    }
}

// The focus is set on the first showing only, so hiding and showing the window again leaves it
// where the user had it.
void Parametros::showEvent(QShowEvent *event)
{
    ConfigRecordWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (QAbstractButton *first = groups_.value(QStringLiteral("Opcalcicms"))->button(1))
        first->setFocus(Qt::OtherFocusReason);
}

QWidget *Parametros::firstControl() const
{
    return groups_.value(QStringLiteral("Opcalcicms"))->button(1);
}

// beginEdit() returns false only when the row lock is refused. The window then stays out of the
// edit, and changed() puts the control back to the record's value.
bool Parametros::editStarting(const Row &, bool)
{
    // However the edit starts, it holds the record lock in network mode.
    if (record_->beginEdit())
        return true;
    fat::ui::messages().notice(this, lockRefusedText(), 10);
    return false;
}

// The realignment runs on every save, as the last step inside the record's transaction, so it
// works with the new alignment already written. Example: alinhamat goes from "D" to "E" and the
// realigner refuses; the save is refused as a whole, and the edits stay pending with the lock
// still held.
WriteResult Parametros::commit(Row &)
{
    // The recorded alignment and the stored codes never disagree: a refused realignment
    // keeps the old alignment too.
    // The recorded alignment and the stored codes never disagree: a new alignment whose
    // realignment is refused is not kept either. With the alignment unchanged, the other
    // settings are kept and the refusal is reported after the save.
    const bool newAlignment = record_->changedFields().contains(QStringLiteral("alinhamat"));
    // Cleared first, so that a refusal kept from an earlier save is not reported again by saved().
    realignRefusal_.clear();
    return record_->save([this, newAlignment]() -> WriteResult {
        const RealignResult result = ItemCodeRealigner(db()).run();
        if (result.ok)
            return {};
        if (!newAlignment) {
            // Returning an empty result lets the commit go ahead; the text waits in
            // realignRefusal_ for saved() to show.
            realignRefusal_ = ItemCodeRealigner::message(result);
            return {};
        }
        return WriteResult::refused(WriteResult::Kind::Other, ItemCodeRealigner::message(result));
    });
}

// By now save() has read the rows again and emptied the edits, so showValues() displays what was
// really stored, in its normalised form.
void Parametros::saved(const Row &)
{
    if (!realignRefusal_.isEmpty())
        fat::ui::messages().message(this, QStringLiteral("ATENÇÃO !!!"), realignRefusal_,
                                    fat::ui::Messages::Icon::Critical);
    fat::ui::Session::instance().reloadParameters();
    showValues();
}

void Parametros::undone()
{
    // Must come before showValues(): cancel() drops the edits and reads the rows again, otherwise
    // the abandoned values would be shown. It also releases the lock if one was taken.
    record_->cancel();
    showValues();
}

} // namespace fat::admin
