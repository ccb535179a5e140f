#pragma once

#include "reports/dataset.h"
#include "ui/workwindow.h"

#include <QDate>
#include <optional>

class QComboBox;
class QPushButton;

namespace fat::data {
class Database;
}
namespace fat::reports {
class ReportRegistry;
}
namespace fat::ui {
class PagedRowModel;
}

namespace fat::masters {

// Which materials the listing takes; a bound left empty is open (nothing left out there).
struct MaterialSelection
{
    enum class Situation { Active, Inactive, All };
    enum class Order { Code, Name, Category, Classification };
    std::optional<QString> category; // one category; none: every category
    std::optional<QString> classFrom, classTo;
    std::optional<QString> itemFrom, itemTo;
    Situation situation = Situation::Active;
    Order order = Order::Code;
};

// The selected materials with item, nome, cate, clas, unid and the names of their category
// (nomecate), classification (nomeclas) and unit (nomeunid), in the chosen order.
bool selectMaterials(data::Database &db, const MaterialSelection &selection, reports::Dataset &out,
                     QString *error = nullptr);
// Lmateria, Lmatnome, Lmatcat, Lmatclas.
QString materialLayout(MaterialSelection::Order order);
void registerMaterialLayouts(reports::ReportRegistry &registry);

// The material listing: category, classification and material bounds, order and situation;
// preview or print through the report engine.
class Rmateria : public ui::WorkWindow
{
    Q_OBJECT
public:
    explicit Rmateria(QWidget *parent = nullptr);

    QComboBox *category() const { return cate_; }
    QComboBox *classFrom() const { return clasIni_; }
    QComboBox *classTo() const { return clasFim_; }
    QComboBox *itemFrom() const { return matIni_; }
    QComboBox *itemTo() const { return matFim_; }
    QComboBox *order() const { return order_; }
    QComboBox *situation() const { return situation_; }

    // The selection the controls say now.
    MaterialSelection selection() const;
    // Selects and previews (or prints); false when nothing was selected or could be read.
    bool run(bool preview);
    // The date printed in the heading (today unless set).
    void setReportDate(const QDate &date) { date_ = date; }

private:
    QString lowest(const QString &table, const QString &field) const;
    QString highest(const QString &table, const QString &field) const;

    QComboBox *cate_ = nullptr;
    QComboBox *clasIni_ = nullptr;
    QComboBox *clasFim_ = nullptr;
    QComboBox *matIni_ = nullptr;
    QComboBox *matFim_ = nullptr;
    QComboBox *order_ = nullptr;
    QComboBox *situation_ = nullptr;
    ui::PagedRowModel *materials_ = nullptr;
    QDate date_;
};

} // namespace fat::masters
