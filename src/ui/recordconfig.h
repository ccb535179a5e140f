#pragma once

#include "ui/recordbase.h"

#include <QList>

class QButtonGroup;

namespace fat::ui {

// The configuration variant: a window over the one row of a configuration table (or a fixed
// set of rows it moves between), with DoisBotoes (AlterarSalvar, Desistir) and Final. It
// never appends or deletes rows. A member builds its own controls, binds them through
// form() and calls open(); changing a bound control while idle starts an edit.
class ConfigRecordWindow : public RecordWindowBase
{
    Q_OBJECT
public:
    // `moves` keeps the four move buttons of Botoes2 (windows over a fixed set of rows).
    ConfigRecordWindow(const QString &windowName, const QString &table, QChar networkLetter = u'S',
                       bool moves = false, QWidget *parent = nullptr);

    void open();
    bool alterando() const { return alterando_; }
    bool editStartedFromControl() const { return fromControl_; }
    bool hasUnsavedWork() const override { return alterando_; }
    std::optional<data::Row> currentRow() const;

    // The area the member fills with its controls.
    QWidget *body() const { return body_; }
    // Binds a control; its changes while idle start an edit.
    void watch(QWidget *control);

    // DoisBotoes by number (1 AlterarSalvar, 2 Desistir), and Final.
    void doisBotoes(int number);
    void final();
    void moveTo(int index);
    int currentIndex() const { return current_; }
    const QList<data::Row> &shownRows() const { return rows_; }

protected:
    // Member: the first control an edit started by the button puts the focus in.
    virtual QWidget *firstControl() const { return nullptr; }
    // Member: run after a committed save (the parameter window realigns the material codes).
    virtual void saved(const data::Row &) {}
    // Member: further writes of the save, in its transaction.
    virtual data::WriteResult writeRelated(const data::Row &) { return {}; }
    // Member: takes what an edit needs before it starts; false leaves the window idle. The
    // default locks the row in network mode when the edit starts from the button only.
    virtual bool editStarting(const data::Row &row, bool fromControl);
    // Member: the write of a save. The default writes the row as the controls show it and
    // writeRelated in one transaction.
    virtual data::WriteResult commit(data::Row &row);
    // Member: run after an undo has shown the stored row again.
    virtual void undone() {}
    // Starts an edit as a change in a control does (no lock); nothing while editing.
    void editFromControl();
    // Member: the rows the window moves over, in their order (default: every row by id).
    virtual QList<data::Row> readRows();
    // Member: run after the current row was shown (a move, a save, an undo, a reload).
    virtual void rowShown() {}
    // Member: adjusts the buttons once the variant has set them.
    virtual void buttonsSet() {}
    // Over a fixed set of rows: leaving the current row during an edit stores it and the
    // edit goes on; a refused store is reported and the row stays current.
    void setStoreOnLeave(bool on) { storeOnLeave_ = on; }
    // Reads the rows again with the first current, an open edit stored first. False when
    // that store was refused (nothing changes then).
    bool reloadRows();
    // Ends an open edit as undo does.
    void cancelEdit();
    // Stores the current row as the controls show it, the edit staying open. False after
    // reporting a refusal.
    bool storeCurrent();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void startEdit(bool fromControl);
    void save();
    void undo();
    void setButtons();
    void showRow();

    QWidget *body_ = nullptr;
    QButtonGroup *dois_ = nullptr;
    QList<data::Row> rows_;
    RecordForm::Shown shown_; // what the controls read when the record was last shown
    QStringList changedFields_; // the fields the save being committed writes
    int current_ = -1;
    bool moves_ = false;
    bool alterando_ = false;
    bool fromControl_ = false;
    bool loading_ = false;
    bool opened_ = false;
    bool storeOnLeave_ = false;
};

} // namespace fat::ui
