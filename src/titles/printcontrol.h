#pragma once

#include "titles/printbloqueto.h"
#include "titles/printduplicata.h"
#include "titles/printselection.h"

#include <QDate>
#include <QString>

class QWidget;

namespace fat::data {
class Database;
}

// The print steps of the title windows and of the two batch windows.
namespace fat::titles {

// How a print ended.
enum class PrintOutcome {
    Printed,   // sent (and, for a single print, the confirmation answered)
    Declined,  // No at the printer question: nothing printed, nothing asked
    Refused,   // a message said why nothing was printed (layout, model)
    Empty,     // nothing selected
    Failed     // reading or sending failed; a message said so
};

// The invoice print parameters' layout name (partnota.cliente, trimmed) and the amount in
// words' lines and width.
struct PrintParameters
{
    QString layout;
    int linExtenso = 3;
    int colExtenso = 80;
    static PrintParameters read(data::Database &db);
};

// The positions of parpdupl, item k as its k-th row in table order.
QList<FormPosition> duplicataPositions(data::Database &db);

// The batch of Impdupli (opcao_impressao): "Contínuo" asks the printer question and runs the
// layout the parameters name, one job per title; "Folha em branco" previews "Duplicat".
PrintOutcome printDuplicataBatch(data::Database &db, const TitleSelection &selection, bool blankSheet,
                                 QWidget *parent = nullptr);

// The batch of Bloqueto (opcao_impressao): the account's model, the unissued slips, the
// question, one job per slip. `accountName` picks the model; `account` names it in messages.
PrintOutcome printSlipBatch(data::Database &db, const TitleSelection &selection, const QString &accountName,
                            const QString &account, QWidget *parent = nullptr, const QDate &today = QDate::currentDate());

// The duplicata window's single print of its current duplicata (by id). `blankSheet` false:
// the printer question, the window's layout, the confirmation; true: "Duplicat" previewed
// over the one title, the confirmation. Yes stores emitida at once.
PrintOutcome printDuplicataSingle(data::Database &db, qint64 id, bool blankSheet, QWidget *parent = nullptr);

// The bank-slip window's single print (impressao) of its current slip (by id), with the
// model the bank box's name picks. `blankSheet` true prints the slip's page on a blank
// sheet instead of the pre-printed form. Yes to the confirmation stores emitida at once.
PrintOutcome printSlipSingle(data::Database &db, qint64 id, const QString &accountName, const QString &account,
                             bool blankSheet, QWidget *parent = nullptr, const QDate &today = QDate::currentDate());

inline const QString PrinterReady = QStringLiteral("Impressora preparada para imprimir formulário pré-impresso?");

} // namespace fat::titles
