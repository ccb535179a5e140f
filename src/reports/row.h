#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace fat::reports {

// The names of a row's values, in the order they were first set. Rows given the same
// names in the same order share one instance, so a row of a large report holds only its
// values: no per-row hash of names. Instances live as long as the program.
class RowKeys
{
public:
    static const RowKeys *empty();

    int size() const { return int(names_.size()); }
    const QStringList &names() const { return names_; }
    const QString &name(int i) const { return names_.at(i); }
    int indexOf(const QString &name) const;

    // These names and `name` after them; `name` must not be one of them.
    const RowKeys *with(const QString &name) const;
    // The extension by `name` made last, when its name is `name`; null otherwise.
    const RowKeys *lastWith(const QString &name) const
    {
        const RowKeys *n = last_.load(std::memory_order_acquire);
        return n && n->names_.constLast() == name ? n : nullptr;
    }

    RowKeys() = default;
    RowKeys(const RowKeys &) = delete;
    RowKeys &operator=(const RowKeys &) = delete;

private:
    QStringList names_;
    QHash<QString, int> index_;
    mutable std::mutex mutex_;
    mutable std::vector<std::unique_ptr<RowKeys>> next_;
    mutable std::atomic<const RowKeys *> last_{nullptr};
};

// One row of a report's data: values by field name. Reads and writes by name as a hash
// would; the names themselves are shared with the other rows of the same shape.
class Row
{
public:
    Row() = default;
    Row(std::initializer_list<std::pair<QString, QVariant>> values);
    // Values in the order of `keys`; missing ones are null.
    Row(const RowKeys *keys, QVariantList values);

    QVariant value(const QString &name) const
    {
        const int i = indexOf(name);
        return i < 0 ? QVariant() : values_.at(i);
    }
    QVariant value(const QString &name, const QVariant &fallback) const
    {
        const int i = indexOf(name);
        return i < 0 ? fallback : values_.at(i);
    }
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    int indexOf(const QString &name) const { return keys_ ? keys_->indexOf(name) : -1; }

    void insert(const QString &name, const QVariant &value) { slot(name) = value; }
    void insert(const QString &name, QVariant &&value) { slot(name) = std::move(value); }
    QVariant &operator[](const QString &name) { return slot(name); }
    QVariant operator[](const QString &name) const { return value(name); }

    // By position, in the order of `keys()`.
    const QVariant &at(int i) const { return values_.at(i); }
    QVariant &valueAt(int i) { return values_[i]; }

    qsizetype size() const { return values_.size(); }
    qsizetype count() const { return values_.size(); }
    bool isEmpty() const { return values_.isEmpty(); }
    void reserve(qsizetype n) { values_.reserve(n); }
    QStringList keys() const { return keys_ ? keys_->names() : QStringList(); }
    const RowKeys *shape() const { return keys_; }

    // Same names holding equal values, whatever their order.
    bool operator==(const Row &other) const;
    bool operator!=(const Row &other) const { return !(*this == other); }

    template <typename R, typename V>
    class Iterator
    {
    public:
        Iterator(R *row, int i) : row_(row), i_(i) {}
        const QString &key() const { return row_->keys_->name(i_); }
        V &value() const { return row_->values_[i_]; }
        V &operator*() const { return value(); }
        Iterator &operator++()
        {
            ++i_;
            return *this;
        }
        bool operator==(const Iterator &o) const { return i_ == o.i_; }
        bool operator!=(const Iterator &o) const { return i_ != o.i_; }

    private:
        R *row_;
        int i_;
    };
    using iterator = Iterator<Row, QVariant>;
    using const_iterator = Iterator<const Row, const QVariant>;

    iterator begin()
    {
        values_.detach();
        return iterator(this, 0);
    }
    iterator end() { return iterator(this, int(values_.size())); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, int(values_.size())); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

private:
    QVariant &slot(const QString &name);

    const RowKeys *keys_ = nullptr;
    QVariantList values_;
};

} // namespace fat::reports
