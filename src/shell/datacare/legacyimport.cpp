/*
 * Turns fixed-width text records of customers and suppliers into table rows. readLegacyLines()
 * decodes a file into lines, parseLegacyLine() cuts a line into raw fields by a layout, and
 * replaceWithLegacy() converts each record through legacyRow() and replaces the table's contents
 * in one transaction. Unreadable numbers and dates become default values instead of errors, so a
 * record is refused only when the table rejects its insert.
 */
#include "shell/datacare/legacyimport.h"

#include "core/dates.h"
#include "core/decimal.h"
#include "data/database.h"
#include "data/error.h"
#include "data/lockmanager.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QFile>
#include <QStringDecoder>

namespace fat::datacare {

namespace {

using C = LegacyField::Conversion;

// Start positions are not declared but summed from the widths, counting from 1. For customers,
// codi (6) starts at 1, nome (35) at 7 and compl at 42, so the order and width of each entry shift
// all that follow it.
LegacyLayout makeLayout(const QString &table, int length,
                        std::initializer_list<std::tuple<const char *, int, const char *, C>> declared)
{
    LegacyLayout l;
    l.table = table;
    l.recordLength = length;
    int pos = 1;
    for (const auto &[name, width, target, conv] : declared) {
        l.fields.append({QString::fromLatin1(name), pos, width, QString::fromLatin1(target), conv});
        pos += width;
    }
    // The widths must add up to the record length: 626 for customers, 301 for suppliers. The check
    // exists only in builds where Q_ASSERT is active.
    Q_ASSERT(pos == length + 1);
    return l;
}

} // namespace

// The match is exact and case-sensitive. The -1 result is what tells legacyRow() that a layout has
// no compl field.
int LegacyLayout::indexOf(const QString &legacyName) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == legacyName)
            return i;
    return -1;
}

// Built on the first call and kept for the life of the program, so references to it stay valid.
// compl is Text with an empty target: it gets no column of its own, but legacyRow() appends it to
// nome.
const LegacyLayout &customerLayout()
{
    static const LegacyLayout layout = makeLayout(QStringLiteral("clientes"), 626, {
        {"codi", 6, "clie", C::Number},     {"nome", 35, "nome", C::Text},
        {"compl", 30, "", C::Text},         {"fanta", 15, "fanta", C::Text},
        {"cont", 15, "contato", C::Text},   {"tele", 12, "fone1", C::Text},
        {"fax", 12, "fax1", C::Text},       {"saldo", 18, "saldo", C::Number},
        {"repr", 4, "vend", C::Number},     {"tipo", 15, "", C::Ignored},
        {"livre1", 20, "", C::Ignored},     {"livre2", 20, "", C::Ignored},
        {"ende", 35, "logra", C::Text},     {"bair", 15, "bair", C::Text},
        {"cida", 20, "cida", C::Text},      {"esta", 2, "esta", C::Text},
        {"cep", 8, "cep", C::Text},         {"cpf", 11, "cpf", C::Text},
        {"cgc", 14, "cgc", C::Text},        {"insc", 20, "insc", C::Text},
        {"endee", 35, "lograe", C::Text},   {"baire", 15, "baire", C::Text},
        {"cidae", 20, "cidae", C::Text},    {"estae", 2, "estae", C::Text},
        {"cepe", 8, "cepe", C::Text},       {"cgce", 14, "cgce", C::Text},
        {"insce", 20, "insce", C::Text},    {"endec", 35, "lograc", C::Text},
        {"bairc", 15, "bairc", C::Text},    {"cidac", 20, "cidac", C::Text},
        {"estac", 2, "estac", C::Text},     {"cepc", 8, "cepc", C::Text},
        {"cgcc", 14, "cgcc", C::Text},      {"inscc", 20, "inscc", C::Text},
        {"dinc", 8, "dinc", C::Date},       {"credito", 15, "credito", C::Number},
        {"duco", 8, "duco", C::Date},       {"vuco", 15, "vuco", C::Number},
        {"dmco", 8, "dmco", C::Date},       {"vmco", 15, "vmco", C::Number},
        {"flag", 1, "", C::Ignored},        {"atvar", 1, "", C::Ignored},
    });
    return layout;
}

// Has no compl field, so a supplier's nome is stored from its own 35 characters alone.
const LegacyLayout &supplierLayout()
{
    static const LegacyLayout layout = makeLayout(QStringLiteral("forneced"), 301, {
        {"codi", 6, "forn", C::Number},   {"nome", 35, "nome", C::Text},
        {"fanta", 15, "fanta", C::Text},  {"cont", 15, "contato", C::Text},
        {"tele", 12, "fone1", C::Text},   {"fax", 12, "fax1", C::Text},
        {"saldo", 18, "saldo", C::Number}, {"tipo", 15, "", C::Ignored},
        {"livre1", 20, "", C::Ignored},   {"livre2", 20, "", C::Ignored},
        {"dinc", 8, "dinc", C::Date},     {"ende", 35, "logra", C::Text},
        {"bair", 15, "bair", C::Text},    {"cida", 20, "cida", C::Text},
        {"esta", 2, "esta", C::Text},     {"cep", 8, "cep", C::Text},
        {"cpf", 11, "cpf", C::Text},      {"cgc", 14, "cgc", C::Text},
        {"insc", 20, "insc", C::Text},
    });
    return layout;
}

// A line of any length gives one value per field: excess characters are dropped and missing ones
// become blanks. A 10-character customer line fills codi, puts 4 characters and 31 blanks in nome,
// and leaves the rest blank.
LegacyRecord parseLegacyLine(const LegacyLayout &layout, const QString &line)
{
    const QString padded = line.left(layout.recordLength).leftJustified(layout.recordLength, u' ');
    LegacyRecord r;
    r.reserve(layout.fields.size());
    for (const LegacyField &f : layout.fields)
        r << padded.mid(f.start - 1, f.width);
    return r;
}

// Reads the longest number at the start of the text, after blanks, and ignores what follows: "
// 12.50x" gives 12.50 and "1,5" gives 1. Blank text or a lone sign leaves the default Decimal.
QVariant legacyNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const int begin = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    int digits = 0;
    // isDigit() also accepts digits of other scripts; the limit of 128 keeps only 0 to 9.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == u'.') {
        const int point = i++;
        int decimals = 0;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++decimals;
        }
        // A point with no digits behind it is given back, so "12." is parsed as "12".
        if (decimals == 0)
            i = point;
        digits += decimals;
    }
    Decimal value;
    if (digits > 0) {
        QString number = text.mid(begin, i - begin);
        if (number.startsWith(u'+'))
            number.remove(0, 1);
        // A zero is put before a leading point, so ".5" becomes "0.5" and "-.5" becomes "-0.5".
        if (number.startsWith(u'.') || number.startsWith(QLatin1String("-.")))
            number.insert(number.indexOf(u'.'), u'0');
        // Both ways parse() can fail, an empty result and a DecimalError, end in the default
        // value.
        try {
            value = Decimal::parse(number).value_or(Decimal());
        } catch (const DecimalError &) {
            value = Decimal();
        }
    }
    return QVariant::fromValue(value);
}

// Blank or unparseable text gives a null QDate, which legacyRow() still passes on as the field's
// value.
QDate legacyDate(const QString &text)
{
    const std::optional<QDate> d = parseDate(text.trimmed());
    return d ? *d : QDate();
}

// Returns target names with converted values in layout order. Fields without a target are skipped,
// and a record shorter than the layout simply yields fewer pairs.
QList<QPair<QString, QVariant>> legacyRow(const LegacyLayout &layout, const LegacyRecord &record, int nomeWidth)
{
    QList<QPair<QString, QVariant>> row;
    const int compl_ = layout.indexOf(QStringLiteral("compl"));
    for (int i = 0; i < layout.fields.size() && i < record.size(); ++i) {
        const LegacyField &f = layout.fields[i];
        if (f.target.isEmpty())
            continue;
        switch (f.conversion) {
        case C::Text:
            // The raw nome keeps its padding, so compl begins at character 36 of the joined text.
            // With a nomeWidth of 50, all 35 characters of nome and the first 15 of compl remain.
            if (f.name == u"nome" && compl_ >= 0)
                row.append({f.target, QString(record[i] + record.value(compl_)).left(nomeWidth)});
            else
                row.append({f.target, record[i]});
            break;
        case C::Number: row.append({f.target, legacyNumber(record[i])}); break;
        case C::Date: row.append({f.target, QVariant::fromValue(legacyDate(record[i]))}); break;
        case C::Ignored: break;
        }
    }
    return row;
}

// Returns no value, with the reason in error when given, if the encoding is unknown, the file
// cannot be opened or its bytes do not decode. An empty file is no failure: it gives an empty
// list.
std::optional<QStringList> readLegacyLines(const QString &path, const QString &encoding, QString *error)
{
    const QString enc = encoding.isEmpty() ? QStringLiteral("latin1") : encoding;
    QStringDecoder decoder(enc.toLatin1().constData());
    // Latin-1 is chosen by its enum value, in any letter case, so it does not depend on the lookup
    // by name.
    if (enc.compare(u"latin1", Qt::CaseInsensitive) == 0)
        decoder = QStringDecoder(QStringConverter::Latin1);
    if (!decoder.isValid()) {
        if (error)
            *error = QStringLiteral("Codificação desconhecida: %1").arg(enc);
        return std::nullopt;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Não foi possível ler %1: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    const QString text = decoder.decode(f.readAll());
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("O arquivo %1 não está na codificação %2.").arg(path, enc);
        return std::nullopt;
    }
    QStringList lines = text.split(u'\n');
    // Carriage returns go first, since the checks below look at the last character and an end mark
    // followed by CR LF would otherwise be missed.
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // The final line break, then a DOS end-of-file mark, on a line of its own or right
    // behind the last record.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // With "A", CR LF and the mark, the last line is the mark alone and is removed; with the mark
    // right behind "A", only the mark is cut and "A" stays.
    if (!lines.isEmpty() && lines.last().endsWith(u'\x1a')) {
        lines.last().chop(1);
        if (lines.last().isEmpty())
            lines.removeLast();
    }
    return lines;
}

} // namespace fat::datacare

namespace fat::datacare {

// Empties the table and inserts the records, all under one table lock and one transaction. An
// empty record list therefore leaves an empty table. Failures return zero counts with a message,
// and every failure before commit() leaves without calling it.
LegacyImportResult replaceWithLegacy(fat::data::Database &db, const LegacyLayout &layout,
                                     const QList<LegacyRecord> &records)
{
    using namespace fat::data;
    LegacyImportResult result;
    const QString name = QStringLiteral("geral.") + layout.table;
    try {
        Table table = db.table(name);
        const FieldDef *nome = table.def().field(QStringLiteral("nome"));
        // The joined name is cut to the width the table declares, or to 50 when it has no nome
        // field.
        const int nomeWidth = nome ? nome->width : 50;
        if (!db.locks().lockTable(name)) {
            result.error = QStringLiteral("A tabela %1 está sendo utilizada por outra estação.").arg(layout.table);
            return result;
        }
        // Declared only once the lock is held, so a failed lockTable() never leads to an unlock.
        // It also precedes the transaction: locals are destroyed in reverse order, so the
        // transaction ends before the table is released, on early returns and exceptions too.
        struct Unlock
        {
            Database &db;
            QString table;
            ~Unlock() { db.locks().unlockTable(table); }
        } unlock{db, name};

        Transaction t(db);
        for (const Row &old : table.rows(Filter().orderBy({QStringLiteral("id")}))) {
            const WriteResult w = table.remove(old.id());
            if (!w.ok()) {
                result.error = QStringLiteral("Não foi possível esvaziar %1: %2").arg(layout.table, w.detail);
                return {0, 0, result.error};
            }
            ++result.removed;
        }
        for (int i = 0; i < records.size(); ++i) {
            Row row = table.blankRow();
            // An imported customer is active, as one included by its window.
            if (table.def().field(QStringLiteral("ativo")))
                row.set(QStringLiteral("ativo"), QVariant::fromValue(Decimal(1)));
            for (const auto &[field, value] : legacyRow(layout, records[i], nomeWidth))
                row.set(field, value);
            const WriteResult w = table.insert(row);
            if (!w.ok()) {
                QString why = w.detail;
                if (!w.field.isEmpty())
                    why = QStringLiteral("campo %1: %2").arg(w.field, why);
                return {0, 0, QStringLiteral("Linha %1 de %2 recusada (%3); nada foi alterado.")
                                  .arg(i + 1).arg(layout.table, why)};
            }
            ++result.inserted;
        }
        if (!t.commit())
            return {0, 0, QStringLiteral("Não foi possível gravar %1: %2").arg(layout.table, t.error())};
    } catch (const fat::data::DataError &e) {
        return {0, 0, e.message()};
    }
    return result;
}

} // namespace fat::datacare
