/*
 * Stores invoices, headers in fatura.nota and lines in fatura.compnota, and carries figures to and
 * from the tax engine. The binding tables drive the row conversion in both directions. A save
 * numbers a new invoice, writes the header, takes the line key from the header as stored, replaces
 * or moves the lines and runs the registered steps, all in one transaction; each stage relies on
 * what the earlier ones wrote. A delete removes the lines, runs its steps and removes the header
 * last. ItemList is the work list of item rows, blank ones included.
 */
#include "documents/invoice.h"

#include "data/database.h"
#include "data/error.h"
#include "data/table.h"
#include "data/transaction.h"
#include "documents/taxsource.h"

#include <algorithm>

namespace fat::documents {

using data::Filter;
using data::Row;
using data::Table;
using data::WriteResult;

namespace {

const QString NotaTable = QStringLiteral("fatura.nota");
const QString CompnotaTable = QStringLiteral("fatura.compnota");
const QString PartnotaTable = QStringLiteral("fatura.partnota");

// Pairs a column name with a member pointer, one table per value type. toRow and the reading
// functions loop over the same tables, so a field added to one of them is both written and read
// back, while a field left out is silently neither.
template<typename Owner, typename T>
struct Binding
{
    const char *name;
    T Owner::*member;
};

// Every stored field of nota and the member that holds it.
const Binding<Nota, QString> notaTexts[] = {
    {"empr", &Nota::empr},       {"nota", &Nota::nota},         {"serie", &Nota::serie},
    {"entsaida", &Nota::entsaida}, {"hsaida", &Nota::hsaida},   {"placa", &Nota::placa},
    {"ufplaca", &Nota::ufplaca}, {"especie", &Nota::especie},   {"volume", &Nota::volume},
    {"marca", &Nota::marca},     {"nped", &Nota::nped},         {"custo", &Nota::custo},
    {"mensagem", &Nota::mensagem}, {"observa", &Nota::observa}, {"origem", &Nota::origem},
};
const Binding<Nota, QDate> notaDates[] = {{"emissao", &Nota::emissao}, {"dsaida", &Nota::dsaida}};
// These are int members; they pass through Decimal on the way to the row and back.
const Binding<Nota, int> notaCodes[] = {
    {"clie", &Nota::clie},         {"forn", &Nota::forn},         {"vend", &Nota::vend},
    {"nato", &Nota::nato},         {"nato2", &Nota::nato2},       {"transp", &Nota::transp},
    {"rfret", &Nota::rfret},       {"qtdevolume", &Nota::qtdevolume}, {"nparc", &Nota::nparc},
    {"ndias", &Nota::ndias},       {"modopag", &Nota::modopag},   {"banc", &Nota::banc},
    {"nsaida", &Nota::nsaida},     {"mensage2", &Nota::mensage2}, {"mensage3", &Nota::mensage3},
    {"mensage4", &Nota::mensage4},
};
const Binding<Nota, Decimal> notaDecimals[] = {
    {"pcomi", &Nota::pcomi},           {"pesobrut", &Nota::pesobrut},     {"pesoliq", &Nota::pesoliq},
    {"icms", &Nota::icms},             {"percdesc", &Nota::percdesc},     {"valodesc", &Nota::valodesc},
    {"frete", &Nota::frete},           {"seguro", &Nota::seguro},         {"despaces", &Nota::despaces},
    {"totprod", &Nota::totprod},       {"totnota", &Nota::totnota},       {"baseicms", &Nota::baseicms},
    {"toticms", &Nota::toticms},       {"baseipi", &Nota::baseipi},       {"totipi", &Nota::totipi},
    {"basesub", &Nota::basesub},       {"icmssub", &Nota::icmssub},       {"isentaipi", &Nota::isentaipi},
    {"outrasipi", &Nota::outrasipi},   {"isentaicms", &Nota::isentaicms}, {"outrasicms", &Nota::outrasicms},
};
const Binding<Nota, bool> notaFlags[] = {
    {"avista", &Nota::avista}, {"cancela", &Nota::cancela}, {"impressa", &Nota::impressa}};

// compnota less the invoice's key, which the header gives.
const Binding<Compnota, QString> lineTexts[] = {
    {"item", &Compnota::item}, {"nomeitem", &Compnota::nomeitem}, {"unid", &Compnota::unid}, {"nped", &Compnota::nped}};
const Binding<Compnota, Decimal> lineDecimals[] = {
    {"qtde", &Compnota::qtde},         {"punit", &Compnota::punit}, {"ptotal", &Compnota::ptotal},
    {"percdesc", &Compnota::percdesc}, {"valodesc", &Compnota::valodesc}, {"icms", &Compnota::icms},
    {"substrib", &Compnota::substrib}, {"peso", &Compnota::peso}, {"ipi", &Compnota::ipi},
    {"qtdeped", &Compnota::qtdeped},
};

QString f(const char *name) { return QString::fromLatin1(name); }

const QString Empr = QStringLiteral("empr");
const QString Entsaida = QStringLiteral("entsaida");
const QString NotaField = QStringLiteral("nota");

// A refusal of the storage layer, or of a step that threw a storage fault.
WriteResult failure(const QString &why) { return WriteResult::refused(WriteResult::Kind::Other, why); }

} // namespace

// "123" becomes seven spaces and "123". Blank input gives an empty text, not ten spaces, and a
// number longer than ten characters stays whole, unlike in titleNumber.
QString alignedNumber(const QString &typed)
{
    const QString t = typed.trimmed();
    return t.isEmpty() ? QString() : t.rightJustified(10, u' ');
}

// Issue date, departure date and departure time all come from the one `now`, so they cannot
// disagree around midnight. Fields not set here keep their defaults.
Nota newNota(const QString &empr, const QString &entsaida, const QString &origem, const QDateTime &now)
{
    Nota n;
    n.empr = empr;
    n.entsaida = entsaida;
    n.origem = origem;
    n.emissao = now.date();
    n.dsaida = now.date();
    n.hsaida = now.time().toString(QStringLiteral("HH:mm:ss"));
    n.rfret = 1;
    return n;
}

void applyTaxResult(const TaxResult &result, Nota &nota, QList<Compnota> &lines)
{
    // An overflowing result is dropped whole, leaving header and lines with their earlier figures.
    if (result.overflow)
        return;
    // Assigning through the base class replaces just the part the tax engine works on; what Nota
    // and Compnota add to their bases is kept.
    static_cast<NotaFields &>(nota) = result.nota;
    // Results are matched to lines by position, so `lines` must still be in the order given to
    // taxLines. Lines beyond the shorter list are left alone.
    for (int i = 0; i < lines.size() && i < result.lines.size(); ++i)
        static_cast<CompnotaFields &>(lines[i]) = result.lines[i];
}

QList<CompnotaFields> taxLines(const QList<Compnota> &lines)
{
    QList<CompnotaFields> out;
    out.reserve(lines.size());
    // Appending slices each line down to its base part. Blank lines are not skipped, because
    // applyTaxResult depends on equal positions.
    for (const Compnota &l : lines)
        out.append(l);
    return out;
}

// Recomputes the invoice without changing it and returns the reason it may not be saved, empty
// when there is none. An incoming invoice looks its partner up as a supplier, an outgoing one as a
// customer.
QString figuresRefusal(data::Database &db, const data::Row &parametr, const Nota &nota, const QList<Compnota> &lines,
                       const TaxOptions &options, bool linesWritten)
{
    const QList<CompnotaFields> fields = taxLines(lines);
    const bool incoming = nota.entsaida == Entrada;
    const TaxLookups lookups =
        incoming ? loadTaxLookups(db, nota.nato, nota.forn, fields, QStringLiteral("geral.forneced"), QStringLiteral("forn"))
                 : loadTaxLookups(db, nota.nato, nota.clie, fields);
    const TaxResult r = TaxEngine(parametrFields(parametr), options).compute(nota, fields, lookups, nota.icms);
    // The condition groups as (overflow or linesWritten). An overflow is always reported; other
    // refusals count only when the lines are being written too.
    return r.overflow || linesWritten ? r.saveRefusal() : QString();
}

// ---- ItemList ------------------------------------------------------------------------------

ItemList::ItemList(int rows) : capacity_(std::clamp(rows, 1, 99)) { clear(); }

// The dictionary is asked first so that an installation without the table gets the default instead
// of a query on it. A stored count outside 1..99 also gives the default, whereas the constructor
// clamps: 120 gives DefaultRows here but 99 there.
int ItemList::rowsOf(data::Database &db)
{
    if (!db.dictionary().contains(PartnotaTable))
        return DefaultRows;
    const std::optional<Row> p = db.table(PartnotaTable).first(Filter().orderBy({QStringLiteral("id")}));
    if (!p)
        return DefaultRows;
    const qint64 n = p->decimal(QStringLiteral("nproduto")).toInteger();
    return n >= 1 && n <= 99 ? int(n) : DefaultRows;
}

void ItemList::clear()
{
    // Emptying first makes the resize create fresh blank rows; resizing alone would keep the old
    // contents.
    rows_.clear();
    rows_.resize(capacity_);
}

void ItemList::load(const QList<Compnota> &lines)
{
    clear();
    // A stored invoice may have more lines than the list's capacity; the list then grows so that
    // none is lost. The next clear() brings it back to capacity_.
    if (lines.size() > rows_.size())
        rows_.resize(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        rows_[i] = lines[i];
}

// Blank rows between filled ones are dropped and the rest close up in order, so positions here
// need not match those of the work list.
QList<Compnota> ItemList::filled() const
{
    QList<Compnota> out;
    for (const Compnota &r : rows_)
        if (!r.isEmpty())
            out.append(r);
    return out;
}

// ---- InvoiceStore --------------------------------------------------------------------------

InvoiceStore::InvoiceStore(data::Database &db) : db_(db) {}

// The row carries no id; save() sets it for an update and takes it from the inserted row for a new
// invoice.
Row InvoiceStore::toRow(const Nota &n)
{
    Row r;
    for (const auto &b : notaTexts)
        r.set(f(b.name), n.*b.member);
    for (const auto &b : notaDates)
        r.set(f(b.name), n.*b.member);
    for (const auto &b : notaCodes)
        r.setDecimal(f(b.name), Decimal(n.*b.member));
    for (const auto &b : notaDecimals)
        r.setDecimal(f(b.name), n.*b.member);
    for (const auto &b : notaFlags)
        r.set(f(b.name), n.*b.member);
    return r;
}

Nota InvoiceStore::notaFrom(const Row &r)
{
    Nota n;
    for (const auto &b : notaTexts)
        n.*b.member = r.text(f(b.name));
    for (const auto &b : notaDates)
        n.*b.member = r.date(f(b.name));
    for (const auto &b : notaCodes)
        n.*b.member = int(r.decimal(f(b.name)).toInteger());
    for (const auto &b : notaDecimals)
        n.*b.member = r.decimal(f(b.name));
    for (const auto &b : notaFlags)
        n.*b.member = r.logical(f(b.name));
    return n;
}

// The key comes from the argument, not from the line, so a line always goes under the header it is
// saved with.
Row InvoiceStore::toRow(const Compnota &line, const InvoiceKey &key)
{
    Row r;
    r.set(Empr, key.empr);
    r.set(NotaField, key.nota);
    r.set(Entsaida, key.entsaida);
    for (const auto &b : lineTexts)
        r.set(f(b.name), line.*b.member);
    for (const auto &b : lineDecimals)
        r.setDecimal(f(b.name), line.*b.member);
    return r;
}

// openAccepted has no column and comes back at its default; save() copies it over by hand.
Compnota InvoiceStore::compnotaFrom(const Row &r)
{
    Compnota c;
    c.id = r.id();
    for (const auto &b : lineTexts)
        c.*b.member = r.text(f(b.name));
    for (const auto &b : lineDecimals)
        c.*b.member = r.decimal(f(b.name));
    return c;
}

Filter InvoiceStore::linesOf(const InvoiceKey &key) const
{
    Filter filter;
    filter.equal(Empr, key.empr).equal(NotaField, key.nota).equal(Entsaida, key.entsaida);
    // The order they were written in, which is the work list's order.
    filter.orderBy({QStringLiteral("id")});
    return filter;
}

std::optional<Nota> InvoiceStore::header(const InvoiceKey &key, qint64 *id) const
{
    const std::optional<Row> r =
        db_.table(NotaTable).first(Filter().equal(Empr, key.empr).equal(NotaField, key.nota).equal(Entsaida, key.entsaida));
    if (!r)
        return std::nullopt;
    // Written only when a row was found; otherwise the caller's variable keeps its value.
    if (id)
        *id = r->id();
    return notaFrom(*r);
}

bool InvoiceStore::exists(const InvoiceKey &key) const { return header(key).has_value(); }

QList<Compnota> InvoiceStore::lines(const InvoiceKey &key) const
{
    QList<Compnota> out;
    for (const Row &r : db_.table(CompnotaTable).rows(linesOf(key)))
        out.append(compnotaFrom(r));
    return out;
}

std::optional<Invoice> InvoiceStore::load(const InvoiceKey &key) const
{
    Invoice inv;
    std::optional<Nota> n = header(key, &inv.id);
    if (!n)
        return std::nullopt;
    inv.nota = *n;
    inv.lines = lines(key);
    return inv;
}

// The lines are looked up by the key in the header just read, since they refer to it by company,
// number and direction and not by id.
std::optional<Invoice> InvoiceStore::load(qint64 id) const
{
    const std::optional<Row> r = db_.table(NotaTable).byId(id);
    if (!r)
        return std::nullopt;
    Invoice inv;
    inv.id = id;
    inv.nota = notaFrom(*r);
    inv.lines = lines(InvoiceKey::of(inv.nota));
    return inv;
}

// Stops at the first refusal with some lines possibly gone already, so it must run inside the
// caller's transaction.
WriteResult InvoiceStore::removeLines(Table &compnota, const InvoiceKey &key)
{
    for (const Row &r : compnota.rows(linesOf(key)))
        if (WriteResult w = compnota.remove(r.id()); !w)
            return w;
    return {};
}

// Carries the lines along when an invoice's key changes. They keep their ids, and with them their
// order, as linesOf sorts by id. Like removeLines, it needs the caller's transaction.
WriteResult InvoiceStore::moveLines(Table &compnota, const InvoiceKey &from, const InvoiceKey &to)
{
    for (const Row &r : compnota.rows(linesOf(from))) {
        Row change;
        change.setId(r.id());
        change.set(Empr, to.empr);
        change.set(NotaField, to.nota);
        change.set(Entsaida, to.entsaida);
        if (WriteResult w = compnota.update(change); !w)
            return w;
    }
    return {};
}

// Works on a copy and assigns it back only after the commit. After a refusal the caller's invoice
// still has its old id, number, lines and titles, and the save can be tried again.
WriteResult InvoiceStore::save(Invoice &invoice, Lines lines)
{
    try {
        Table nota = db_.table(NotaTable);
        Table compnota = db_.table(CompnotaTable);
        data::Transaction t(db_);

        Invoice saved = invoice;
        std::optional<Nota> before;
        // Runs for a new invoice only, and before the header row is built, so that a number it
        // puts into the header is the one stored.
        if (saved.id == 0 && numberStep_)
            if (WriteResult w = numberStep_(db_, saved.nota); !w)
                return w;
        Row header = toRow(saved.nota);
        if (saved.id == 0) {
            if (WriteResult w = nota.insert(header); !w)
                return w;
            saved.id = header.id();
        } else {
            // The stored header is read before the update overwrites it: its key finds the
            // existing lines, and the save steps receive it as the earlier state.
            const std::optional<Row> stored = nota.byId(saved.id);
            if (!stored)
                return failure(QStringLiteral("%1: registro %2 não encontrado").arg(NotaTable).arg(saved.id));
            before = notaFrom(*stored);
            // The direction is part of the key the lines are stored under and decides whether the
            // partner is a customer or a supplier.
            if (before->entsaida != saved.nota.entsaida)
                return WriteResult::refused(WriteResult::Kind::UpdateRefused,
                                            QStringLiteral("A direção de uma nota não muda"), Entsaida);
            header.setId(saved.id);
            if (WriteResult w = nota.update(header); !w)
                return w;
        }
        // The header as stored (texts cut, numbers rounded) gives the lines their key.
        saved.nota = notaFrom(header);
        const InvoiceKey key = InvoiceKey::of(saved.nota);
        // Empty for a new invoice, which has no earlier key to clean up or move from.
        const std::optional<InvoiceKey> old = before ? std::optional(InvoiceKey::of(*before)) : std::nullopt;

        if (lines == Lines::Replace) {
            std::optional<Invoice> stored;
            // The old lines must be read before they are removed below. The query is made only
            // when a lines step is registered to use them.
            if (before && !linesSteps_.isEmpty())
                stored = Invoice{saved.id, *before, this->lines(*old)};
            // If the number changed from 10 to 12, the lines under 10 would otherwise remain
            // without a header.
            if (old && !(*old == key))
                if (WriteResult w = removeLines(compnota, *old); !w)
                    return w;
            // Runs for a new invoice as well, so lines already lying under its key do not mix with
            // the ones written next.
            if (WriteResult w = removeLines(compnota, key); !w)
                return w;
            QList<Compnota> written;
            for (const Compnota &line : std::as_const(saved.lines)) {
                if (line.isEmpty())
                    continue;
                Row r = toRow(line, key);
                if (WriteResult w = compnota.insert(r); !w)
                    return w;
                // Rebuilt from the inserted row, so that the steps and the caller see the line's
                // id and its values as the row holds them.
                written.append(compnotaFrom(r));
                written.last().openAccepted = line.openAccepted; // the user's answer, for the order step
            }
            saved.lines = written;
            // Each step can compare the invoice before and after; `stored` is empty for a new
            // invoice. A refusal returns before the commit.
            for (const LinesStep &step : std::as_const(linesSteps_))
                if (WriteResult w = step(db_, stored, saved); !w)
                    return w;
        } else {
            // Here the lines the caller passed are not written. The stored ones follow a changed
            // key and are then read back, replacing whatever the caller had in the list.
            if (old && !(*old == key))
                if (WriteResult w = moveLines(compnota, *old, key); !w)
                    return w;
            saved.lines = this->lines(key);
        }

        // These run in both modes and after the lines, so they find header and lines already
        // written. `before` is empty for a new invoice.
        for (const SaveStep &step : std::as_const(saveSteps_))
            if (WriteResult w = step(db_, saved, before); !w)
                return w;
        if (!t.commit())
            return failure(t.error());
        invoice = saved;
        // The copy handed to the steps still had the titles; once committed they are cleared so
        // that a second save does not bring them again.
        invoice.titles.clear();
        return {};
    } catch (const data::DataError &e) {
        // A storage fault thrown by a table call or by a step becomes an ordinary refusal, so
        // callers have one kind of failure to handle.
        return failure(e.message());
    }
}

// Deletes the invoice a window shows, but only if the stored row still agrees with it. The row is
// read again inside the transaction; an id of 0, meaning never saved, is refused like a missing
// row.
WriteResult InvoiceStore::remove(const Invoice &shown)
{
    try {
        data::Transaction t(db_);
        const std::optional<Row> r = shown.id == 0 ? std::nullopt : db_.table(NotaTable).byId(shown.id);
        if (!r)
            return WriteResult::refused(WriteResult::Kind::DeleteRefused, staleText());
        const Nota stored = notaFrom(*r);
        // Refused when the row now has another key, or has been printed or cancelled, whatever the
        // shown copy says.
        if (!(InvoiceKey::of(stored) == InvoiceKey::of(shown.nota)) || stored.impressa || stored.cancela)
            return WriteResult::refused(WriteResult::Kind::DeleteRefused, staleText());
        if (WriteResult w = remove(InvoiceKey::of(stored)); !w)
            return w;
        if (!t.commit())
            return failure(t.error());
        return {};
    } catch (const data::DataError &e) {
        return failure(e.message());
    }
}

// Deletes by key without looking at the printed or cancelled marks; the overload taking a shown
// invoice tests those before it calls this one.
WriteResult InvoiceStore::remove(const InvoiceKey &key)
{
    try {
        Table nota = db_.table(NotaTable);
        Table compnota = db_.table(CompnotaTable);
        data::Transaction t(db_);
        // Loaded whole before anything is removed, because the delete steps need the lines and the
        // last removal needs the header's id.
        std::optional<Invoice> inv = load(key);
        if (!inv)
            return failure(QStringLiteral("%1: nota %2 não encontrada").arg(NotaTable, key.nota.trimmed()));
        if (WriteResult w = removeLines(compnota, key); !w)
            return w;
        // At this point the lines are gone from the table but the header row is still there; the
        // steps get the lines from the loaded copy. A refusal stops the delete before the header
        // is touched.
        for (const DeleteStep &step : std::as_const(deleteSteps_))
            if (WriteResult w = step(db_, *inv); !w)
                return w;
        if (WriteResult w = nota.remove(inv->id); !w)
            return w;
        if (!t.commit())
            return failure(t.error());
        return {};
    } catch (const data::DataError &e) {
        return failure(e.message());
    }
}

} // namespace fat::documents
