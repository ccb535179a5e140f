/*
 * Builds the form for the integration settings kept in fatura.parinteg, in three frames for stock,
 * accounts and invoicing. Each control is tied to its field by a binding whose read turns the
 * control into a stored value and whose write shows a stored value in it. The choices come from
 * other tables and may be empty when those are absent. Entering a list, or pressing Delete in some
 * of them, passes through eventFilter, which starts an edit before a value changes.
 */
#include "integration/parinteg.h"

#include "data/database.h"
#include "data/stockgateway.h"
#include "data/table.h"
#include "ui/session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace fat::integration {

using Entries = QList<QPair<QString, QString>>;

namespace {

// Reads the bytes as Latin-1, so it suits plain ASCII names; accented captions use QStringLiteral
// instead.
QString f(const char *name) { return QString::fromLatin1(name); }

// Numeric codes become whole numbers, so a Decimal 12.00 lists as "12", the same form the bindings
// write into the boxes. The exact type is checked so that text codes, which might also convert,
// keep their own characters.
QString codeText(const QVariant &v)
{
    if (v.canConvert<Decimal>() && v.userType() == qMetaTypeId<Decimal>())
        return QString::number(v.value<Decimal>().toInteger());
    return v.toString();
}

// A table or column that the dictionary lacks gives an empty list, not an error, so the form still
// opens with nothing to choose from.
Entries rowsOf(data::Database &db, const QString &table, const QString &code, const QString &name)
{
    Entries out;
    const data::TableDef *def = db.dictionary().table(table);
    if (!def || !def->field(code) || !def->field(name))
        return out;
    for (const data::Row &r : data::Table(db, table).rows())
        out.append({codeText(r.value(code)).trimmed(), r.text(name)});
    return out;
}

} // namespace

// The lists of the accounts system are read only when its database is there and the integrarec
// parameter is on. Otherwise the list is empty, and a code can still be typed because codeList()
// makes editable boxes.
Entries Parinteg::accountsList(data::Database &db, const QString &table)
{
    if (!db.hasDatabase(data::DbContas) || !ui::Session::instance().parametr().logical(f("integrarec")))
        return {};
    return rowsOf(db, data::DbContas + u'.' + table, f("codigo"), f("descr"));
}

Parinteg::Parinteg(QWidget *parent) : ConfigRecordWindow(QStringLiteral("parinteg"), QStringLiteral("fatura.parinteg"), u'S', false, parent)
{
    setDisables(ui::Target::MenuBar);
    setEnablesOnClose(ui::Target::MenuBar | ui::Target::MainToolbar);
    data::Database &base = db();

    pages_ = new QTabWidget(body());
    auto *page = new QWidget;
    // The page has to be in pages_ before any field is made, because text(), codeList() and
    // typeList() take pages_->widget(0) as parent.
    pages_->addTab(page, QStringLiteral("Dados integração"));
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pages_);
    auto *column = new QVBoxLayout(page);
    // Each call appends to frames_, so the order of calls fixes the numbers that frame(int)
    // accepts: 1 stock, 2 accounts, 3 invoicing.
    auto frame = [&](const QString &caption) {
        auto *g = new QGroupBox(caption, page);
        frames_ << g;
        column->addWidget(g);
        return new QFormLayout(g);
    };

    Entries documentTypes;
    for (const data::StockType &t : data::StockGateway(base).documentTypes())
        documentTypes.append({t.code, t.name});
    QFormLayout *stock = frame(QStringLiteral("Controle de Estoque"));
    stock->addRow(QStringLiteral("Tipo do Documento"), typeList(f("tdoc"), documentTypes));
    stock->addRow(QStringLiteral("Tipo de Movimento"),
                  typeList(f("tmov"), rowsOf(base, QStringLiteral("geral.tipomov"), f("tmov"), f("nome"))));

    QFormLayout *accounts = frame(QStringLiteral("Financeiro"));
    accounts->addRow(QStringLiteral("Tipo de débito"), codeList(f("tipodeb"), 2, accountsList(base, f("tipodoc"))));
    accounts->addRow(QStringLiteral(" Referência Externa"), codeList(f("refex"), 2, accountsList(base, f("refexter"))));
    accounts->addRow(QStringLiteral("Nº"), text(f("numr")));
    accounts->addRow(QStringLiteral("Descrição"), text(f("descricao")));
    accounts->addRow(QStringLiteral("Tipo de cobrança"), codeList(f("tipocobr"), 2, accountsList(base, f("tipocobr"))));
    accounts->addRow(QStringLiteral("Grupo"), text(f("grup")));
    accounts->addRow(QStringLiteral("C/C"), text(f("cctp")));

    QFormLayout *invoicing = frame(QStringLiteral("Faturamento"));
    Entries natures;
    for (const auto &[code, name] : rowsOf(base, QStringLiteral("geral.natopera"), f("nato"), f("nome")))
        natures.append({code, QString()}); // the list offers the codes alone
    invoicing->addRow(QStringLiteral("Natureza da operação"), codeList(f("natopera"), 5, natures));
    auto *freightBox = new QWidget(page);
    auto *freightRow = new QHBoxLayout(freightBox);
    freightRow->setContentsMargins(0, 0, 0, 0);
    frete_ = new QButtonGroup(this);
    frete_->setObjectName(QStringLiteral("frete"));
    // The button ids are the stored values: 1 for Emitente, 2 for Destinatário. Changing the order
    // of the captions would change the meaning of existing records.
    int id = 1;
    for (const QString &caption : {QStringLiteral("Emitente"), QStringLiteral("Destinatário")}) {
        auto *b = new QRadioButton(caption, freightBox);
        frete_->addButton(b, id++);
        freightRow->addWidget(b);
        watch(b);
    }
    ui::FieldBinding freight;
    freight.field = f("frete");
    freight.widget = freightBox;
    // checkedId() is -1 when no button is checked, and this is stored as 0.
    freight.read = [this]() -> QVariant { return QVariant::fromValue(Decimal(std::max(0, frete_->checkedId()))); };
    freight.write = [this](const QVariant &v) {
        const int code = int(v.value<Decimal>().toInteger());
        if (QAbstractButton *b = frete_->button(code)) {
            b->setChecked(true);
        } else {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted while both are cleared. Any value without a button, such as 0, ends up here.
            frete_->setExclusive(false);
            for (QAbstractButton *b : frete_->buttons())
                b->setChecked(false);
            frete_->setExclusive(true);
        }
    };
    form().bind(freight);
    invoicing->addRow(QStringLiteral("Frete por conta"), freightBox);
    QLineEdit *numeos = text(f("numeos"));
    invoicing->addRow(QStringLiteral("Número da OS"), numeos);
    column->addStretch();
}

// Numbers start at 1; one outside the range gives nullptr.
QGroupBox *Parinteg::frame(int number) const
{
    return number >= 1 && number <= frames_.size() ? frames_[number - 1] : nullptr;
}

QComboBox *Parinteg::list(const QString &field) const { return lists_.value(field); }
QLineEdit *Parinteg::textBox(const QString &field) const { return texts_.value(field); }

QLineEdit *Parinteg::text(const QString &field)
{
    auto *box = new QLineEdit(pages_->widget(0));
    box->setObjectName(field);
    const data::FieldDef *def = tableDef().field(field);
    texts_.insert(field, box);
    // Numeric fields accept digits alone, up to the field's width, and an empty box reads as 0.
    // Other fields use the form's text binding, and a field the table lacks gets a box without a
    // binding.
    if (def && def->type == data::FieldType::Numeric) {
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(def->width)), box));
        ui::FieldBinding b;
        b.field = field;
        b.widget = box;
        b.read = [box]() -> QVariant { return QVariant::fromValue(Decimal(box->text().toLongLong())); };
        b.write = [box](const QVariant &v) { box->setText(QString::number(v.value<Decimal>().toInteger())); };
        form().bind(b);
    } else if (def) {
        form().bindText(*def, box);
    }
    return box;
}

// An editable list for numeric codes: the entries are suggestions, and any number of up to
// `digits` digits can be typed. NoInsert keeps typed codes from being added to the list.
QComboBox *Parinteg::codeList(const QString &field, int digits, const Entries &entries)
{
    auto *box = new QComboBox(pages_->widget(0));
    box->setObjectName(field);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), box));
    // Code and description in two columns; the box shows the code.
    auto *model = new QStandardItemModel(0, 2, box);
    for (const auto &[code, name] : entries)
        model->appendRow({new QStandardItem(code), new QStandardItem(name)});
    auto *view = new QTreeView(box);
    view->setRootIsDecorated(false);
    view->header()->hide();
    box->setModel(model);
    box->setView(view);
    box->setModelColumn(0);
    lists_.insert(field, box);
    ui::FieldBinding b;
    b.field = field;
    b.widget = box;
    // The value comes from the text, not from the selected row, so unlisted codes are kept.
    // Leading zeros are lost ("05" is stored as 5) and a blank reads as 0.
    b.read = [box]() -> QVariant { return QVariant::fromValue(Decimal(box->currentText().trimmed().toLongLong())); };
    b.write = [box](const QVariant &v) {
        // The selection is dropped first, because setEditText() changes the text alone and would
        // leave an earlier row current.
        box->setCurrentIndex(-1);
        box->setEditText(QString::number(v.value<Decimal>().toInteger()));
    };
    form().bind(b);
    watch(box);
    box->installEventFilter(this);
    if (box->lineEdit()) {
        box->lineEdit()->installEventFilter(this);
        // textEdited fires for typing but not for text set by the program, so loading a record
        // through write does not start an edit.
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] { editFromControl(); });
    }
    return box;
}

// Selects the row of a code, adding one when no row fits. The name is looked up in upper case but
// the row keeps the code as stored: with an entry "A", a stored "a" shows with the name of "A" and
// is read back as "a".
void Parinteg::showType(QComboBox *box, const QString &code, const Entries &entries)
{
    QString name;
    const QString upper = code.toUpper();
    for (const auto &[c, n] : entries)
        if (c == upper)
            name = n;
    int at = box->findData(code);
    if (at < 0 || box->itemText(at) != code + QStringLiteral(" - ") + name) {
        // A stored code the table lacks shows with what was found for it (nothing).
        for (int i = box->count() - 1; i >= int(entries.size()); --i)
            box->removeItem(i);
        box->addItem(code + QStringLiteral(" - ") + name, code);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

QComboBox *Parinteg::typeList(const QString &field, const Entries &entries)
{
    auto *box = new QComboBox(pages_->widget(0));
    box->setObjectName(field);
    for (const auto &[code, name] : entries)
        box->addItem(code + QStringLiteral(" - ") + name, code);
    lists_.insert(field, box);
    // Kept for eventFilter(), which needs the same entries to call showType() when Delete blanks
    // the list.
    typeEntries_.insert(box, entries);
    ui::FieldBinding b;
    b.field = field;
    b.widget = box;
    // The code is taken from the row's data, since the visible text also holds the name.
    b.read = [box]() -> QVariant { return box->currentData().toString(); };
    b.write = [box, entries](const QVariant &v) { showType(box, v.toString(), entries); };
    form().bind(b);
    watch(box);
    box->installEventFilter(this);
    return box;
}

bool Parinteg::eventFilter(QObject *watched, QEvent *event)
{
    QComboBox *box = qobject_cast<QComboBox *>(watched);
    if (!box && watched->parent())
        box = qobject_cast<QComboBox *>(watched->parent()); // the edit of an editable list
    // Only boxes registered in lists_ are handled; other controls fall through to the base class.
    const bool ours = box && lists_.values().contains(box);
    if (ours && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Entering a list by the keyboard or the mouse starts an edit; the window's own focus does not.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            editFromControl();
    }
    // Delete empties tdoc and tmov to a blank code and sets natopera to 0. In the other lists it
    // goes on to the base class and keeps its usual effect.
    if (ours && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        const QString field = lists_.key(box);
        if (field == u"tdoc" || field == u"tmov") {
            editFromControl();
            // The edit may not have started, so the value changes only if alterando() holds after
            // editFromControl(). The key is consumed either way, so the control does not act on it
            // by itself.
            if (alterando())
                showType(box, QString(), typeEntries_.value(box));
            return true;
        }
        if (field == u"natopera") {
            editFromControl();
            if (alterando()) {
                box->setCurrentIndex(-1);
                box->setEditText(QStringLiteral("0"));
            }
            return true;
        }
    }
    return ConfigRecordWindow::eventFilter(watched, event);
}

} // namespace fat::integration
