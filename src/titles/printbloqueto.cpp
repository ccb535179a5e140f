/*
 * Turns one bank slip into a print job of 27 numbered items placed by a bank's stored layout. The
 * slip's own data, the payer and the stored texts become an ordered list of strings, while the
 * layout is chosen by comparing the account's name with the model names. The job then joins
 * strings and positions purely by index, so both lists must run from item 1 to item 27 in order.
 * The layout choice guarantees this for its side or returns a refusal text instead of rows.
 */
#include "titles/printbloqueto.h"

#include "core/text.h"
#include "data/database.h"
#include "data/table.h"
#include "printing/masks.h"

#include <QMap>

namespace fat::titles {

using documents::Title;
using printing::Letters;
using printing::PrintJob;

// Uses the first row only. A missing or empty table is no error: the texts keep their defaults and
// the slip can still be built.
SlipTexts SlipTexts::read(data::Database &db)
{
    SlipTexts t;
    if (!db.dictionary().contains(QStringLiteral("fatura.instrucao")))
        return t;
    const std::optional<data::Row> r = db.table(QStringLiteral("fatura.instrucao")).first();
    if (!r)
        return t;
    t.locpag = r->text(QStringLiteral("locpag"));
    // Fields instruc1 to instruc5 fill places 0 to 4.
    for (int k = 0; k < 5; ++k)
        t.instruc[k] = r->text(QStringLiteral("instruc%1").arg(k + 1));
    t.percdesc = r->decimal(QStringLiteral("percdesc"));
    t.dlimite = r->date(QStringLiteral("dlimite"));
    t.permanenc = r->decimal(QStringLiteral("permanenc"));
    return t;
}

namespace {

// An invalid date keeps the slashes with blanks between them, eight characters wide like a real
// one.
QString shortDate(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QStringLiteral("  /  /  "); }

// A stored text in its full width, trailing blanks included.
QString full(const QString &s, int width) { return s.leftJustified(width, u' ', true); }

} // namespace

// Item n must land at index n - 1, so an item without content is still added as an empty or blank
// string; leaving one out would shift the later items into wrong positions. The caller kind
// changes two things: a zero amount is blanked except for Window, and Window puts five blanks
// between the payer's name and the CNPJ.
QStringList slipItems(const Title &slip, const PrintCustomer &c, const SlipTexts &texts, SlipCaller caller,
                      const QDate &today)
{
    const bool window = caller == SlipCaller::Window;
    QStringList it;
    it << full(texts.locpag, 43);                                    // 1
    it << datePattern(slip.vcto);                                    // 2
    it << shortDate(slip.emissao);                                   // 3
    it << slip.numero.trimmed();                                     // 4
    it << QStringLiteral("DUPL") << QStringLiteral("N");             // 5, 6
    it << shortDate(today);                                          // 7
    it << QString() << QStringLiteral("R$") << QString() << QString(); // 8 .. 11
    it << printing::formatNumber(slip.valor, u"999,999,999.99", {.blankWhenZero = !window}); // 12
    it << datePattern(texts.dlimite);                                // 13
    it << printing::formatNumber(texts.permanenc, u"999.99");        // 14
    Decimal discount;
    try {
        // The discount is a percentage of the slip's amount: 1000.00 at 2.5 gives 2500.0000, then
        // 25.00 after the division by 100.
        discount = slip.valor.multiplied(texts.percdesc, 4).divided(Decimal(100), 2);
    } catch (const DecimalError &) {
        discount = Decimal(100000); // too wide: the pattern prints asterisks
    }
    it << printing::formatNumber(discount, u"9,999.99");             // 15
    it << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" "); // 16 .. 19
    for (int k = 0; k < 5; ++k)
        it << full(texts.instruc[k], 43);                            // 20 .. 24
    // 25 .. 27: the payer, accents stripped.
    it << TiraAcento(c.nome.trimmed()) + (window ? QStringLiteral("     ") : QString()) + QStringLiteral("(CNPJ: ")
              + printing::formatTextMask(c.cgc, u"99 999 999/9999-99") + u')';
    // Blank parts are left out together with their comma, so a street with number 10 and no
    // complement reads "RUA A, 10     CENTRO".
    QString address = c.lograc.trimmed();
    if (!c.numec.trimmed().isEmpty())
        address += QStringLiteral(", ") + c.numec.trimmed();
    if (!c.complc.trimmed().isEmpty())
        address += QStringLiteral(", ") + c.complc.trimmed();
    address += QStringLiteral("     ") + c.bairc.trimmed();
    it << TiraAcento(address);
    QString city = TiraAcento(c.cidac).trimmed() + QStringLiteral("     ") + c.estac.trimmed();
    if (!c.cepc.trimmed().isEmpty())
        city += QStringLiteral("     CEP:") + printing::formatTextMask(c.cepc, printing::CepMask);
    it << city;
    return it;
}

// Pairs rows and items by index without looking at numero, so the rows must come sorted and
// complete, as slipModel() returns them. Rows not marked imprimir are skipped, and with fewer than
// 27 rows the remaining items are not placed.
PrintJob slipJob(const Title &slip, const PrintCustomer &c, const SlipTexts &texts, const QList<SlipPosition> &rows,
                 SlipCaller caller, const QDate &today)
{
    PrintJob job = PrintJob::form(QStringLiteral("Ficha %1").arg(slip.numero.trimmed()));
    job.page.place(0, 0, u" ");
    const QStringList items = slipItems(slip, c, texts, caller, today);
    for (int k = 0; k < 27 && k < rows.size(); ++k)
        if (rows.at(k).imprimir)
            job.page.place(rows.at(k).linha, rows.at(k).coluna, items.at(k));
    job.page.place(24, 0, u" ");
    return job;
}

// Compares only as many characters as the shorter name has, ignoring case: "ABC" agrees with "Abc
// Sul", while "ABD" does not. An empty name on either side compares nothing and so agrees.
bool modelAgrees(const QString &model, const QString &accountName)
{
    const QString a = model.trimmed().toUpper();
    const QString b = accountName.trimmed().toUpper();
    const qsizetype n = qMin(a.size(), b.size());
    return a.left(n) == b.left(n);
}

// Either model and rows are filled, or refusal says why not and both are empty.
SlipModel slipModel(data::Database &db, const QString &accountName, const QString &account)
{
    SlipModel out;
    QMap<QString, QList<SlipPosition>> models;
    for (const data::Row &r : db.table(QStringLiteral("fatura.parpbloq")).rows()) {
        const QString model = r.text(QStringLiteral("banco")).trimmed();
        if (!modelAgrees(model, accountName))
            continue;
        SlipPosition p;
        p.numero = int(r.decimal(QStringLiteral("numero")).toInteger());
        p.linha = int(r.decimal(QStringLiteral("linha")).toInteger());
        p.coluna = int(r.decimal(QStringLiteral("coluna")).toInteger());
        p.imprimir = r.logical(QStringLiteral("imprimir"));
        // Grouping is by the exact trimmed name, so spellings that differ in case count as two
        // models and lead to the refusal for more than one.
        models[model].append(p);
    }
    const QString who = QStringLiteral("Banco %1").arg(account.trimmed());
    // An empty name agrees with every model: no choice can be made from it.
    if (accountName.trimmed().isEmpty()) {
        out.refusal = QStringLiteral("%1: banco sem nome (ou ficha sem banco); nenhum modelo de ficha de compensação "
                                     "pode ser escolhido. Nada foi impresso.").arg(who);
        return out;
    }
    if (models.isEmpty()) {
        out.refusal = QStringLiteral("%1: nenhum modelo de ficha de compensação corresponde ao nome do banco. "
                                     "Nada foi impresso.").arg(who);
        return out;
    }
    if (models.size() > 1) {
        out.refusal = QStringLiteral("%1: o nome do banco corresponde a mais de um modelo de ficha de compensação (%2). "
                                     "Nada foi impresso.").arg(who, models.keys().join(QStringLiteral(", ")));
        return out;
    }
    out.model = models.firstKey();
    QList<SlipPosition> rows = models.first();
    std::sort(rows.begin(), rows.end(), [](const SlipPosition &a, const SlipPosition &b) { return a.numero < b.numero; });
    // After sorting, 27 rows numbered exactly 1 to 27 are required. A number stored twice fails
    // even when the count is right: with two rows numbered 5, index 5 holds 5 instead of 6.
    bool complete = rows.size() == 27;
    for (int k = 0; complete && k < 27; ++k)
        complete = rows.at(k).numero == k + 1;
    if (!complete) {
        out.refusal = QStringLiteral("%1: o modelo de ficha de compensação \"%2\" não tem os seus 27 itens. "
                                     "Nada foi impresso.").arg(who, out.model);
        // Cleared only after the refusal has quoted the name.
        out.model.clear();
        return out;
    }
    out.rows = rows;
    return out;
}

} // namespace fat::titles
