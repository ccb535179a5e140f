/*
 * Checks the bytes of a fiscal file against field tables for each record type and collects every
 * fault as text, carrying on after a bad line. A check splits the file into lines, reads the
 * period from record 10, gathers the keys of records 50 and 75, then tests each line's fields,
 * order and references, and last compares the totals of record 90 with what was counted. Lines and
 * keys are views into the file's bytes, so the file must stay alive and unchanged until the check
 * returns. The faults hold strings of their own and can outlive it.
 */
#include "periodic/fiscallayout.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>

#include <array>
#include <tuple>

namespace fat::periodic::layout {

namespace {

// Measured in bytes, which in Latin-1 are also characters, and without the CR LF.
constexpr int LineWidth = 126;

using K = Kind;
using D = DateRule;

// The manual's tables, field by field: number, name, start, width, format.
const QHash<QByteArray, QList<Field>> &tables()
{
    // Starts are 1-based and the fields of a type abut: a start plus its width is the next start,
    // and the last field ends at 126, except in the 90. Keep this when changing a width, or every
    // later field of that type is read from the wrong place. fieldsOf keeps pointers to these
    // lists, so the table must stay constant.
    static const QHash<QByteArray, QList<Field>> t{
        {"10",
         {{1, "Tipo", 1, 2, K::N},
          {2, "CGC/MF", 3, 14, K::N},
          {3, "Inscrição Estadual", 17, 14, K::X},
          {4, "Nome do Contribuinte", 31, 35, K::X},
          {5, "Município", 66, 30, K::X},
          {6, "Unidade da Federação", 96, 2, K::X},
          {7, "Fax", 98, 10, K::N},
          {8, "Data Inicial", 108, 8, K::N, D::Valid},
          {9, "Data Final", 116, 8, K::N, D::Valid},
          {10, "Código da identificação da estrutura", 124, 1, K::X},
          {11, "Código da natureza das operações", 125, 1, K::X},
          {12, "Código da finalidade do arquivo", 126, 1, K::X}}},
        {"11",
         {{1, "Tipo", 1, 2, K::N},
          {2, "Logradouro", 3, 34, K::X},
          {3, "Número", 37, 5, K::N},
          {4, "Complemento", 42, 22, K::X},
          {5, "Bairro", 64, 15, K::X},
          {6, "CEP", 79, 8, K::N},
          {7, "Nome do Contato", 87, 28, K::X},
          {8, "Telefone", 115, 12, K::N}}},
        {"50",
         {{1, "Tipo", 1, 2, K::N},
          {2, "CNPJ", 3, 14, K::N},
          {3, "Inscrição Estadual", 17, 14, K::X},
          {4, "Data de emissão ou recebimento", 31, 8, K::N, D::InPeriod},
          {5, "Unidade da Federação", 39, 2, K::X},
          {6, "Modelo", 41, 2, K::N},
          {7, "Série", 43, 3, K::X},
          {8, "Número", 46, 6, K::N},
          {9, "CFOP", 52, 4, K::N},
          {10, "Emitente", 56, 1, K::X},
          {11, "Valor total", 57, 13, K::N},
          {12, "Base de cálculo do ICMS", 70, 13, K::N},
          {13, "Valor do ICMS", 83, 13, K::N},
          {14, "Isenta ou não-tributada", 96, 13, K::N},
          {15, "Outras", 109, 13, K::N},
          {16, "Alíquota", 122, 4, K::N},
          {17, "Situação", 126, 1, K::X}}},
        {"51",
         {{1, "Tipo", 1, 2, K::N},
          {2, "CNPJ", 3, 14, K::N},
          {3, "Inscrição Estadual", 17, 14, K::X},
          {4, "Data de emissão ou recebimento", 31, 8, K::N, D::InPeriod},
          {5, "Unidade da Federação", 39, 2, K::X},
          {6, "Série", 41, 3, K::X},
          {7, "Número", 44, 6, K::N},
          {8, "CFOP", 50, 4, K::N},
          {9, "Valor total", 54, 13, K::N},
          {10, "Valor do IPI", 67, 13, K::N},
          {11, "Isenta ou não tributada - IPI", 80, 13, K::N},
          {12, "Outras - IPI", 93, 13, K::N},
          {13, "Brancos", 106, 20, K::X},
          {14, "Situação", 126, 1, K::X}}},
        {"53",
         {{1, "Tipo", 1, 2, K::N},
          {2, "CNPJ", 3, 14, K::N},
          {3, "Inscrição Estadual", 17, 14, K::X},
          {4, "Data de emissão ou recebimento", 31, 8, K::N, D::InPeriod},
          {5, "Unidade da Federação", 39, 2, K::X},
          {6, "Modelo", 41, 2, K::N},
          {7, "Série", 43, 3, K::X},
          {8, "Número", 46, 6, K::N},
          {9, "CFOP", 52, 4, K::N},
          {10, "Emitente", 56, 1, K::X},
          {11, "Base de cálculo do ICMS ST", 57, 13, K::N},
          {12, "ICMS retido", 70, 13, K::N},
          {13, "Despesas acessórias", 83, 13, K::N},
          {14, "Situação", 96, 1, K::X},
          {15, "Código da antecipação", 97, 1, K::X},
          {16, "Brancos", 98, 29, K::X}}},
        {"54",
         {{1, "Tipo", 1, 2, K::N},
          {2, "CNPJ", 3, 14, K::N},
          {3, "Modelo", 17, 2, K::N},
          {4, "Série", 19, 3, K::X},
          {5, "Número", 22, 6, K::N},
          {6, "CFOP", 28, 4, K::N},
          {7, "CST", 32, 3, K::X},
          {8, "Número do item", 35, 3, K::N},
          {9, "Código do produto ou serviço", 38, 14, K::X},
          {10, "Quantidade", 52, 11, K::N},
          {11, "Valor do produto", 63, 12, K::N},
          {12, "Valor do desconto / despesa acessória", 75, 12, K::N},
          {13, "Base de cálculo do ICMS", 87, 12, K::N},
          {14, "Base de cálculo do ICMS ST", 99, 12, K::N},
          {15, "Valor do IPI", 111, 12, K::N},
          {16, "Alíquota do ICMS", 123, 4, K::N}}},
        {"61",
         {{1, "Tipo", 1, 2, K::N},
          {2, "Brancos", 3, 14, K::X},
          {3, "Brancos", 17, 14, K::X},
          {4, "Data de emissão", 31, 8, K::N, D::InPeriod},
          {5, "Modelo", 39, 2, K::N},
          {6, "Série", 41, 3, K::X},
          {7, "Subsérie", 44, 2, K::X},
          {8, "Número inicial de ordem", 46, 6, K::N},
          {9, "Número final de ordem", 52, 6, K::N},
          {10, "Valor total", 58, 13, K::N},
          {11, "Base de cálculo do ICMS", 71, 13, K::N},
          {12, "Valor do ICMS", 84, 12, K::N},
          {13, "Isenta ou não-tributadas", 96, 13, K::N},
          {14, "Outras", 109, 13, K::N},
          {15, "Alíquota", 122, 4, K::N},
          {16, "Branco", 126, 1, K::X}}},
        {"70",
         {{1, "Tipo", 1, 2, K::N},
          {2, "CNPJ", 3, 14, K::N},
          {3, "Inscrição Estadual", 17, 14, K::X},
          {4, "Data de emissão ou utilização", 31, 8, K::N, D::InPeriod},
          {5, "Unidade da Federação", 39, 2, K::X},
          {6, "Modelo", 41, 2, K::N},
          {7, "Série", 43, 1, K::X},
          {8, "Subsérie", 44, 2, K::X},
          {9, "Número", 46, 6, K::N},
          {10, "CFOP", 52, 4, K::N},
          {11, "Valor total", 56, 13, K::N},
          {12, "Base de cálculo do ICMS", 69, 14, K::N},
          {13, "Valor do ICMS", 83, 14, K::N},
          {14, "Isenta ou não tributada", 97, 14, K::N},
          {15, "Outras", 111, 14, K::N},
          {16, "CIF/FOB ou outros", 125, 1, K::N},
          {17, "Situação", 126, 1, K::X}}},
        {"74",
         {{1, "Tipo", 1, 2, K::N},
          {2, "Data do inventário", 3, 8, K::N, D::Valid},
          {3, "Código do produto", 11, 14, K::X},
          {4, "Quantidade", 25, 13, K::N},
          {5, "Valor do produto", 38, 13, K::N},
          {6, "Código de posse", 51, 1, K::X},
          {7, "CNPJ do possuidor", 52, 14, K::N},
          {8, "Inscrição Estadual do possuidor", 66, 14, K::X},
          {9, "UF do possuidor", 80, 2, K::X},
          {10, "Brancos", 82, 45, K::X}}},
        {"75",
         {{1, "Tipo", 1, 2, K::N},
          {2, "Data inicial", 3, 8, K::N, D::InPeriod},
          {3, "Data final", 11, 8, K::N, D::InPeriod},
          {4, "Código do produto ou serviço", 19, 14, K::X},
          {5, "Código NCM", 33, 8, K::X},
          {6, "Descrição", 41, 53, K::X},
          {7, "Unidade de medida", 94, 6, K::X},
          {8, "Alíquota do IPI", 100, 5, K::N},
          {9, "Alíquota do ICMS", 105, 4, K::N},
          {10, "Redução da base de cálculo do ICMS", 109, 5, K::N},
          {11, "Base de cálculo do ICMS ST", 114, 13, K::N}}},
        // The head; the totals follow from position 31 in pairs of a type (N 2) and its
        // count (N 8), blanks after the last pair, and the number of records 90 at 126.
        {"90",
         {{1, "Tipo", 1, 2, K::N}, {2, "CNPJ", 3, 14, K::N}, {3, "Inscrição Estadual", 17, 14, K::X}}},
    };
    return t;
}

// The start is 0 because a pair has no fixed place in the line; callers pass the actual position
// beside the field.
const Field PairType{4, "Tipo a ser totalizado", 0, 2, K::N};
const Field PairCount{5, "Total de registros", 0, 8, K::N};
const Field Count90{6, "Número de registros tipo 90", 126, 1, K::N};

// An empty view is not a number, hence the check after the loop.
bool digitsOnly(QByteArrayView s)
{
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return !s.isEmpty();
}

// A field of a line, without a copy: the file outlives every check.
QByteArrayView cut(QByteArrayView line, int start, int width) { return line.sliced(std::min<qsizetype>(start - 1, line.size())).first(std::min<qsizetype>(width, std::max<qsizetype>(0, line.size() - start + 1))); }

// Expects digits only, and few enough for an int; callers test with digitsOnly first and pass two
// or four digits.
int number(QByteArrayView s)
{
    int v = 0;
    for (const char c : s)
        v = v * 10 + (c - '0');
    return v;
}

// Reads year, month and day in that order. Text of another length or with a non-digit gives a null
// date, and an impossible day such as 20240230 gives an invalid one, so callers need just isValid.
QDate dateOf(QByteArrayView s)
{
    if (s.size() != 8 || !digitsOnly(s))
        return {};
    return QDate(number(s.first(4)), number(s.sliced(4, 2)), number(s.sliced(6, 2)));
}

QString latin1(QByteArrayView s) { return QString::fromLatin1(s); }



// The names carry accents and are read as UTF-8, unlike the file's bytes, which are Latin-1.
QString nameOf(const Field &f) { return QString::fromUtf8(f.name); }
// The end is inclusive: start 3 and width 14 read as 3-16.
QString positions(int start, int width)
{
    return QStringLiteral("posições %1-%2").arg(start).arg(start + width - 1);
}

// split appends one of these for each number it counts, so the line with number n sits at index n
// - 1 of the list; totals relies on that.
struct Line
{
    int number;      // 1-based
    QByteArrayView text; // without its end, inside the file
    // Checks that read fixed positions are limited to whole lines, since in a shorter or longer
    // one the fields may be shifted.
    bool whole;      // 126 bytes
    QByteArrayView type;
};

// Faults pile up in the order the steps find them, not by line number: those of the line ends come
// first, those of the totals last. An instance serves one run, as nothing clears the list.
class Checker
{
public:
    QList<Fault> faults;

    // An empty field means the fault concerns the line as a whole; describe then leaves the field
    // out.
    void fault(const Line &l, const QString &field, const QString &text)
    {
        faults.append({l.number, latin1(l.type), field, text});
    }
    // The start is a parameter of its own because the repeated pairs of record 90 share one Field
    // at several positions.
    void fault(const Line &l, const Field &f, int start, const QString &text)
    {
        fault(l, QStringLiteral("%1 (%2)").arg(nameOf(f), positions(start, f.width)), text);
    }

    // An N field holds digits only.
    bool numeric(const Line &l, const Field &f, int start)
    {
        // Blank padding fails too: a number must be filled with zeros on the left. The answer lets
        // callers skip work that needs a readable value.
        const QByteArrayView v = cut(l.text, start, f.width);
        if (digitsOnly(v))
            return true;
        fault(l, f, start, QStringLiteral("campo numérico com \"%1\"").arg(latin1(v)));
        return false;
    }

    void run(const QByteArray &file);

private:
    QList<Line> split(const QByteArray &file);
    void fields(const Line &l, const QList<Field> &layout, const QDate &from, const QDate &to);
    void totals(const QList<Line> &lines);
};

// A final LF opens no further line, so two ended lines give two entries and an empty file gives
// none. An empty line in the middle is kept, with an empty type, and is faulted for its length.
QList<Line> Checker::split(const QByteArray &file)
{
    QList<Line> out;
    int at = 0, number = 0;
    while (at < file.size()) {
        ++number;
        const int lf = int(file.indexOf('\n', at));
        const int end = lf < 0 ? int(file.size()) : lf;
        Line l{number, QByteArrayView(file).sliced(at, end - at), false, {}};
        // The CR comes off before the length is measured, so a correct line takes 128 bytes in the
        // file and 126 here.
        const bool cr = l.text.endsWith('\r');
        if (cr)
            l.text.chop(1);
        // A line of one byte or none has a shorter type; taking two bytes regardless would read
        // past its end.
        l.type = l.text.first(std::min<qsizetype>(2, l.text.size()));
        l.whole = l.text.size() == LineWidth;
        out.append(l);
        // Without an LF this one fault covers the ending, whether or not a CR was there.
        if (lf < 0)
            fault(l, {}, QStringLiteral("a linha não termina com CR LF"));
        else if (!cr)
            fault(l, {}, QStringLiteral("a linha termina com LF sem CR"));
        // The CR of the line end is already gone, so one found here belongs to the content.
        if (l.text.contains('\r'))
            fault(l, {}, QStringLiteral("CR no meio da linha"));
        if (!l.whole)
            fault(l, {}, QStringLiteral("a linha tem %1 caracteres; o leiaute pede %2").arg(l.text.size()).arg(LineWidth));
        // Steps over the LF; for a last line without one this passes the file's size and ends the
        // loop.
        at = end + 1;
    }
    return out;
}

// Expects a whole line. The period's ends may be invalid, in which case dates are tested for being
// real days but not for lying in the period.
void Checker::fields(const Line &l, const QList<Field> &layout, const QDate &from, const QDate &to)
{
    for (const Field &f : layout) {
        // The order of the conditions matters: numeric reports the fault itself, so it must run
        // for every N field before those without a date rule are skipped. X fields accept any
        // content.
        if (f.kind == K::X || !numeric(l, f, f.start) || f.date == D::None)
            continue;
        const QByteArrayView v = cut(l.text, f.start, f.width);
        const QDate d = dateOf(v);
        // The field is known to be all digits here, so what fails is the calendar: month 13, or
        // all zeros.
        if (!d.isValid())
            fault(l, f, f.start, QStringLiteral("data inválida \"%1\"").arg(latin1(v)));
        else if (f.date == D::InPeriod && from.isValid() && to.isValid() && (d < from || d > to))
            fault(l, f, f.start,
                  QStringLiteral("data %1 fora do período %2 a %3")
                      .arg(d.toString(QStringLiteral("dd/MM/yyyy")), from.toString(QStringLiteral("dd/MM/yyyy")),
                           to.toString(QStringLiteral("dd/MM/yyyy"))));
    }
}

// Needs at least one line, which run guarantees by returning early on an empty file.
void Checker::totals(const QList<Line> &lines)
{
    QMap<QByteArrayView, int> present;
    int records90 = 0;
    for (const Line &l : lines) {
        // Records 10, 11 and 90 stay out of the count, so no total is demanded for them. Lines of
        // a wrong length or unknown type are counted like the others.
        if (l.type != "10" && l.type != "11" && l.type != "90")
            ++present[l.type];
        if (l.type == "90")
            ++records90;
    }
    QMap<QByteArray, QPair<qint64, int>> given; // type -> count, line
    for (const Line &l : lines) {
        // A record 90 of the wrong length gives no totals, though it still counts as a record 90.
        if (l.type != "90" || !l.whole)
            continue;
        int at = 31;
        // Nine pairs fit, starting at 31, 41 and so on to 111. After a full line the position is
        // 121, which leaves 121 to 125 for blanks and 126 for the number of records 90.
        for (; at + 10 <= LineWidth; at += 10) {
            const QByteArray type = cut(l.text, at, 2).toByteArray(), count = cut(l.text, at + 2, 8).toByteArray();
            // The first wholly blank pair ends the list; anything written after it is caught by
            // the test of the remainder.
            if (type.trimmed().isEmpty() && count.trimmed().isEmpty())
                break;
            // An unreadable pair is skipped, not the rest of the line. Its type is then not
            // recorded, so a type present in the file may also be reported as not totalled.
            if (!numeric(l, PairType, at) || !numeric(l, PairCount, at + 2))
                continue;
            // The map spans all records 90, so a type repeated in a second one is found too. The
            // later count replaces the earlier and is the one compared.
            if (given.contains(type))
                fault(l, PairType, at, QStringLiteral("o tipo %1 é totalizado duas vezes").arg(QString::fromLatin1(type)));
            given.insert(type, {count.toLongLong(), l.number});
        }
        // Stops at 125, because 126 holds the number of records 90. After two pairs the position
        // is 51 and 75 characters must be blank.
        const QByteArray rest = cut(l.text, at, LineWidth - at).toByteArray();
        if (!rest.trimmed().isEmpty())
            fault(l, QStringLiteral("Brancos (%1)").arg(positions(at, LineWidth - at)),
                  QStringLiteral("depois do último total só cabem brancos"));
        // Each record 90 must state how many there are in the file, not its own place among them.
        if (numeric(l, Count90, Count90.start) && cut(l.text, 126, 1).toByteArray().toInt() != records90)
            fault(l, Count90, Count90.start,
                  QStringLiteral("diz %1; o arquivo tem %2").arg(latin1(cut(l.text, 126, 1))).arg(records90));
    }
    if (records90 == 0)
        return; // reported as a missing record 90
    // A missing total has no line of its own, so its fault is attached to the last line.
    const Line &last = lines.last();
    for (auto it = present.cbegin(); it != present.cend(); ++it)
        if (!given.contains(it.key().toByteArray()))
            fault(last, {}, QStringLiteral("o registro 90 não totaliza os %1 registros %2")
                                .arg(it.value())
                                .arg(QString::fromLatin1(it.key())));
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        // Type 99 is the grand total of all lines, those of types 10, 11 and 90 included: two
        // records 50, three 54 and one 75 make 9 with one of each of these. For another type
        // absent from the file the expected count is 0, so a total of zero passes.
        const qint64 want = it.key() == "99" ? lines.size() : present.value(QByteArrayView(it.key()));
        if (it.value().first == want)
            continue;
        const Line &at = lines.at(it.value().second - 1);
        fault(at, QStringLiteral("%1 do tipo %2").arg(nameOf(PairCount), QString::fromLatin1(it.key())),
              QStringLiteral("diz %1; o arquivo tem %2").arg(it.value().first).arg(want));
    }
    if (!given.contains("99"))
        fault(last, {}, QStringLiteral("o registro 90 não traz o total geral (tipo 99)"));
}

void Checker::run(const QByteArray &file)
{
    const QList<Line> lines = split(file);
    if (lines.isEmpty()) {
        faults.append({0, {}, {}, QStringLiteral("o arquivo está vazio")});
        return;
    }

    // The period, from record 10.
    QDate from, to;
    const Line &first = lines.first();
    // If the first line is not a whole record 10 the period stays invalid, and the period test is
    // off for the entire file.
    if (first.type != "10")
        fault(first, {}, QStringLiteral("o arquivo não começa pelo registro 10"));
    else if (first.whole) {
        // The positions are those of the two date fields of record 10 in the table and must move
        // with them. A bad date is not reported here but when the line goes through fields.
        from = dateOf(cut(first.text, 108, 8));
        to = dateOf(cut(first.text, 116, 8));
        if (from.isValid() && to.isValid() && from > to)
            fault(first, {}, QStringLiteral("a data inicial é posterior à final"));
    }
    // With a single line in the file the fault falls back on the first.
    if (lines.size() < 2 || lines.at(1).type != "11")
        fault(lines.value(1, first), {}, QStringLiteral("o registro 11 não segue o registro 10"));
    if (lines.last().type != "90")
        fault(lines.last(), {}, QStringLiteral("o arquivo não termina pelo registro 90"));

    // Keys as views into the file: CNPJ, then model, series and number side by side.
    QSet<std::pair<QByteArrayView, QByteArrayView>> invoices;
    // Gathered in a pass of their own because the records 75 come after the 54 that refer to them.
    QSet<QByteArrayView> products;
    for (const Line &l : lines) {
        // Eleven characters from 41 are model (2), series (3) and number (6). The same three lie
        // side by side from 17 in record 54, so the two cuts compare directly; changing one layout
        // means changing both.
        if (l.type == "50" && l.whole)
            invoices.insert({cut(l.text, 3, 14), cut(l.text, 41, 11)});
        if (l.type == "75" && l.whole)
            products.insert(cut(l.text, 19, 14));
    }

    // The last line of a known type, whatever its length, serves the order of types; the last
    // whole one serves the order of keys, which needs its positions intact.
    const Line *previous = nullptr;
    const Line *previousWhole = nullptr;
    int tens = 0, elevens = 0;
    for (const Line &l : lines) {
        const QList<Field> &layout = fieldsOf(l.type);
        // An unknown line leaves both pointers alone, so it causes no order fault on the line
        // after it.
        if (layout.isEmpty()) {
            fault(l, {}, QStringLiteral("tipo de registro \"%1\" desconhecido").arg(latin1(l.type)));
            continue;
        }
        tens += l.type == "10";
        elevens += l.type == "11";
        if ((l.type == "10" && tens > 1) || (l.type == "11" && elevens > 1))
            fault(l, {}, QStringLiteral("registro %1 repetido").arg(latin1(l.type)));
        // Types are two digits here, so comparing bytes compares numbers. The reference then moves
        // to the current line: in 50, 54, 50, 54 just the second 50 is reported.
        if (previous && l.type < previous->type)
            fault(l, {}, QStringLiteral("registro %1 depois de registros %2: os tipos vêm em ordem crescente")
                             .arg(latin1(l.type), latin1(previous->type)));
        previous = &l;
        if (!l.whole)
            continue;
        fields(l, layout, from, to);

        // The order within the type, by the manual's classification.
        const Line *before = previousWhole && previousWhole->type == l.type ? previousWhole : nullptr;
        // Must follow the choice of the line before, or the record would be compared with itself.
        previousWhole = &l;
        if (l.type == "50") {
            // Year, month and day in fixed width sort as bytes in date order. Equal dates pass.
            if (before && cut(l.text, 31, 8) < cut(before->text, 31, 8))
                fault(l, QStringLiteral("Data de emissão ou recebimento (%1)").arg(positions(31, 8)),
                      QStringLiteral("fora de ordem: os registros 50 vêm por data"));
        } else if (l.type == "54") {
            // Compared part by part from the left. The model, at 17 and 18, takes no part in the
            // order, though it does in the match with record 50 below.
            const auto key = [](QByteArrayView t) {
                return std::make_tuple(cut(t, 3, 14), cut(t, 19, 3), cut(t, 22, 6), cut(t, 35, 3));
            };
            if (before && key(l.text) < key(before->text))
                fault(l, {}, QStringLiteral("fora de ordem: os registros 54 vêm por CNPJ, série, número e item"));
            // Only whole records 50 were gathered, so one of the wrong length leaves its items
            // reported here too.
            if (!invoices.contains({cut(l.text, 3, 14), cut(l.text, 17, 11)}))
                fault(l, {}, QStringLiteral("registro 54 sem o seu registro 50 (CNPJ, modelo, série e número)"));
            // Codes are compared with their padding, 14 characters on both sides; trimming is for
            // the message alone.
            if (!products.contains(cut(l.text, 38, 14)))
                fault(l, QStringLiteral("Código do produto ou serviço (%1)").arg(positions(38, 14)),
                      QStringLiteral("produto \"%1\" sem o seu registro 75")
                          .arg(latin1(cut(l.text, 38, 14)).trimmed()));
        } else if (l.type == "75") {
            // Equality is a fault here, unlike in 50 and 54, since a product code may appear once.
            if (before && cut(l.text, 19, 14) <= cut(before->text, 19, 14))
                fault(l, QStringLiteral("Código do produto ou serviço (%1)").arg(positions(19, 14)),
                      QStringLiteral("fora de ordem ou repetido: os registros 75 vêm por código"));
        }
    }
    totals(lines);
}

} // namespace

// An unknown type gives an empty list, which callers take as the sign of it. The reference points
// to static data and stays valid between calls.
const QList<Field> &fieldsOf(QByteArrayView type)
{
    // Looked up once per line: by the type's two digits, without a copy.
    static const QList<Field> none;
    // Built on the first call, with one slot for each number from 00 to 99; slots without a table
    // stay null.
    static const std::array<const QList<Field> *, 100> byNumber = [] {
        std::array<const QList<Field> *, 100> a{};
        for (auto it = tables().cbegin(); it != tables().cend(); ++it)
            a[size_t(it.key().toInt())] = &it.value();
        return a;
    }();
    // Keeps the index below within the array: exactly two digits cannot exceed 99.
    if (type.size() != 2 || !digitsOnly(type))
        return none;
    const QList<Field> *fields = byNumber[size_t(number(type))];
    return fields ? *fields : none;
}

// An empty list means that no fault was found.
QList<Fault> check(const QByteArray &file)
{
    Checker c;
    c.run(file);
    return c.faults;
}

QString describe(const Fault &f)
{
    QString out = f.line > 0 ? QStringLiteral("Linha %1").arg(f.line) : QStringLiteral("Arquivo");
    if (!f.record.isEmpty())
        out += QStringLiteral(" (registro %1)").arg(f.record);
    if (!f.field.isEmpty())
        out += QStringLiteral(", campo ") + f.field;
    return out + QStringLiteral(": ") + f.text;
}

} // namespace fat::periodic::layout
