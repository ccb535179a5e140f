#pragma once

#include "reports/dataset.h"
#include "ui/workwindow.h"

#include <QDate>
#include <optional>

class QButtonGroup;
class QComboBox;

namespace fat::data {
class Database;
}
namespace fat::reports {
class ReportRegistry;
}

namespace fat::masters {

// Which customers or suppliers a register listing takes.
struct PartnerListing
{
    enum class Kind { Complete, Summary, Synthetic };
    bool suppliers = false;
    Kind kind = Kind::Complete;
    bool byName = false;
    // A type description; empty: every type.
    QString typeDescription;
};

// Every field of the selected rows with the descriptions of their type (descrtipo) and line
// of business (descrramo), in code or name order; the type is the first whose description
// is the one given.
bool selectPartners(data::Database &db, const PartnerListing &listing, reports::Dataset &out,
                    QString *error = nullptr);
// The statement that reads the selected rows (the fields the layouts print) with its bound
// values; none when the chosen type description belongs to no type.
std::optional<QString> partnerSelectionSql(data::Database &db, const PartnerListing &listing, QVariantList &bound);
// Rcliente, Rclientr, Rclients; Rfornec, Rfornecr.
QString partnerLayout(bool suppliers, PartnerListing::Kind kind);
void registerPartnerLayouts(reports::ReportRegistry &registry);

// Prelcli and Prelfor: the customer and supplier register listings.
class Prelcli : public ui::WorkWindow
{
    Q_OBJECT
public:
    explicit Prelcli(bool suppliers, QWidget *parent = nullptr);

    QButtonGroup *kinds() const { return kinds_; }
    QButtonGroup *orders() const { return orders_; }
    QComboBox *types() const { return types_; }
    PartnerListing listing() const;
    bool run(bool preview);
    void setReportDate(const QDate &date) { date_ = date; }

private:
    bool suppliers_;
    QButtonGroup *kinds_ = nullptr;
    QButtonGroup *orders_ = nullptr;
    QComboBox *types_ = nullptr;
    QDate date_;
};

} // namespace fat::masters
