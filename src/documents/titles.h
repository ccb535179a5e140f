#pragma once

#include "core/decimal.h"
#include "data/table.h"
#include "documents/installments.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace fat::data {
class Database;
}

// The titles service: the one writer of duplicat and fichas besides the title windows.
// Every method runs in one transaction, joined with the caller's when one is open (a save
// or delete of the invoice), and either does all its work or none of it.
namespace fat::documents {

enum class TitleKind { Duplicata, Ficha };

// The qualified table (fatura.duplicat / fatura.fichas) and the title-number field (dupl / ficha).
QString titleTable(TitleKind kind);
QString titleNumberField(TitleKind kind);

// An invoice's key as the titles carry it: company and number as stored (right-aligned).
struct TitlesKey
{
    QString empr;
    QString nota;
};

// One title as read from its table. The four duplicata-only fields stay blank for a slip.
struct Title
{
    qint64 id = 0;
    QString empr;
    QString numero; // dupl or ficha
    QString nota;
    QDate emissao;
    QDate vcto;
    Decimal valor;
    int clie = 0;
    int banc = 0;
    Decimal desconto;
    QDate dlim;
    QString praca;
    QString cesp;
    bool emitida = false;
    int ndias = 0;
};

enum class DueRule { RunningDays, Interval };

// What a regeneration of one kind of one invoice needs: the invoice's installment fields,
// the dialog's bank account and payment place, and the weekend switch of the parameters.
struct Regeneration
{
    TitleKind kind = TitleKind::Duplicata;
    TitlesKey invoice;
    int nparc = 0;
    int ndias = 0;
    int modopag = 0;
    bool avista = false;
    Decimal totnota;
    QDate emissao;
    int clie = 0;
    int banc = 0;       // the current bank account's code; 0 when there is none
    QString praca;      // duplicatas: written, trimmed, into every title
    bool feriado = false;
    DueRule rule = DueRule::RunningDays;
};

// One row of the invoice print's installment block (Verfatura): number, value, due date.
struct FaturaRow
{
    QString numero = QString(10, u' ');
    Decimal valor;
    QDate vcto;
};
using Fatura = std::array<FaturaRow, 6>;

// The titles the installment dialogs made for an invoice being included or edited. The
// invoice window keeps them and hands them to its save, which writes them in the save's
// transaction under the number the save gives: an undo or a crash leaves none behind. A kind
// the dialogs did not touch keeps what is stored.
class TitleDraft
{
public:
    bool holds(TitleKind kind) const { return slot(kind).has_value(); }
    QList<Title> titles(TitleKind kind) const { return slot(kind).value_or(QList<Title>()); }
    void set(TitleKind kind, const QList<Title> &titles) { slot(kind) = titles; }
    void clear()
    {
        duplicatas_.reset();
        fichas_.reset();
    }
    bool isEmpty() const { return !duplicatas_ && !fichas_; }
    // Each held kind's values become their shares of totnota.
    void revalue(const Decimal &totnota);

private:
    std::optional<QList<Title>> &slot(TitleKind k) { return k == TitleKind::Duplicata ? duplicatas_ : fichas_; }
    const std::optional<QList<Title>> &slot(TitleKind k) const
    {
        return k == TitleKind::Duplicata ? duplicatas_ : fichas_;
    }

    std::optional<QList<Title>> duplicatas_;
    std::optional<QList<Title>> fichas_;
};

class TitlesService
{
public:
    explicit TitlesService(data::Database &db) : db_(db) {}

    // The titles of one kind of the invoice, in key order (their letters' order).
    QList<Title> titles(TitleKind kind, const TitlesKey &invoice) const;
    bool hasTitles(TitleKind kind, const TitlesKey &invoice) const;

    // The bank account code when the company has that account, else 0.
    int bankOrNone(const QString &empr, int banc) const;

    // atualiza_parcela: replaces every title of the kind of the invoice by the ones the
    // rule gives, valued by the one split of totnota. Duplicatas keep discount, limit date
    // and special conditions by position; nothing else survives, emitida is cleared. A count
    // of 0 leaves the invoice without titles of that kind; a count above MaxInstallments is
    // refused. A refused write keeps the old titles and is returned.
    data::WriteResult atualiza_parcela(const Regeneration &r);
    // The titles atualiza_parcela would write, computed without writing: `old` are the
    // invoice's titles of the kind as they stand (their discount, limit date and conditions
    // pass by position). Refused (and `out` untouched) for a count out of range.
    static data::WriteResult generate(const Regeneration &r, const QList<Title> &old, QList<Title> &out);
    // A title with its days edited: the days and the due date they give from `emissao`.
    static Title withDays(Title title, int days, const QDate &emissao, int modopag, bool feriado);

    // The titles of one kind of the invoice become `titles`, numbered under its number from
    // "A" in their order: what a save writes from its TitleDraft.
    data::WriteResult replace(TitleKind kind, const TitlesKey &invoice, const QList<Title> &titles);

    // Sets the values of each kind's existing titles to the split of `totnota` over their
    // number (atualiza_parcelas).
    data::WriteResult revalue(const TitlesKey &invoice, const Decimal &totnota);

    // Gives every title of `from` the number `toNota` and re-letters each kind from "A" in
    // key order (the first save of an invoice numbered automatically; `toNota` equal to
    // from.nota only re-letters).
    data::WriteResult renumber(const TitlesKey &from, const QString &toNota);

    // Deletes every slip, then every duplicata of the invoice.
    data::WriteResult removeAll(const TitlesKey &invoice);

    // One title's days edited in an installment dialog: the days and the due date that
    // they give from the emission date E.
    data::WriteResult setDays(TitleKind kind, qint64 id, int days, const QDate &emissao, int modopag, bool feriado);
    // One duplicata's discount, limit date and special conditions.
    data::WriteResult setConditions(qint64 id, const Decimal &desconto, const QDate &dlim, const QString &cesp);

    // Verfatura: six rows, the slips from row 1 in key order, then the duplicatas from row 1
    // over them; rows left over are blank.
    Fatura Verfatura(const QString &nempresa, const QString &nnota) const;

private:
    data::Database &db_;
};

} // namespace fat::documents
