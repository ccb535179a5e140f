#pragma once

#include <QDate>
#include <QLineEdit>

namespace fat::ui {

// A date box of the selection windows: dd/mm/yyyy, empty for an open end.
class DateBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);
    void setDate(const QDate &date);
    // The date typed; a null date when the box is empty. `ok` false for a text that is no date.
    QDate date(bool *ok = nullptr) const;
};

} // namespace fat::ui
