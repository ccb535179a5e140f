#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

class QStandardItemModel;

namespace fat::masters {

// The supplier of a material's supplier row: a drop-down that offers, as the user types, the
// suppliers whose code starts at the typed number (code order) or whose corporate name begins
// with the typed text (name order), a few at a time through the indexes; never the whole
// table. Each offer shows "<code> - <corporate name>".
class SupplierBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int Offered = 20;

    explicit SupplierBox(QWidget *parent = nullptr);

    // Shows `code` (blank for 0) selected as a whole.
    void setCode(qint64 code);
    // The supplier the box holds: the number typed or picked; for a typed name, the first
    // supplier so named; nullopt when a typed name matches none.
    std::optional<qint64> code() const;
    // Offers the suppliers for `typed` (what the box shows while typing).
    void offer(const QString &typed);
    QStandardItemModel *offers() const { return offers_; }
    void showPopup() override;

private:
    QStandardItemModel *offers_ = nullptr;
};

// The "Fornecedor" column of the work list edited with a SupplierBox.
class SupplierDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

} // namespace fat::masters
