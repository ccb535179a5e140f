/*
 * Turns invoices, orders and entries into stock movements: a header row, its item rows and the
 * balance changes that go with them. Postings go through post(), which takes a number under a
 * company-wide lock, lets write() fill the tables and then removes any staged copy of the same
 * document. stage() writes the same kind of document into the transfer tables instead, leaving
 * balances and the invoice untouched. The reverse methods read the stored item rows back and undo
 * their balance moves. Balance updates and small lookups share the prepared queries held by
 * kept(), so each user reads what it needs and finishes the query before going on.
 */
#include "data/stockgateway.h"

#include "data/database.h"
#include "data/error.h"
#include "data/gatewaywrites.h"
#include "data/sql_p.h"
#include "data/transaction.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace fat::data {

namespace {

// The part before the dot names the database, which sql::table() quotes separately from the table
// name.
const QString Saidas = QStringLiteral("estoque.saidas");
const QString Compsaid = QStringLiteral("estoque.compsaid");
const QString Entradas = QStringLiteral("estoque.entradas");
const QString Compentr = QStringLiteral("estoque.compentr");
const QString Balances = QStringLiteral("estoque.estoque");
const QString Tdocumen = QStringLiteral("estoque.tdocumen");
const QString Composic = QStringLiteral("geral.composic");
const QString NotaTable = QStringLiteral("fatura.nota");
// The transfer tables sit beside the invoices in fatura, not in estoque, so a document can be
// staged while the stock database is absent.
const QString StagedExits = QStringLiteral("fatura.intsaida");
const QString StagedExitItems = QStringLiteral("fatura.intcsaid");
const QString StagedEntries = QStringLiteral("fatura.intentra");
const QString StagedEntryItems = QStringLiteral("fatura.intcentr");

QString f(const char *name) { return QString::fromLatin1(name); }

// With nsaida loaded the text can name the stock document. With 0 the caller found out only
// through the guarded update in write(), which cannot tell an invoice posted meanwhile from one
// that does not exist.
QString alreadyPosted(const StockDocument &doc)
{
    return doc.nsaida ? QStringLiteral("Nota já integrada com Gerência de Materiais (documento %1).").arg(doc.nsaida)
                      : QStringLiteral("Nota já integrada com Gerência de Materiais, ou não encontrada.");
}

StockPosting failed(const QString &why) { return {false, 0, why}; }

WriteResult refusal(const QString &why) { return WriteResult::refused(WriteResult::Kind::Other, why); }

} // namespace

// Surrounding blanks are ignored but case is not: " A " is wholesale, while "a" falls through to
// None, which makes partPrice() return zero for parts that have a balance row.
PartPrice partPriceOf(const QString &precomat)
{
    const QString p = precomat.trimmed();
    if (p == u"A")
        return PartPrice::Wholesale;
    if (p == u"V")
        return PartPrice::Retail;
    return PartPrice::None;
}

// Covers just the tables that posting and reversing cannot do without. The composition, document
// type and transfer tables are checked where they are used, so their absence does not block a
// posting here.
bool StockGateway::isPresent() const
{
    return tablesPresent(db_, {Saidas, Compsaid, Entradas, Compentr, Balances});
}

QString StockGateway::absentMessage()
{
    return QStringLiteral("Base de dados do Estoque não encontrada.");
}

// The highest numero the company has in the given header table, or 0 when it has none, since MAX
// over no rows yields one null row. Also used on the transfer headers, which have numbers of their
// own.
qint64 StockGateway::highest(const QString &header, const QString &empr) const
{
    const TableDef &def = db_.dictionary().require(header);
    const FieldDef *numero = def.field(f("numero"));
    QSqlQuery q = db_.exec(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?")
                               .arg(sql::id(f("numero")), sql::table(header), sql::id(f("empr"))),
                           {db_.toSql(*def.field(f("empr")), empr)});
    qint64 top = 0;
    if (q.next() && !q.value(0).isNull())
        top = db_.decimalFromSql(q.value(0), numero->decimals).toInteger();
    return top;
}

// Exits and entries count separately: with exits up to 41 and no entries, the next exit is 42 and
// the next entry 1. Two stations could read the same maximum, so call it after lockNumbers().
qint64 StockGateway::nextNumber(Direction direction, const QString &empr) const
{
    return highest(direction == Direction::Exit ? Saidas : Entradas, empr) + 1;
}

// The key holds the company but no direction, so exits and entries of one company also wait for
// each other, though their numbers come from different tables.
void StockGateway::lockNumbers(const QString &empr)
{
    // Stations numbering the company wait for each other here.
    lockNumbering(db_, QStringLiteral("estoque.numero:") + empr);
}

// Adds `delta` to sdis and sets the `stamps` fields in the same UPDATE. Pass a negative delta for
// goods going out. Returns false when the material has no balance row for the company; nothing is
// created here, and the caller decides whether that matters.
bool StockGateway::moveBalance(const QString &empr, const QString &item, const Decimal &delta,
                               const QList<QPair<QString, QVariant>> &stamps)
{
    const TableDef &def = db_.dictionary().require(Balances);
    const FieldDef *sdis = def.field(f("sdis"));
    if (!sdis)
        throw DataError(QStringLiteral("%1 não tem o campo sdis").arg(Balances));
    // One statement per balance: another station's change in between is never lost.
    QString sets = QStringLiteral("%1 = %1 + ?").arg(sql::id(sdis->name));
    // Bind order must follow the placeholders: delta first, then the stamps in list order, then
    // empr and item for the WHERE.
    QVariantList binds{db_.decimalToSql(delta.rounded(sdis->decimals), sdis->decimals)};
    for (const auto &[field, value] : stamps) {
        // The field name becomes part of the SQL text, so it has to be a field of the dictionary.
        // The value itself is bound.
        const FieldDef *fd = def.field(field);
        if (!fd)
            throw DataError(QStringLiteral("%1 não tem o campo %2").arg(Balances, field));
        sets += QStringLiteral(", %1 = ?").arg(sql::id(field));
        binds << db_.toSql(*fd, value);
    }
    binds << db_.toSql(*def.field(f("empr")), empr) << db_.toSql(*def.field(f("item")), item);
    QSqlQuery &q = kept(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ?")
                            .arg(sql::table(Balances), sets, sql::id(f("empr")), sql::id(f("item"))),
                        binds);
    const bool found = q.numRowsAffected() > 0;
    q.finish();
    return found;
}

// Adds to sreq for each material and for its parts. Parts are followed one level down: a part's
// own composition is not expanded.
WriteResult StockGateway::moveReservations(const QString &empr, const QMap<QString, Decimal> &byMaterial)
{
    const TableDef &def = db_.dictionary().require(Balances);
    const FieldDef *sreq = def.field(f("sreq"));
    if (!sreq)
        return refusal(QStringLiteral("%1 não tem o campo sreq").arg(Balances));
    // Moves are summed before anything is written, because a material may appear both on its own
    // and as a part. If A moves by 2 and holds 3 of B, while B itself moves by -6, B ends at 0 and
    // is skipped below. The map also makes the rows change in ascending code order whatever the
    // input was.
    QMap<QString, Decimal> moves;
    for (auto it = byMaterial.cbegin(); it != byMaterial.cend(); ++it) {
        if (it.value().isZero())
            continue;
        moves[it.key()] += it.value();
        for (const Part &part : parts(it.key()))
            moves[part.item] += (it.value() * part.qtde).rounded(sreq->decimals);
    }
    Table balances(db_, Balances);
    for (auto it = moves.cbegin(); it != moves.cend(); ++it) {
        if (it.value().isZero())
            continue;
        if (WriteResult w = balances.add({{f("sreq"), it.value()}},
                                         Filter().equal(f("empr"), empr).equal(f("item"), it.key()));
            !w)
            return w;
    }
    return {};
}

// Binds and runs `text`, preparing it on first use. The text is the key, so updates with different
// stamp fields are different statements. The returned query is the shared one, not a copy: running
// the same text again discards its rows, so callers take their results and call finish() first.
// Failure to prepare or run throws DataError.
QSqlQuery &StockGateway::kept(const QString &text, const QVariantList &binds)
{
    // Prepared once per gateway: a document runs each of these for many lines.
    auto it = prepared_.find(text);
    if (it == prepared_.end()) {
        QSqlQuery q(db_.connection());
        if (!q.prepare(text))
            throw DataError(q.lastError().text());
        it = prepared_.insert(text, q);
    }
    QSqlQuery &q = *it;
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        throw DataError(q.lastError().text());
    return q;
}

// The direct components of a material with the quantity of each per unit. Without the geral
// database or its composition table the list is empty, so every material then counts as having no
// parts.
QList<StockGateway::Part> StockGateway::parts(const QString &item)
{
    QList<Part> out;
    if (!db_.hasDatabase(DbGeral) || !db_.dictionary().contains(Composic))
        return out;
    const TableDef &def = db_.dictionary().require(Composic);
    const int decimals = def.field(f("qtde"))->decimals;
    // Key order: the table's item order, ties in table order.
    QSqlQuery &q = kept(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %4, %5")
                            .arg(sql::id(f("item_compo")), sql::id(f("qtde")), sql::table(Composic), sql::id(f("item")),
                                 sql::id(f("id"))),
                        {db_.toSql(*def.field(f("item")), item)});
    // Rows are copied out before returning, so callers can run other kept statements, or parts()
    // again, while walking the list.
    while (q.next())
        out.append({q.value(0).toString(), db_.decimalFromSql(q.value(1), decimals)});
    q.finish();
    return out;
}

// An empty result means the material has no balance row, which is different from a price of zero.
// With PartPrice::None the query still runs to learn whether the row exists, and the price it
// reads is replaced by zero.
std::optional<Decimal> StockGateway::partPrice(const QString &empr, const QString &item, PartPrice price)
{
    const TableDef &def = db_.dictionary().require(Balances);
    const FieldDef *priceField = def.field(price == PartPrice::Retail ? f("pvar") : f("pata"));
    if (!priceField)
        throw DataError(QStringLiteral("%1 não tem o campo %2").arg(Balances, price == PartPrice::Retail ? f("pvar") : f("pata")));
    QSqlQuery &q = kept(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                            .arg(sql::id(priceField->name), sql::table(Balances), sql::id(f("empr")), sql::id(f("item"))),
                        {db_.toSql(*def.field(f("empr")), empr), db_.toSql(*def.field(f("item")), item)});
    std::optional<Decimal> out;
    if (q.next())
        out = price == PartPrice::None ? Decimal() : db_.decimalFromSql(q.value(0), priceField->decimals);
    q.finish();
    return out;
}

// Writes header, items and balances under `numero`, then marks the invoice unless the document is
// an order. A refusal can come after earlier rows were written, so it must run inside work that
// the caller undoes as a whole.
WriteResult StockGateway::write(Kind kind, const StockDocument &doc, PartPrice partPrice, qint64 numero)
{
    const bool entry = kind == Kind::Entry;
    Table header(db_, entry ? Entradas : Saidas);
    Table items(db_, entry ? Compentr : Compsaid);
    Table balances(db_, Balances);

    Row h;
    h.set(f("empr"), doc.empr);
    h.setDecimal(f("numero"), Decimal(numero));
    h.set(f("dlanc"), doc.emissao);
    h.set(f("ndoc"), doc.ndoc);
    h.set(f("tdoc"), f("NF"));
    if (entry) {
        h.set(f("tmov"), f("EPC"));
        h.setDecimal(f("forn"), Decimal(doc.forn));
    } else {
        h.set(f("tmov"), f("SPV"));
        h.setDecimal(f("clie"), Decimal(doc.clie));
    }
    if (kind == Kind::OrderExit) {
        h.setDecimal(f("vend"), Decimal(doc.vend));
        h.setDecimal(f("pcomi"), doc.pcomi);
    }
    // The header goes in first, so a refused insert ends the posting before any item or balance
    // has changed.
    if (WriteResult w = header.insert(h); !w)
        return w;

    const int qtdeDecimals = items.def().field(f("qtde"))->decimals;
    // The decimals come from the balance field that will receive the line value, valuco for
    // entries and valuve for exits.
    const int valueDecimals = [&] {
        const FieldDef *v = balances.def().field(entry ? f("valuco") : f("valuve"));
        return v ? v->decimals : 2;
    }();
    auto addItem = [&](const QString &item, const Decimal &qtde, const Decimal &punit) {
        Row r;
        r.set(f("empr"), doc.empr);
        r.setDecimal(f("numero"), Decimal(numero));
        r.set(f("item"), item);
        r.setDecimal(f("qtde"), qtde);
        r.setDecimal(f("punit"), punit);
        if (entry)
            r.set(f("ndoc"), doc.ndoc);
        return items.insert(r);
    };
    // The balance moves; a material without a balance row gets one holding only its codes.
    auto moveOrCreate = [&](const QString &item, const Decimal &delta, const QList<QPair<QString, QVariant>> &stamps) {
        if (moveBalance(doc.empr, item, delta, stamps))
            return WriteResult();
        Row b;
        b.set(f("empr"), doc.empr);
        b.set(f("item"), item);
        if (WriteResult w = balances.insert(b); !w)
            return w;
        moveBalance(doc.empr, item, delta, stamps);
        return WriteResult();
    };

    // Compositions already looked up for this document: a material on several lines has its parts
    // queried once.
    QHash<QString, QList<Part>> partsOf;
    for (const StockLine &line : doc.lines) {
        if (WriteResult w = addItem(line.item, line.qtde, line.punit); !w)
            return w;
        const Decimal qtde = line.qtde.rounded(qtdeDecimals);
        // Line value for the balance stamp: a quantity of 3 at 2.50 gives 7.50. The product is
        // formed in WideDecimal and rounded only at the end.
        const Decimal value = (WideDecimal(qtde) * line.punit).rounded(valueDecimals);
        switch (kind) {
        case Kind::Entry:
            if (WriteResult w = moveOrCreate(line.item, qtde,
                                             {{f("duco"), doc.emissao}, {f("ulpc"), QVariant::fromValue(line.punit)},
                                              {f("valuco"), QVariant::fromValue(value)}});
                !w)
                return w;
            break;
        case Kind::OrderExit:
            // No balance row is made for an order; a material without one is only an item.
            moveBalance(doc.empr, line.item, Decimal() - qtde,
                        {{f("duve"), doc.emissao}, {f("valuve"), QVariant::fromValue(value)}});
            break;
        case Kind::InvoiceExit: {
            if (WriteResult w = moveOrCreate(line.item, Decimal() - qtde,
                                             {{f("duve"), doc.emissao}, {f("valuve"), QVariant::fromValue(value)}});
                !w)
                return w;
            auto it = partsOf.find(line.item);
            if (it == partsOf.end())
                it = partsOf.insert(line.item, parts(line.item));
            // Each part leaves stock as an item of the same document, which is what lets reverse()
            // give it back without looking at the composition.
            for (const Part &part : *it) {
                const QString &component = part.item;
                // Units sold times units per material: 5 sold with 2 of this part in each takes
                // out 10.
                const Decimal q = (WideDecimal(qtde) * part.qtde).rounded(qtdeDecimals);
                Decimal p;
                // A part without a balance row is still listed as an item, at price zero, but no
                // balance moves and no row is created, unlike the material sold.
                if (const std::optional<Decimal> found = this->partPrice(doc.empr, component, partPrice)) {
                    p = *found;
                    moveBalance(doc.empr, component, Decimal() - q,
                                {{f("duve"), doc.emissao}, {f("valuve"), QVariant::fromValue((p * q).rounded(valueDecimals))}});
                }
                if (WriteResult w = addItem(component, q, p); !w)
                    return w;
            }
            break;
        }
        }
    }

    // Orders have no invoice to mark and leave here with the stock rows alone.
    if (kind != Kind::OrderExit) {
        // Written only while still 0, so a document posted meanwhile elsewhere is not posted twice.
        const TableDef &nota = db_.dictionary().require(NotaTable);
        const FieldDef *nsaida = nota.field(f("nsaida"));
        if (!nsaida)
            return refusal(QStringLiteral("%1 não tem o campo nsaida").arg(NotaTable));
        // Checked before the update so that a number too wide for the field is refused with the
        // field's name, instead of being left to the database.
        if (!Decimal(numero).fitsField(nsaida->width, nsaida->decimals))
            return WriteResult::refused(WriteResult::Kind::UpdateRefused,
                                        QStringLiteral("O número %1 não cabe em nsaida").arg(numero), f("nsaida"));
        // The last placeholder compares nsaida with zero. Of two stations posting one invoice, the
        // second matches no row, and its refusal comes after its stock rows were written, so these
        // must be undone with it.
        QSqlQuery &q = kept(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?")
                                .arg(sql::table(NotaTable), sql::id(f("nsaida")), sql::id(f("id"))),
                            {db_.decimalToSql(Decimal(numero), nsaida->decimals), doc.notaId,
                             db_.decimalToSql(Decimal(), nsaida->decimals)});
        const bool written = q.numRowsAffected() == 1;
        q.finish();
        if (!written)
            return refusal(alreadyPosted(doc));
    }
    return {};
}

QString StockGateway::transferredMessage()
{
    return QStringLiteral("O movimento já foi transferido para a Gerência de Materiais.");
}

QString StockGateway::stagedMessage()
{
    return QStringLiteral("O movimento foi gravado para transferência.");
}

// Stores the document for a later transfer and returns its number in the transfer table, which is
// unrelated to the stock number. `order` keeps the parts out, as write() does for order exits.
StockPosting StockGateway::stage(Direction direction, const StockDocument &doc, PartPrice partPrice, bool order)
{
    const bool entry = direction == Direction::Entry;
    const QString headers = entry ? StagedEntries : StagedExits;
    const QString items = entry ? StagedEntryItems : StagedExitItems;
    if (!tablesPresent(db_, {headers, items}))
        return failed(QStringLiteral("Tabelas de transferência do estoque não encontradas."));
    qint64 numero = 0;
    // The number is taken inside the transaction, after the lock. The lock key includes the header
    // table, so staged exits and staged entries do not wait for each other.
    const WriteResult w = inTransaction(db_, [&]() -> WriteResult {
        // Stations staging the company's documents take their numbers one after the other.
        lockNumbering(db_, headers + u':' + doc.empr);
        numero = highest(headers, doc.empr) + 1;
        Row h;
        h.set(f("empr"), doc.empr);
        h.setDecimal(f("numero"), Decimal(numero));
        h.set(f("dlanc"), doc.emissao);
        h.set(f("ndoc"), doc.ndoc);
        h.set(f("tdoc"), f("NF"));
        h.set(f("tmov"), entry ? f("EPC") : f("SPV"));
        if (!entry)
            h.setDecimal(f("clie"), Decimal(doc.clie));
        if (WriteResult i = Table(db_, headers).insert(h); !i)
            return i;
        Table lines(db_, items);
        const int qtdeDecimals = lines.def().field(f("qtde"))->decimals;
        auto add = [&](const QString &item, const Decimal &qtde, const Decimal &punit) {
            Row r;
            r.set(f("empr"), doc.empr);
            r.setDecimal(f("numero"), Decimal(numero));
            r.set(f("item"), item);
            r.setDecimal(f("qtde"), qtde);
            r.setDecimal(f("punit"), punit);
            if (entry) {
                r.set(f("ndoc"), doc.ndoc);
                r.set(f("dlanc"), doc.emissao);
            }
            return lines.insert(r);
        };
        // The parts' prices are the stock system's: none while it cannot be read.
        const bool prices = tablesPresent(db_, {Balances});
        for (const StockLine &line : doc.lines) {
            if (WriteResult i = add(line.item, line.qtde, line.punit); !i)
                return i;
            // Only invoice exits are broken down into parts; entries and orders keep just their
            // own lines.
            if (entry || order)
                continue;
            for (const Part &part : parts(line.item)) {
                const Decimal q = (line.qtde.rounded(qtdeDecimals) * part.qtde).rounded(qtdeDecimals);
                Decimal p;
                // The price stays zero when balances cannot be read or the part has no balance
                // row; the part is staged either way.
                if (prices)
                    if (const std::optional<Decimal> found = this->partPrice(doc.empr, part.item, partPrice))
                        p = *found;
                if (WriteResult i = add(part.item, q, p); !i)
                    return i;
            }
        }
        return {};
    });
    if (!w)
        return failed(w.detail);
    return {true, numero, QString()};
}

// Removes a staged document, items before headers. Number 0 means nothing was staged and succeeds,
// which lets post() call it unconditionally.
WriteResult StockGateway::unstage(Direction direction, const QString &empr, qint64 numero)
{
    if (numero == 0)
        return {};
    const bool entry = direction == Direction::Entry;
    return inTransaction(db_, [&]() -> WriteResult {
        const Filter doc = Filter().equal(f("empr"), empr).equal(f("numero"), QVariant::fromValue(Decimal(numero)));
        Table headers(db_, entry ? StagedEntries : StagedExits);
        const QList<Row> staged = headers.rows(doc);
        // Gone: another station's staged transfer has moved it into the stock system already.
        if (staged.isEmpty())
            return refusal(transferredMessage());
        Table items(db_, entry ? StagedEntryItems : StagedExitItems);
        for (const Row &r : items.rows(doc))
            if (WriteResult w = items.remove(r.id()); !w)
                return w;
        for (const Row &r : staged)
            if (WriteResult w = headers.remove(r.id()); !w)
                return w;
        return {};
    });
}

// The common path of the three public postings. An invoice already carrying a stock number is
// turned away before any lock is taken; the guarded update in write() covers one posted after
// `doc` was loaded.
StockPosting StockGateway::post(Kind kind, const StockDocument &doc, PartPrice partPrice, qint64 staged)
{
    if (!isPresent())
        return failed(absentMessage());
    if (kind != Kind::OrderExit && doc.nsaida != 0)
        return failed(alreadyPosted(doc));
    // Invoice and order exits share one number sequence, since both are stored in the same header
    // table.
    const Direction direction = kind == Kind::Entry ? Direction::Entry : Direction::Exit;
    qint64 numero = 0;
    // Lock, number and writes belong together in this function: run again, it reads a fresh
    // maximum instead of reusing a number that was refused.
    const NumberedWrite done = writeNumbered(db_, NumberAttempts, [&] {
        lockNumbers(doc.empr);
        numero = nextNumber(direction, doc.empr);
        if (WriteResult w = write(kind, doc, partPrice, numero); !w)
            return w;
        // If the staged copy has gone, its refusal becomes the result of the whole posting, so the
        // same movement is not entered both here and by the transfer.
        return unstage(direction, doc.empr, staged);
    });
    if (!done.ok)
        return failed(done.why);
    return {true, numero, QString()};
}

StockPosting StockGateway::postInvoiceExit(const StockDocument &doc, PartPrice partPrice, qint64 staged)
{
    return post(Kind::InvoiceExit, doc, partPrice, staged);
}

// PartPrice::None has no effect here or for orders, because write() asks for part prices on
// invoice exits alone.
StockPosting StockGateway::postEntry(const StockDocument &doc, qint64 staged)
{
    return post(Kind::Entry, doc, PartPrice::None, staged);
}

StockPosting StockGateway::postOrderExit(const StockDocument &doc, qint64 staged)
{
    return post(Kind::OrderExit, doc, PartPrice::None, staged);
}

// Undoes a whole document and deletes it; number 0 means it was never posted. The nsaida of the
// invoice is not touched here, and post() refuses the invoice as long as that is not 0.
WriteResult StockGateway::reverse(Direction direction, const QString &empr, qint64 numero)
{
    if (numero == 0)
        return {};
    if (!isPresent())
        return refusal(absentMessage());
    return inTransaction(db_, [&]() -> WriteResult {
        const bool exit = direction == Direction::Exit;
        Table items(db_, exit ? Compsaid : Compentr);
        Table header(db_, exit ? Saidas : Entradas);
        const Filter doc = Filter().equal(f("empr"), empr).equal(f("numero"), QVariant::fromValue(Decimal(numero)));
        for (const Row &item : items.rows(doc)) {
            const Decimal q = item.decimal(f("qtde"));
            // An exit of 10 adds 10 back and an entry of 10 takes 10 away. No stamps are passed,
            // so the last dates, prices and values stay as they were. Part rows are ordinary items
            // here and come back the same way.
            moveBalance(empr, item.text(f("item")), exit ? q : Decimal() - q, {});
            if (WriteResult w = items.remove(item.id()); !w)
                return w;
        }
        for (const Row &h : header.rows(doc))
            if (WriteResult w = header.remove(h.id()); !w)
                return w;
        return {};
    });
}

// Takes one material and its parts out of a posted exit, leaving the header and the other lines in
// place.
WriteResult StockGateway::reverseExitLine(const QString &empr, qint64 numero, const QString &item)
{
    if (numero == 0)
        return {};
    if (!isPresent())
        return refusal(absentMessage());
    return inTransaction(db_, [&]() -> WriteResult {
        Table items(db_, Compsaid);
        // Gives back the quantity stored in the row, not one recomputed from the composition, then
        // deletes that row. A code with no row in the document counts as done, so a part that was
        // never listed does not stop the rest.
        auto giveBack = [&](const QString &code) -> WriteResult {
            const std::optional<Row> row = items.first(Filter()
                                                           .equal(f("empr"), empr)
                                                           .equal(f("numero"), QVariant::fromValue(Decimal(numero)))
                                                           .equal(f("item"), code)
                                                           .limit(1));
            if (!row)
                return {};
            moveBalance(empr, code, row->decimal(f("qtde")), {});
            return items.remove(row->id());
        };
        if (WriteResult w = giveBack(item); !w)
            return w;
        for (const Part &part : parts(item))
            if (WriteResult w = giveBack(part.item); !w)
                return w;
        return {};
    });
}

// Does nothing for a zero delta or when the balance table is absent, so reservations are optional
// where stock is not installed. A refused write is thrown as DataError, since there is no result
// to return it in.
void StockGateway::moveReservation(const QString &empr, const QString &item, const Decimal &delta)
{
    if (delta.isZero() || !tablesPresent(db_, {Balances}))
        return;
    if (WriteResult w = moveReservations(empr, {{item, delta}}); !w)
        throw DataError(w.detail);
}

// An empty list may mean either that the table is absent or that it has no rows.
QList<StockType> StockGateway::documentTypes() const
{
    QList<StockType> out;
    if (!tablesPresent(db_, {Tdocumen}))
        return out;
    for (const Row &r : Table(db_, Tdocumen).rows())
        out.append({r.text(f("tdoc")), r.text(f("nome"))});
    return out;
}

} // namespace fat::data
