/*
 * Judges CPF and CNPJ numbers, aligns material codes and finds rows for the quick searches, with
 * no window and no kept state. The searches return a row id, or nullopt when nothing fits, and ask
 * for at most one row per query. Material codes are matched in their aligned form, so the
 * alignment passed in must be the one the codes were stored with.
 */
#include "masters/masterrules.h"

#include "core/decimal.h"
#include "core/taxpayer.h"
#include "core/text.h"
#include "data/database.h"
#include "data/table.h"
#include "shell/admin/realignment.h"

namespace fat::masters {

using data::Filter;

bool cpfAceito(const QString &cpf)
{
    // Padding to eleven makes a short number fail on its blanks: "123" becomes "123" and eight
    // blanks. Mask signs count as characters, so they must be gone before the call.
    const QString box = cpf.left(11).leftJustified(11, u' ');
    if (box.trimmed().isEmpty())
        return true;
    // isDigit() also accepts the digits of other scripts; the limit of 127 leaves only 0 to 9.
    for (const QChar c : box)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return CPF(QStringView(box).left(9)) == box;
}

bool cnpjAceito(const QString &cgc)
{
    const QString box = cgc.left(14).leftJustified(14, u' ');
    if (box.trimmed().isEmpty())
        return true;
    QString first12 = box.left(12);
    first12.replace(u' ', u'0');
    // Zeros replace blanks only in the copy given to CGC; the comparison uses the box as typed.
    return CGC(first12) == box;
}

QString alinhaItem(const QString &typed, const QString &alinhamat)
{
    return admin::alignItemCode(typed.trimmed(), alinhamat);
}

std::optional<qint64> Busca::porInicio(data::Database &db, const QString &table, const QString &field,
                                       const QString &text)
{
    const QString wanted = text.trimmed();
    Filter f;
    if (!wanted.isEmpty())
        f.beginsWith(field, wanted);
    f.orderBy({field}).limit(1);
    if (const auto row = db.table(table).first(f))
        return row->id();
    return std::nullopt;
}

std::optional<qint64> Busca::materialPorCodigo(data::Database &db, const QString &text, const QString &alinhamat)
{
    const QString wanted = text.trimmed();
    data::Table t = db.table(QStringLiteral("geral.material"));
    const QString item = QStringLiteral("item");
    if (wanted.isEmpty()) {
        const auto row = t.first(Filter().orderBy({item}).limit(1));
        return row ? std::optional<qint64>(row->id()) : std::nullopt;
    }
    std::optional<data::Row> best;
    // Keeps the lowest code among the hits of the separate queries below. For the text ABC those
    // are the codes beginning with ABC, then the exact codes A and AB.
    const auto consider = [&](const std::optional<data::Row> &r) {
        if (r && (!best || compareText(r->text(item), best->text(item)) < 0))
            best = r;
    };
    // Codes that begin with the text: one range for left-aligned codes, one per length
    // for right-aligned ones (their leading blanks depend on the length).
    const bool right = alinhamat == u"D";
    const int width = admin::ItemCodeWidth;
    if (!right) {
        consider(t.first(Filter().beginsWith(item, wanted).orderBy({item}).limit(1)));
    } else {
        // If the width were 5, the text 12 would be tried behind 3, 2, 1 and 0 blanks, for codes
        // of 2 to 5 characters.
        for (int len = int(wanted.size()); len <= width; ++len)
            consider(t.first(
                Filter().beginsWith(item, QString(width - len, u' ') + wanted).orderBy({item}).limit(1)));
    }
    // Codes that are themselves the beginning of the text.
    for (int k = 1; k < wanted.size() && k <= width; ++k)
        consider(t.first(Filter().equal(item, alinhaItem(wanted.left(k), alinhamat)).limit(1)));
    return best ? std::optional<qint64>(best->id()) : std::nullopt;
}

std::optional<qint64> Busca::fornecedorPorCodigo(data::Database &db, const QString &text)
{
    bool ok = false;
    const qint64 code = text.trimmed().toLongLong(&ok);
    // Text such as "12a" is no number here, unlike in the customer search, which reads 12.
    if (!ok || code <= 0 || code > 999999)
        return std::nullopt;
    const auto row = db.table(QStringLiteral("geral.forneced"))
                         .first(Filter().equal(QStringLiteral("forn"), QVariant::fromValue(Decimal(code))).limit(1));
    return row ? std::optional<qint64>(row->id()) : std::nullopt;
}

bool comissionadoComMovimento(data::Database &db, qint64 vend)
{
    const QString comissao = QStringLiteral("fatura.comissao");
    // Without the fatura database or the table the answer is false and not an error.
    if (!db.hasDatabase(data::DbFatura) || !db.dictionary().contains(comissao))
        return false;
    return db.table(comissao)
        .first(Filter().equal(QStringLiteral("vend"), QVariant::fromValue(Decimal(vend))).limit(1))
        .has_value();
}

} // namespace fat::masters
