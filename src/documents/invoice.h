#pragma once

#include "core/decimal.h"
#include "data/table.h"
#include "documents/taxengine.h"
#include "documents/titles.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace fat::data {
class Database;
}

namespace fat::documents {

// Directions of nota.entsaida.
inline const QString Saida = QStringLiteral("S");
inline const QString Entrada = QStringLiteral("E");

// An invoice header as nota stores it. The fields the tax engine reads and writes come from
// NotaFields, so a header goes to the engine as it is and takes its result back by assignment.
// Codes are whole numbers; texts are as stored (numbers right-aligned in their width).
struct Nota : NotaFields
{
    QString empr;     // C(3) company, right-aligned
    QString nota;     // C(10) number, right-aligned
    QString serie;    // C(10)
    QString entsaida; // "S" outgoing, "E" incoming; never changed
    QDate emissao;
    QDate dsaida;
    QString hsaida; // "hh:mm:ss"
    int clie = 0;   // customer, outgoing invoices
    int forn = 0;   // supplier, incoming invoices
    int vend = 0;   // agent; 0 = none
    Decimal pcomi;  // N(6,2)
    int nato2 = 0;
    int transp = 0;
    QString placa;
    QString ufplaca;
    int qtdevolume = 0;
    QString especie;
    QString volume;
    QString marca;
    Decimal pesobrut; // N(14,3)
    QString nped;     // order billed, right-aligned; blank = none
    QString custo;    // cost centre; blank = none
    int ndias = 0;
    int modopag = 0;
    bool avista = false;
    int banc = 0;
    int nsaida = 0; // stock document posted for the invoice; 0 = none
    QString mensagem;
    QString observa;
    bool cancela = false;
    bool impressa = false;
    int mensage2 = 0;
    int mensage3 = 0;
    int mensage4 = 0;
    QString origem; // the window that included the invoice ("pnota", ...)
};

// An invoice line as compnota stores it; company, direction and number are its header's.
struct Compnota : CompnotaFields
{
    qint64 id = 0;    // its compnota row; 0 until stored
    QString nomeitem; // C(60)
    QString nped;     // C(10) the order the line bills (invoices from orders)
    Decimal qtdeped;  // N(14,3) what the line took from its order line, given back exactly
    // Not stored: what was open of its order line when the user accepted billing more than
    // that (the save's question); none: the line expects to take all of its quantity.
    std::optional<Decimal> openAccepted;

    bool isEmpty() const { return item.trimmed().isEmpty(); }
};

// Company, direction and number: what identifies an invoice and its lines.
struct InvoiceKey
{
    QString empr;
    QString entsaida;
    QString nota;

    static InvoiceKey of(const Nota &nota) { return {nota.empr, nota.entsaida, nota.nota}; }
    bool operator==(const InvoiceKey &) const = default;
};

// A number as stored: without blanks at either end, right-aligned in ten characters.
QString alignedNumber(const QString &typed);

// A new invoice's header as every including window starts it: the company, the direction,
// the including window, today as issue and exit date, the time of day, freight by the issuer.
Nota newNota(const QString &empr, const QString &entsaida, const QString &origem,
             const QDateTime &now = QDateTime::currentDateTime());

// The header and its stored lines, in the order they were written.
struct Invoice
{
    qint64 id = 0; // the header's row; 0 until stored
    Nota nota;
    QList<Compnota> lines;
    // The titles the installment dialogs made, handed to the save, which writes them under
    // the final number in its transaction; the saved invoice comes back without them.
    TitleDraft titles;
};

// Copies a recompute's figures back: the header's, and each line's (lines in engine order).
void applyTaxResult(const TaxResult &result, Nota &nota, QList<Compnota> &lines);
QList<CompnotaFields> taxLines(const QList<Compnota> &lines);

// Why the invoice cannot be stored with `lines`: a figure of the window's computation (its
// `options`) that its field cannot hold, or a line valued by weight with no weight. Empty
// when it can; the weights only count when the lines are written (`linesWritten`). Computes over the lines as they are and applies nothing; `parametr` is the
// installation's parametr record, the partner follows the invoice's direction.
QString figuresRefusal(data::Database &db, const data::Row &parametr, const Nota &nota, const QList<Compnota> &lines,
                       const TaxOptions &options, bool linesWritten = true);

// The item work list of an invoice window: as many rows as the pre-printed form has item
// lines; a row with a blank material code is an empty slot and is not stored.
class ItemList
{
public:
    // `rows` is clamped to 1..99.
    explicit ItemList(int rows);

    // partnota.nproduto of the installation; DefaultRows when the record is missing or out of range.
    static int rowsOf(data::Database &db);
    static constexpr int DefaultRows = 20;

    int size() const { return int(rows_.size()); }
    const Compnota &at(int row) const { return rows_.at(row); }
    Compnota &operator[](int row) { return rows_[row]; }
    const QList<Compnota> &rows() const { return rows_; }

    // Every row blank, back to the list's own number of rows.
    void clear();
    // Stored lines into the rows from the first. A list shorter than the lines grows to hold
    // them all, so that a save after lowering the number of rows loses none.
    void load(const QList<Compnota> &lines);
    // The rows that hold a material, in row order: what a save stores.
    QList<Compnota> filled() const;

private:
    int capacity_;
    QList<Compnota> rows_;
};

// Where invoices are read and written: nota and compnota through the storage layer, nothing
// else. Lines are read, written and deleted by company, direction and number.
class InvoiceStore
{
public:
    explicit InvoiceStore(data::Database &db);
    data::Database &database() const { return db_; }

    std::optional<Invoice> load(const InvoiceKey &key) const;
    std::optional<Invoice> load(qint64 id) const;
    std::optional<Nota> header(const InvoiceKey &key, qint64 *id = nullptr) const;
    QList<Compnota> lines(const InvoiceKey &key) const;
    bool exists(const InvoiceKey &key) const;

    enum class Lines {
        Keep,   // a header edit: the stored lines stay (they follow a changed number)
        Replace // the stored lines become invoice.lines
    };

    // Dependants of an invoice (commission, titles, order balances, stock reversal) plug in
    // here and run inside the save's or delete's transaction; a refusal undoes it all.
    // `before` is the header as stored before the save (none for an inclusion).
    using SaveStep = std::function<data::WriteResult(data::Database &db, const Invoice &saved,
                                                     const std::optional<Nota> &before)>;
    using DeleteStep = std::function<data::WriteResult(data::Database &db, const Invoice &deleted)>;
    void addSaveStep(SaveStep step) { saveSteps_.append(std::move(step)); }
    // Runs when a save wrote the lines (Lines::Replace), before the save steps: `stored` is
    // the invoice as it was, old lines included (none for an inclusion); `saved` has the new
    // lines with their rows, and what the step changes in it is what the save returns.
    using LinesStep = std::function<data::WriteResult(data::Database &db, const std::optional<Invoice> &stored,
                                                      Invoice &saved)>;
    void addLinesStep(LinesStep step) { linesSteps_.append(std::move(step)); }
    void addDeleteStep(DeleteStep step) { deleteSteps_.append(std::move(step)); }
    // Gives an inclusion its number inside the save's transaction, before the header is
    // written (automatic numbering); a refusal undoes the save.
    using NumberStep = std::function<data::WriteResult(data::Database &db, Nota &nota)>;
    void setNumberStep(NumberStep step) { numberStep_ = std::move(step); }

    // Inserts (id 0) or updates the header, writes the lines as asked and runs the save steps,
    // in one transaction. The lines take the header's company, direction and number. Refused:
    // nothing is written and `invoice` is as it was.
    data::WriteResult save(Invoice &invoice, Lines lines = Lines::Replace);
    // Deletes the lines, runs the delete steps (given the invoice as it was, lines included)
    // and deletes the header, in one transaction.
    data::WriteResult remove(const InvoiceKey &key);
    // The same for the invoice a window shows: its row (shown.id) as stored, refused unless it
    // still has the number shown and is neither printed nor cancelled (another station may
    // have issued it, or deleted it and typed a new one under that number).
    data::WriteResult remove(const Invoice &shown);

    // The refusal's text when the stored invoice is no longer the one shown.
    static QString staleText() { return QStringLiteral("Esta nota fiscal foi emitida, cancelada ou alterada em outra estação."); }

    static data::Row toRow(const Nota &nota);
    static Nota notaFrom(const data::Row &row);
    static data::Row toRow(const Compnota &line, const InvoiceKey &key);
    static Compnota compnotaFrom(const data::Row &row);

private:
    data::Filter linesOf(const InvoiceKey &key) const;
    data::WriteResult removeLines(data::Table &compnota, const InvoiceKey &key);
    data::WriteResult moveLines(data::Table &compnota, const InvoiceKey &from, const InvoiceKey &to);

    data::Database &db_;
    QList<SaveStep> saveSteps_;
    QList<LinesStep> linesSteps_;
    QList<DeleteStep> deleteSteps_;
    NumberStep numberStep_;
};

} // namespace fat::documents
