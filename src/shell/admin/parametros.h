#pragma once

#include "shell/admin/parametermodel.h"
#include "ui/recordconfig.h"

#include <QHash>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace fat::admin {

// The system parameters window: the parameter record and the common record, on three
// pages. Every edit holds the record lock in network mode, however it started, and the
// save writes only what the user changed; each save is followed by the item-code
// realignment and the run reads the parameters again.
class Parametros : public fat::ui::ConfigRecordWindow
{
    Q_OBJECT
public:
    explicit Parametros(QWidget *parent = nullptr);
    ~Parametros() override;

    QTabWidget *pages() const { return pages_; }
    QButtonGroup *optionGroup(const QString &name) const { return groups_.value(name); }
    QCheckBox *check(const QString &name) const;
    QSpinBox *spinner(const QString &name) const;
    QLineEdit *textBox(const QString &name) const;
    const ParameterRecord &record() const { return *record_; }

protected:
    QWidget *firstControl() const override;
    bool editStarting(const fat::data::Row &row, bool fromControl) override;
    fat::data::WriteResult commit(fat::data::Row &row) override;
    void saved(const fat::data::Row &row) override;
    void undone() override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *addPage(const QString &caption);
    QButtonGroup *addOptions(QWidget *page, const QString &name, const QString &field, const QString &label,
                             const QStringList &captions);
    QCheckBox *addCheck(QWidget *page, const QString &name, const QString &field, const QString &caption);
    QSpinBox *addSpinner(QWidget *page, const QString &name, const QString &field, const QString &label, int min,
                         int max);
    QLineEdit *addText(QWidget *page, const QString &name, const QString &field, const QString &label, bool number,
                       int length);
    void addHeading(QWidget *page, const QString &text);
    int nextRow(QWidget *page);
    // A row of the page's grid: the label (or none) in the first column, the control in the second.
    void addRow(QWidget *page, QWidget *label, QWidget *control);
    // A control changed by the user: recorded while editing, put back otherwise.
    void changed(const QString &field, const QVariant &value);
    void showValues();
    void applySiblings();

    std::unique_ptr<ParameterRecord> record_;
    SiblingAvailability siblings_;
    QTabWidget *pages_ = nullptr;
    QHash<QString, QButtonGroup *> groups_;      // by group name
    QHash<QString, QString> groupField_;         // group name -> field
    QHash<QString, QCheckBox *> checks_;         // by field
    QHash<QString, QSpinBox *> spinners_;        // by field
    QHash<QString, QLineEdit *> numbers_;        // by field
    QHash<QString, QLineEdit *> texts_;          // by field
    QHash<QString, QLabel *> groupLabels_;       // by group name
    QHash<QWidget *, int> rows_;                 // next free grid row, by page
    QString realignRefusal_; // a refused realignment of an unchanged alignment, reported after the save
    bool showing_ = false;
    bool shownOnce_ = false;
};

} // namespace fat::admin
