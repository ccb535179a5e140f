/*
 * Fills a combo box from a database table through a paged model, and keeps Qt from measuring every
 * row. refill points the model at the table and then restores the code held before; setCode goes
 * from a code to its row and on to a list position, and codeAt goes the other way. A pick from the
 * list or by typing leaves through activated and then codePicked, while setCode selects with
 * signals blocked. A DataError caught in these lookups ends as an empty list, no row or no code.
 */
#include "ui/pagedcombo.h"

#include "data/database.h"
#include "data/error.h"
#include "ui/pagedmodel.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QListView>
#include <QProxyStyle>
#include <QScrollBar>

namespace fat::ui {

using data::Filter;
using data::Row;

namespace {
// The list drops below the box, never over it: a list laid over the box sizes itself by
// measuring every row, and puts a row under the click that opened it.
class DropDownStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

// Reads only the entries from first on: with first 20, count 12 and 25 rows, it measures rows 20
// to 24. Without a model it leaves the view alone and returns atLeast.
int fitListToEntries(QAbstractItemView *view, int first, int count, int atLeast)
{
    QAbstractItemModel *m = view->model();
    if (!m)
        return atLeast;
    const QFontMetrics fm(view->font());
    int widest = 0;
    const int last = std::min(m->rowCount(), first + count);
    for (int i = std::max(0, first); i < last; ++i)
        widest = std::max(widest, fm.horizontalAdvance(m->index(i, 0).data().toString()));
    // The item's own margins, the frame, and the scroll bar the list shows beside them.
    const int margins = 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 2 * view->frameWidth()
                        + fm.averageCharWidth() * 2 + view->verticalScrollBar()->sizeHint().width();
    const int width = std::max(atLeast, widest + margins);
    view->setMinimumWidth(width);
    return width;
}

PagedCombo::PagedCombo(const QString &objectName, const QString &table, const QString &codeField,
                       const QStringList &order, std::function<QString(const Row &)> textOf, QWidget *parent)
    : QComboBox(parent), table_(table), codeField_(codeField), order_(order), textOf_(std::move(textOf))
{
    setObjectName(objectName);
    // The column takes the member textOf_, since the parameter of nearly the same name has already
    // been moved from.
    model_ = new PagedRowModel({{codeField, QString(), {}, false, textOf_}}, this);
    setModel(model_);
    setModelColumn(0);
    auto *dropDown = new DropDownStyle;
    // setStyle does not take ownership of the style, so the combo becomes its parent and frees it.
    dropDown->setParent(this);
    setStyle(dropDown);
    // Rows all one height: the list measures one row, not every row of the table.
    if (auto *list = qobject_cast<QListView *>(view()))
        list->setUniformItemSizes(true);
    // Sizing by contents would read every row.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    setMaxVisibleItems(12);
    // activated fires for the user's picks and is emitted by typeAhead, but not by
    // setCurrentIndex, so selecting in code sends no codePicked.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { emit codePicked(codeAt(index)); });
}

void PagedCombo::refill()
{
    // The code must be read before the model changes, because the same index may stand for another
    // row afterwards.
    const QVariant held = currentIndex() >= 0 ? codeAt(currentIndex()) : QVariant();
    try {
        if (!data::Database::current().dictionary().contains(table_)) {
            model_->clear();
            return;
        }
        model_->setSource(table_, Filter().orderBy(order_));
        model_->refresh();
    } catch (const data::DataError &) {
        model_->clear();
    }
    // If the held code's row is gone, setCode still shows the code as placeholder text.
    if (held.isValid())
        setCode(held);
}

int PagedCombo::rowCountListed() const { return model_->rowCount(); }

std::optional<Row> PagedCombo::rowOf(const QVariant &code) const
{
    try {
        if (!data::Database::current().dictionary().contains(table_))
            return std::nullopt;
        return data::Database::current().table(table_).first(Filter().equal(codeField_, code).limit(1));
    } catch (const data::DataError &) {
        return std::nullopt;
    }
}

int PagedCombo::indexOf(const QVariant &code) const
{
    // Two steps: the code finds its row in the table, then the model tells where that row stands
    // in the list. Failing at either gives -1.
    const std::optional<Row> r = rowOf(code);
    if (!r)
        return -1;
    try {
        return model_->positionOf(*r);
    } catch (const data::DataError &) {
        return -1;
    }
}

QVariant PagedCombo::codeAt(int index) const
{
    try {
        const std::optional<Row> r = model_->rowAt(index);
        return r ? r->value(codeField_) : QVariant();
    } catch (const data::DataError &) {
        return {};
    }
}

void PagedCombo::setCode(const QVariant &code)
{
    const QSignalBlocker block(this);
    // A Decimal is blank when it is zero, any other type when its trimmed text is empty: Decimal 0
    // clears the box, but the text "0" is looked up.
    const bool blank = !code.isValid() || (code.canConvert<Decimal>() && code.userType() == qMetaTypeId<Decimal>()
                                               ? code.value<Decimal>().isZero()
                                               : code.toString().trimmed().isEmpty());
    if (blank) {
        setCurrentIndex(-1);
        setPlaceholderText(QString());
        return;
    }
    const int index = indexOf(code);
    setCurrentIndex(index);
    if (index < 0) {
        // A code without its row still shows.
        const QString text = code.userType() == qMetaTypeId<Decimal>() ? code.value<Decimal>().toString(0)
                                                                        : code.toString();
        // The text code "57" without a row shows as "57 - ".
        setPlaceholderText(text + QStringLiteral(" - "));
    }
}

void PagedCombo::showPopup()
{
    // As wide as the entries it shows when it opens (those are read anyway).
    const int from = std::max(0, currentIndex());
    // Must precede the base call, which opens the list. With entry 40 current and 12 visible,
    // entries 40 to 51 are measured; with none current, it starts at 0.
    fitListToEntries(view(), from, maxVisibleItems(), width());
    QComboBox::showPopup();
}

void PagedCombo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        // The selection stays as it is here; acting on the signal is left to whoever listens.
        emit cleared();
        return;
    }
    const QString text = event->text();
    // Printable keys without Ctrl or Alt go to the table search and do not reach QComboBox's own
    // key search.
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typeAhead(text);
        return;
    }
    QComboBox::keyPressEvent(event);
}

void PagedCombo::typeAhead(const QString &text)
{
    // Keys at most a second apart build one prefix: 1 and then 2 looks for 12, but after a longer
    // pause 2 starts afresh.
    if (!typed_.isValid() || typed_.elapsed() > 1000)
        prefix_.clear();
    prefix_ += text;
    typed_.restart();
    try {
        data::Database &db = data::Database::current();
        if (order_.isEmpty() || !db.dictionary().contains(table_))
            return;
        // The first order field is the one searched, and its type decides between matching a
        // beginning and matching a whole number.
        const data::FieldDef *f = db.dictionary().require(table_).field(order_.first());
        if (!f)
            return;
        data::Table t = db.table(table_);
        std::optional<Row> found;
        if (f->type == data::FieldType::Character) {
            // Tried as typed and then in capitals: "ab" first, then "AB".
            for (const QString &p : {prefix_, prefix_.toUpper()}) {
                found = t.first(Filter().beginsWith(f->name, p).orderBy(order_).limit(1));
                if (found)
                    break;
            }
        } else {
            // A number must match whole, so typing 12 looks for code 1 and then for code 12, not
            // for codes that begin with 1. Text that is no number finds nothing.
            bool ok = false;
            const qint64 code = prefix_.trimmed().toLongLong(&ok);
            if (ok)
                found = t.first(Filter().equal(f->name, QVariant::fromValue(Decimal(code))).limit(1));
        }
        if (!found)
            return;
        const int index = model_->positionOf(*found);
        setCurrentIndex(index);
        // setCurrentIndex does not emit this itself; without it the constructor's connection would
        // send no codePicked for a typed pick.
        emit activated(index);
    } catch (const data::DataError &) {
        // Nothing found is nothing picked.
    }
}

} // namespace fat::ui
