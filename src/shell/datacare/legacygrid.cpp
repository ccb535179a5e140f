/*
 * Shows legacy records in an editable table, one row per record and one column per layout field,
 * and hands the edited text back at fixed widths. The constructor fills the table, and records()
 * rebuilds the list from whatever the cells hold at the time of the call.
 */
#include "shell/datacare/legacygrid.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fat::datacare {

// The layout is kept by reference, so it must outlive the dialog.
LegacyGrid::LegacyGrid(const LegacyLayout &layout, const QList<LegacyRecord> &records, QWidget *parent)
    : QDialog(parent), layout_(layout)
{
    setWindowTitle(layout.table);
    table_ = new QTableWidget(int(records.size()), int(layout.fields.size()), this);
    QStringList headers;
    for (const LegacyField &f : layout.fields)
        headers << f.name;
    table_->setHorizontalHeaderLabels(headers);
    QFont fixed(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    table_->setFont(fixed);
    for (int r = 0; r < records.size(); ++r)
        for (int c = 0; c < layout.fields.size(); ++c)
            table_->setItem(r, c, new QTableWidgetItem(records[r].value(c)));
    table_->resizeColumnsToContents();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button emits rejected(), so it is routed to accept() to end the dialog as
    // accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto *box = new QVBoxLayout(this);
    box->addWidget(table_);
    box->addWidget(buttons);
    resize(1000, 600);
}

QList<LegacyRecord> LegacyGrid::records() const
{
    QList<LegacyRecord> out;
    for (int r = 0; r < table_->rowCount(); ++r) {
        LegacyRecord rec;
        for (int c = 0; c < layout_.fields.size(); ++c) {
            const QTableWidgetItem *item = table_->item(r, c);
            // Padding matters later: legacyRow() joins two raw fields and counts on the first
            // filling its width.
            const int width = layout_.fields[c].width;
            rec << (item ? item->text() : QString()).left(width).leftJustified(width, u' ');
        }
        out << rec;
    }
    return out;
}

} // namespace fat::datacare
