#pragma once

#include "ui/recordwindow.h"

#include <functional>

namespace fat::lookup {

// What the lookup windows add to the record window:
// - controls other than text boxes (combos, check boxes, option buttons) that start an edit
//   of the shown row when entered or chosen while browsing;
// - checks of the key box of their own, run when the box is left and before a button of
//   OitoBotoes acts while the focus is still in it;
// - numeric codes in the key box: typed and compared as numbers, 0 counting as blank, shown
//   and named in the protocol's texts through `keyText` (right-aligned where the window's
//   readers seek them so).
class LookupWindow : public ui::TelaCadastro
{
    Q_OBJECT
public:
    using ui::TelaCadastro::TelaCadastro;

protected:
    // `control` starts an edit when it is entered while browsing a row (by mouse or keyboard);
    // `locks` says whether it takes the row lock when it gets the focus.
    void watchControl(QWidget *control, bool locks = true);
    // A choice made while browsing that started no edit is taken back.
    void revertIfBrowsing();
    // Starts an edit from `control`, the focus staying in it; false when none started.
    bool startEditFrom(QWidget *control);

    // Member: checks of the key box after the protocol's; false keeps the focus in the box.
    virtual bool checkKey() { return true; }

    // Makes the key a number of `digits` digits; `keyText` gives the code as the protocol's
    // texts show it (empty for 0).
    void useNumericKey(int digits, std::function<QString(qint64)> keyText);
    // The typed key counts as blank when `isBlank` says so (the cost centres' all-zero code).
    void blankKeyWhen(std::function<bool(const QString &)> isBlank);
    bool numericKey() const { return bool(keyText_); }
    qint64 typedNumber() const;
    QString keyText(qint64 code) const { return keyText_ ? keyText_(code) : QString::number(code); }
    // A live row other than the one being edited holds `code` (in the window's scope).
    bool liveCodeExists(qint64 code) const;
    bool duplicateAtSave(const QString &typedKey) override;

    void atualiza_campos() override;
    void stateChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keyAsShown();
    bool runCheckKey();

    QList<QWidget *> controls_;
    QList<QWidget *> lockless_;
    std::function<QString(qint64)> keyText_;
    bool starting_ = false;
    bool checkingKey_ = false;
    bool watchingButtons_ = false;
};

} // namespace fat::lookup
