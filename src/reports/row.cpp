#include "reports/row.h"

namespace fat::reports {

const RowKeys *RowKeys::empty()
{
    // Never destroyed: rows in static storage may outlive any order of destruction.
    static const RowKeys *const root = new RowKeys;
    return root;
}

int RowKeys::indexOf(const QString &name) const
{
    // A handful of names: comparing them is cheaper than hashing the one sought.
    if (names_.size() <= 8) {
        for (int i = 0; i < names_.size(); ++i)
            if (names_.at(i) == name)
                return i;
        return -1;
    }
    return index_.value(name, -1);
}

const RowKeys *RowKeys::with(const QString &name) const
{
    if (const RowKeys *n = lastWith(name))
        return n;
    std::lock_guard lock(mutex_);
    for (const auto &n : next_)
        if (n->names_.constLast() == name) {
            last_.store(n.get(), std::memory_order_release);
            return n.get();
        }
    auto n = std::make_unique<RowKeys>();
    n->names_ = names_;
    n->names_.append(name);
    n->index_ = index_;
    n->index_.insert(name, int(names_.size()));
    const RowKeys *made = n.get();
    next_.push_back(std::move(n));
    last_.store(made, std::memory_order_release);
    return made;
}

Row::Row(std::initializer_list<std::pair<QString, QVariant>> values)
{
    values_.reserve(qsizetype(values.size()));
    for (const auto &[name, value] : values)
        insert(name, value);
}

Row::Row(const RowKeys *keys, QVariantList values) : keys_(keys), values_(std::move(values))
{
    const int n = keys ? keys->size() : 0;
    if (values_.size() != n)
        values_.resize(n);
}

QVariant &Row::slot(const QString &name)
{
    const RowKeys *keys = keys_ ? keys_ : RowKeys::empty();
    // Rows are mostly filled in one order: the next name is then the one the shape had
    // next last time, and is known not to be among those already set.
    const RowKeys *next = keys->lastWith(name);
    if (!next) {
        if (const int i = keys->indexOf(name); i >= 0)
            return values_[i];
        next = keys->with(name);
    }
    keys_ = next;
    values_.append(QVariant());
    return values_.last();
}

bool Row::operator==(const Row &other) const
{
    if (size() != other.size())
        return false;
    if (keys_ == other.keys_)
        return values_ == other.values_;
    for (int i = 0; i < values_.size(); ++i) {
        const int j = other.indexOf(keys_->name(i));
        if (j < 0 || !(values_.at(i) == other.values_.at(j)))
            return false;
    }
    return true;
}

} // namespace fat::reports
