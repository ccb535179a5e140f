#pragma once

#include "core/decimal.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace fat::documents {

// Plain copies of the stored fields the tax and total computation reads and writes. Every
// member is named after its field, so an invoice model maps to them one to one.

// Header (nota). The figures after `icms` are what a recompute writes.
struct NotaFields
{
    int nato = 0;     // nature of operation; 0 = none, no tax figures at all
    Decimal percdesc; // N(6,2) invoice discount percentage
    Decimal valodesc; // money; with the discount per invoice in value, the one the user typed
    Decimal frete;    // money
    Decimal seguro;   // money; enters no total
    Decimal despaces; // money; enters no total
    int rfret = 1;    // freight payer: 1 issuer ("Emitente"), 2 recipient ("Destinatário")
    int nparc = 0;    // number of installments
    Decimal icms;     // N(n,2) invoice ICMS rate

    Decimal totprod;
    Decimal totnota;
    Decimal pesoliq; // N(n,3)
    Decimal baseipi;
    Decimal isentaipi;
    Decimal outrasipi;
    Decimal totipi;
    Decimal baseicms;
    Decimal isentaicms;
    Decimal outrasicms;
    Decimal toticms;
    Decimal basesub;
    Decimal icmssub;
};

// Line (compnota, and the rows of a window's item work list).
struct CompnotaFields
{
    QString item;     // C(15) material code as stored; blank = empty row
    QString unid;     // C(3)
    Decimal qtde;     // N(14,3)
    Decimal peso;     // N(9,3)
    Decimal punit;    // N(14,6)
    Decimal percdesc; // N(6,2)
    Decimal valodesc; // money
    Decimal ipi;      // N(6,2) IPI percentage
    Decimal substrib; // N(6,2) tax-substitution markup percentage
    Decimal ptotal;   // line value, written
    Decimal icms;     // N(n,2) line ICMS rate, written
};

// The switches of the one parametr record that the computation reads.
struct ParametrFields
{
    QChar calc_icms = u'E'; // 'E' rate by the partner's state, 'M' rate of the material
    QChar codtrib = u'N';   // 'N' tax row of the nature, 'M' tax row of the material
    QChar desconto = u'S';  // 'S' none, 'N' per invoice, 'M' per material
    QChar mododesc = u'P';  // 'P' typed as a percentage, 'V' as an amount
    bool multipeso = false; // line weight is per unit
    bool somafret = false;  // freight goes into the invoice total
    bool freteicms = false; // freight goes into the ICMS base
};

struct NatoperaRow
{
    int nato = 0;
    QString codtrib; // C(3)
};

struct TributacRow
{
    QString trib;     // C(3)
    QChar tipi;       // '1' taxed, '2' exempt, '3' other, '4' not used
    QChar ticms;      // '1' taxed, '2' exempt, '3' other
    Decimal redicms;  // N(6,2) ICMS base reducer, percent
    bool icms_ipi = false; // the IPI enters the ICMS base
    bool destaca = false;  // the line is taken net of its ICMS
};

struct EstadoRow
{
    QString sigla; // C(2)
    Decimal icms;  // N(6,2)
};

struct UnidadeRow
{
    QString unid;   // C(3)
    int multip = 1; // 1 price × quantity, 2 price × weight
};

struct MaterialRow
{
    QString item; // C(15)
    QString trib; // C(3)
    Decimal icms; // N(6,2)
};

// The partner of the invoice: clientes for an outgoing invoice, forneced for an incoming one.
struct ClienteRow
{
    QString esta; // C(2)
};

// The looked-up rows of one computation. Codes are matched as stored; trailing blanks, which
// storage drops, do not count.
class TaxLookups
{
public:
    void addMaterial(const MaterialRow &row) { material_.insert(key(row.item), row); }
    void addUnidade(const UnidadeRow &row) { unidade_.insert(key(row.unid), row); }
    void addTributac(const TributacRow &row) { tributac_.insert(key(row.trib), row); }
    void addEstado(const EstadoRow &row) { estados_.insert(key(row.sigla), row); }

    std::optional<NatoperaRow> natopera; // the row of the invoice's nato
    std::optional<ClienteRow> cliente;   // the invoice's partner

    const MaterialRow *material(const QString &item) const { return find(material_, item); }
    const UnidadeRow *unidade(const QString &unid) const { return find(unidade_, unid); }
    const TributacRow *tributac(const QString &trib) const { return find(tributac_, trib); }
    const EstadoRow *estado(const QString &sigla) const { return find(estados_, sigla); }

private:
    static QString key(const QString &code);
    template<typename Row>
    static const Row *find(const QHash<QString, Row> &rows, const QString &code)
    {
        const QString k = key(code);
        if (k.isEmpty())
            return nullptr; // a blank code names no row
        auto it = rows.constFind(k);
        return it == rows.cend() ? nullptr : &it.value();
    }

    QHash<QString, MaterialRow> material_;
    QHash<QString, UnidadeRow> unidade_;
    QHash<QString, TributacRow> tributac_;
    QHash<QString, EstadoRow> estados_;
};

// What differs between the invoice windows that share the computation.
struct TaxOptions
{
    enum class Discount {
        Table,    // the desconto × mododesc table of the outgoing invoice
        LineOnly, // every line's own discount whatever desconto says (invoices from orders)
        None,     // no discount takes part (incoming invoices)
    };
    enum class Destaca {
        InvoiceWithoutIcms, // a taxed line with destaca leaves the invoice without ICMS base and ICMS
        LineWithoutIcms,    // such a line only adds nothing to them
    };

    Discount discount = Discount::Table;
    Destaca destaca = Destaca::InvoiceWithoutIcms;
    bool totprodNetOfDiscount = false; // the products total carries the line values less discount
    bool exemptAndOther = true;        // isentaipi, outrasipi, isentaicms, outrasicms exist
    bool substitution = true;          // basesub, icmssub exist
    int ptotalDecimals = 3;            // decimals of the line value field of the walked lines
    // Widths of the stored fields the figures go into: a figure wider is refused, never cut.
    int ptotalWidth = 15;
    int moneyWidth = 14;
    int weightWidth = 14;
    bool setsHeaderRate = false;       // the header icms ends as the last counted line's rate

    // Freight: the payer (rfret) whose freight enters the totals, whether the tax row in force
    // must be ICMS-taxed for it to enter the invoice total at all, and whether the recompute
    // applies it.
    int freightPayer = 2;
    bool freightNeedsTaxedRow = false;
    bool freightInRecompute = true;

    // The outgoing invoice over its work list; over its stored lines it also sets the header rate.
    static TaxOptions outgoing(bool storedLines = false);
    static TaxOptions fromOrders();
    static TaxOptions incoming(bool storedLines = false);
};

struct TaxResult
{
    NotaFields nota;             // the header with its figures recomputed
    QList<CompnotaFields> lines; // the lines with ptotal, icms and a computed valodesc written
    QList<bool> counted;         // per line: its material was found and it entered the totals
    int countedLines = 0;
    Decimal perc_icms;           // the window's current rate: the last counted line's rate
    std::optional<TributacRow> tributac; // the tax row in force: the last counted line's
    bool overflow = false;       // a figure did not fit; nota and lines are returned untouched
    QString refusal;             // with overflow: which figure, as the cells say it
    // Lines valued by weight with no weight (and a quantity and price): worth 0 for that reason.
    QList<int> missingWeight;

    // Why the invoice cannot be saved with these figures; empty when it can.
    QString saveRefusal() const;
};

// "<label> - valor não cabe no campo (máximo 99.999,99)." for a value wider than its field,
// typed or computed.
QString overflowText(const QString &label, int width, int decimals);

// "<label> - valor negativo não é aceito." and "<label> - valor acima de 100,00.": what a
// box, a cell or the computation says of a value outside its range.
QString negativeText(const QString &label);
QString aboveText(const QString &label, const Decimal &maximum);

// "Peso não informado: ..." for the 0-based `line` of material `item`.
QString missingWeightText(int line, const QString &item);

// The one tax and total computation of every invoice window: zeroing and recompute over the
// lines given, in their order. No look-up, no widget: the caller supplies the rows.
class TaxEngine
{
public:
    TaxEngine(const ParametrFields &parametr, const TaxOptions &options) : par_(parametr), opt_(options) {}

    // `perc_icms` is the window's current rate before the recompute; it stays when no line counts.
    TaxResult compute(const NotaFields &nota, const QList<CompnotaFields> &lines, const TaxLookups &lookups,
                      const Decimal &perc_icms) const;

    // The header discount is what the user typed (per invoice, in value) and is never recomputed.
    bool keepsTypedDiscount() const;

    // The discount D of one counted line with value V, and whether it is also the line's valodesc
    // (the invoice prints take a line's own IPI from it).
    WideDecimal lineDiscount(const NotaFields &nota, const CompnotaFields &line, const WideDecimal &v,
                             bool firstCounted, bool *writesLine) const;

private:
    // The first written figure its field cannot hold; empty when all fit.
    QString unfitFigure(const TaxResult &r) const;
    // The first value the computation is given outside its range (a negative quantity, price,
    // weight, rate, freight or discount; a discount over 100 %); empty when none.
    QString unfitInput(const NotaFields &nota, const QList<CompnotaFields> &lines, const TaxLookups &lookups) const;

    ParametrFields par_;
    TaxOptions opt_;
};

// The titles' shares of the total come from splitTotal (installments.h), the one split.

// x × p / 100, exact: the caller rounds it once, to the field that receives it.
WideDecimal percentOf(const WideDecimal &x, const WideDecimal &p);

} // namespace fat::documents
