#pragma once

#include "ui/recordwindow.h"

namespace fat::ui {

// What the lookup windows (and the master and title windows built like them) add to the record window: controls other than text boxes (combos,
// check boxes, option buttons) that start an edit of the shown row when entered or chosen
// while browsing.
class LookupWindow : public TelaCadastro
{
    Q_OBJECT
public:
    using TelaCadastro::TelaCadastro;

protected:
    // `control` starts an edit when it is entered while browsing a row (by mouse or keyboard);
    // `locks` says whether it takes the row lock when it gets the focus.
    void watchControl(QWidget *control, bool locks = true);
    // A choice made while browsing that started no edit is taken back.
    void revertIfBrowsing();
    // Starts an edit from `control`, the focus staying in it; false when none started.
    bool startEditFrom(QWidget *control);
    // The quick-search box Text1 beside the list, under the labels "Pesquisa " and "Rápida ",
    // bound to no field: each change of its text while browsing makes current the row that
    // `find` picks among the listed rows (-1: none), and the focus stays in the box.
    using QuickFind = std::function<int(const QList<data::Row> &rows, const QString &text)>;
    QLineEdit *addQuickSearch(QuickFind find);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QWidget *> controls_;
    QList<QWidget *> lockless_;
    bool starting_ = false;
};

} // namespace fat::ui
