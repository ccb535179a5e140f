#include "masters/supplierbox.h"

#include "core/decimal.h"
#include "data/database.h"
#include "data/error.h"
#include "data/table.h"
#include "ui/pagedcombo.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTimer>

namespace fat::masters {

using data::Filter;

namespace {
const QString Forneced = QStringLiteral("geral.forneced");
const QString Forn = QStringLiteral("forn");
const QString Nome = QStringLiteral("nome");

// A typed or picked "<code>" or "<code> - <name>".
std::optional<qint64> leadingCode(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,6})(\\s+-.*)?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toLongLong();
}

// The suppliers offered for a typed text, by code or by name, code 0 never.
QList<data::Row> suppliersFor(const QString &typed, int limit)
{
    const QString t = typed.trimmed();
    Filter f;
    f.add(Forn, Filter::Op::Greater, QVariant::fromValue(Decimal(0)));
    if (const auto code = leadingCode(t)) {
        f.add(Forn, Filter::Op::GreaterOrEqual, QVariant::fromValue(Decimal(*code)));
    } else if (!t.isEmpty()) {
        f.beginsWith(Nome, t).orderBy({Nome});
    }
    try {
        return data::Database::current().table(Forneced).rows(f.limit(limit));
    } catch (const data::DataError &) {
        return {};
    }
}
} // namespace

SupplierBox::SupplierBox(QWidget *parent) : QComboBox(parent), offers_(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("Tcforn"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setModel(offers_);
    // The list offered is the query's, not a filter of what the box already holds.
    auto *c = new QCompleter(offers_, this);
    c->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    setCompleter(c);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        offer(text);
        if (completer() && offers_->rowCount() > 0) {
            // As wide as the offers ("12 - Indústria ..."), not as the box.
            QRect wide = rect();
            wide.setWidth(ui::fitListToEntries(completer()->popup(), 0, offers_->rowCount(), width()));
            completer()->complete(wide);
        }
    });
}

void SupplierBox::offer(const QString &typed)
{
    const QString keep = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    {
        const QSignalBlocker block(this);
        offers_->clear();
        for (const data::Row &r : suppliersFor(typed, Offered)) {
            auto *item = new QStandardItem(r.decimal(Forn).toString(0) + QStringLiteral(" - ") + r.text(Nome).trimmed());
            item->setData(QVariant::fromValue<qlonglong>(r.decimal(Forn).toInteger()), Qt::UserRole);
            offers_->appendRow(item);
        }
        setCurrentIndex(-1);
    }
    lineEdit()->setText(keep);
    lineEdit()->setCursorPosition(cursor);
}

void SupplierBox::setCode(qint64 code)
{
    const QString text = code == 0 ? QString() : QString::number(code);
    lineEdit()->setText(text);
    // Entered, the code is selected as a whole, so typing replaces it.
    QTimer::singleShot(0, lineEdit(), [edit = lineEdit()] { edit->selectAll(); });
    lineEdit()->selectAll();
}

void SupplierBox::showPopup()
{
    // Opened, the list starts at the code shown (or the name typed).
    offer(lineEdit()->text());
    ui::fitListToEntries(view(), 0, offers_->rowCount(), width());
    QComboBox::showPopup();
}

std::optional<qint64> SupplierBox::code() const
{
    const QString t = lineEdit()->text().trimmed();
    if (t.isEmpty())
        return 0;
    if (const auto c = leadingCode(t))
        return c;
    const QList<data::Row> named = suppliersFor(t, 1);
    if (named.isEmpty())
        return std::nullopt;
    return named.first().decimal(Forn).toInteger();
}

QWidget *SupplierDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return new SupplierBox(parent);
}

void SupplierDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<SupplierBox *>(editor);
    if (!box)
        return;
    const QVariant v = index.data(Qt::EditRole);
    qint64 code = 0;
    if (v.metaType() == QMetaType::fromType<Decimal>())
        code = v.value<Decimal>().toInteger();
    else
        code = leadingCode(v.toString()).value_or(0);
    // Not again while the box is being committed (the row's change comes back here).
    if (box->code() != code)
        box->setCode(code);
}

void SupplierDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = qobject_cast<SupplierBox *>(editor);
    if (!box)
        return;
    // A name no supplier has leaves the row as it was.
    if (const auto code = box->code())
        model->setData(index, *code == 0 ? QString() : QString::number(*code), Qt::EditRole);
}

} // namespace fat::masters
