/*
 * Builds the list reports of the lookup tables from a static list of definitions and runs them.
 * registerTableLists turns a definition into a registry factory that makes a fresh ReportLayout,
 * lets the definition's shape function set columns and bands, and attaches a source that reads the
 * table. runTableList asks its question first; layoutTableList then finds the layout, reads the
 * rows and makes the pages for preview or printer. Rows come through readTableRows, which uses the
 * installed source or, when there is none, the current database. Failures come back as false or an
 * empty optional, with the reason in an error string.
 */
#include "reports/tablelists.h"

#include "data/database.h"
#include "data/error.h"
#include "data/table.h"
#include "reports/output.h"
#include "reports/registry.h"
#include "ui/messages.h"

namespace fat::reports {

namespace {

using Kind = Column::Kind;

QString qs(const char *s) { return QString::fromUtf8(s); }

Column col(const char *field, const char *heading, int width, Kind kind = Kind::Text, int decimals = 0)
{
    Column c;
    c.field = qs(field);
    c.heading = qs(heading);
    c.width = width;
    c.kind = kind;
    c.decimals = decimals;
    return c;
}

// A column whose text is worked out from the whole row. Its field, kind and decimals keep their
// defaults, so the function has to return text that is already formatted.
Column computed(const char *heading, int width, std::function<QString(const Row &)> text)
{
    Column c;
    c.heading = qs(heading);
    c.width = width;
    c.text = std::move(text);
    return c;
}

// Trimmed because callers test the result for empty and compare it with codes such as "2"; a value
// stored as blanks counts as empty.
QString textOf(const Row &r, const char *field)
{
    return r.value(qs(field)).toString().trimmed();
}

// Digits shown through a mask of '9's; texts that do not fill it are shown as stored.
QString masked(const QString &digits, const char *mask)
{
    const QString m = qs(mask);
    // The length is compared with the number of nines, which also keeps digits.at(i++) in range.
    // "12345678000195" fills the 14 nines of "99.999.999/9999-99" and gives "12.345.678/0001-95";
    // an 11-character text comes back unchanged.
    if (digits.size() != m.count(u'9'))
        return digits;
    QString out;
    int i = 0;
    for (QChar c : m)
        out += c == u'9' ? digits.at(i++) : c;
    return out;
}

// Blank parts are dropped together with their separator: {"Rua A", "", " Centro "} with ", " gives
// "Rua A, Centro". When no part has text the result is empty, so a nested call vanishes from the
// outer one.
QString joinNonEmpty(const QStringList &parts, const QString &sep)
{
    QStringList kept;
    for (const QString &p : parts)
        if (!p.trimmed().isEmpty())
            kept.append(p.trimmed());
    return kept.join(sep);
}

QStringList countSummary(const BandContext &ctx)
{
    return {QString(), QStringLiteral("Total de registros: %1").arg(ctx.data ? ctx.data->size() : 0)};
}

// One list report: its menu entry, its printed title and the function that shapes it. shape
// receives a layout that already has name, title and summary, and must set the columns before
// anything that reads them.
struct Definition
{
    TableListInfo info;
    QString title;
    std::function<void(ReportLayout &)> shape;
};

QString question(const char *subject)
{
    return QStringLiteral("Apresentar relatório de %1 em vídeo?").arg(qs(subject));
}

// The usual menu entry, with Yes as the default answer. The company list fills its own because its
// wording and its default, No, differ.
TableListInfo info(const char *layout, const char *table, const char *subject)
{
    return {qs(layout), qs(table), QStringLiteral("Atenção !!!"), question(subject), true};
}

// A code table: code and name.
std::function<void(ReportLayout &)> codeAndName(const char *code, int codeWidth, const char *name, int nameWidth)
{
    // The names are captured as pointers and read when the layout is built, long after this call,
    // so the arguments must be string literals or other storage that lives as long as the program.
    return [=](ReportLayout &l) {
        // The code column is at least as wide as its six-letter heading: 3 or 5 becomes 6, while 8
        // stays 8.
        l.columns = {col(code, "Código", qMax(6, codeWidth)), col(name, "Descrição", nameWidth)};
    };
}

// The order here is the order that tableLists returns. The layout name is the key for lookups, so
// it has to be unique: tableList stops at the first match.
QList<Definition> definitions()
{
    QList<Definition> d;

    {
        Definition e;
        e.info = {qs("Rempresa"), qs("geral.empresa"), QStringLiteral("ATENÇÃO !!!"),
                  QStringLiteral("Apresentar relatório de empresa em vídeo ?"), false};
        e.title = QStringLiteral("Relação de Empresas");
        e.shape = [](ReportLayout &l) {
            // Two lines per company: identification, then address and phone.
            l.columns = {col("numero", "Cód.", 4), col("razao", "Razão social", 50), col("fantasia", "Fantasia", 15),
                         computed("Inscrição", 26, [](const Row &r) {
                             const QString kind = textOf(r, "tipoinscr") == u"2" ? QStringLiteral("CEI") : QStringLiteral("CNPJ");
                             const QString n = textOf(r, "cgc");
                             // Without a number the label is left out too. The mask has 14 places,
                             // so a number of another length follows its label as stored.
                             return n.isEmpty() ? QString() : kind + u' ' + masked(n, "99.999.999/9999-99");
                         })};
            // Reads l.columns, so it must come after they are set. The five-space indent is the
            // same as in the second detail line; change both together.
            l.columnHeading = {l.columnLine(nullptr),
                               QStringLiteral("     Endereço / Cidade-UF / CEP / Fone / Inscrição estadual")};
            // The columns are captured by value because this function runs at layout time, when
            // the reference l is no longer valid.
            l.detail = [cols = l.columns](const BandContext &ctx) {
                const Row &r = *ctx.row;
                const QString address = joinNonEmpty({textOf(r, "logradouro"), textOf(r, "nume"), textOf(r, "compl"),
                                                      textOf(r, "bairro")}, QStringLiteral(", "));
                const QString city = joinNonEmpty({textOf(r, "cidade"), textOf(r, "ufempresa")}, QStringLiteral("-"));
                const QString cep = textOf(r, "cep");
                const QString fone = textOf(r, "fone");
                // Address and city may be empty, as the last joinNonEmpty drops them. The labelled
                // parts are tested first, since a label alone would count as text.
                QStringList second = {address, city};
                if (!cep.isEmpty())
                    second << QStringLiteral("CEP ") + masked(cep, "99.999-999");
                if (!fone.isEmpty())
                    second << QStringLiteral("Fone ") + fone;
                if (!textOf(r, "estadual").isEmpty())
                    second << QStringLiteral("IE ") + textOf(r, "estadual");
                // Three lines per company, the last one blank. The second reads, for example, "Rua
                // A, 10, Centro - Santos-SP - CEP 11.010-000".
                return QStringList{ReportLayout::columnLine(cols, ctx.format.width, &r),
                                   QStringLiteral("     ") + joinNonEmpty(second, QStringLiteral(" - ")),
                                   QString()};
            };
        };
        d << e;
    }
    d << Definition{info("Comissio", "geral.comissio", "comissionados"), QStringLiteral("Relação de Comissionados"),
                    [](ReportLayout &l) {
                        l.columns = {col("vend", "Código", 6, Kind::Number), col("nome", "Nome", 35),
                                     col("fone", "Fone", 12), col("cida", "Cidade", 20), col("esta", "UF", 2),
                                     col("tipo", "Tipo", 4), col("perc", "% Comis.", 9, Kind::Number, 2)};
                    }};
    d << Definition{info("Categori", "geral.categori", "categorias"), QStringLiteral("Relação de Categorias"),
                    codeAndName("cate", 5, "nome", 30)};
    d << Definition{info("Classifi", "geral.classifi", "classificações"), QStringLiteral("Relação de Classificações"),
                    codeAndName("clas", 8, "nome", 30)};
    d << Definition{info("Unidade", "geral.unidade", "unidades de medida"), QStringLiteral("Relação de Unidades de Medida"),
                    [](ReportLayout &l) {
                        l.columns = {col("unid", "Código", 6), col("nome", "Nome", 20),
                                     computed("Multiplicar preço unitário por", 30, [](const Row &r) {
                                         // Formatted without decimals first, so that the
                                         // comparison is between plain texts. 2 prints Peso, 1
                                         // prints Quantidade, and another value prints as its own
                                         // number.
                                         const QString m = formatValue(r.value(qs("multip")), Kind::Number, 0);
                                         return m == u"2" ? QStringLiteral("Peso")
                                                : m == u"1" ? QStringLiteral("Quantidade") : m;
                                     })};
                    }};
    d << Definition{info("Embalage", "geral.embalage", "embalagem"), QStringLiteral("Relação de Embalagens"),
                    codeAndName("emba", 3, "nome", 30)};
    d << Definition{info("Tributac", "geral.tributac", "códigos de situação tributária"),
                    QStringLiteral("Relação de Códigos de Situação Tributária"), [](ReportLayout &l) {
                        l.columns = {col("trib", "Código", 6), col("nome", "Descrição", 50), col("tipi", "IPI", 3),
                                     col("ticms", "ICMS", 4), col("redicms", "Red.ICMS", 8, Kind::Number, 2),
                                     col("icms_ipi", "C/IPI", 5, Kind::Logical), col("destaca", "Dest.", 5, Kind::Logical)};
                    }};
    d << Definition{info("Natopera", "geral.natopera", "natureza da operação"),
                    QStringLiteral("Relação de Naturezas da Operação"), [](ReportLayout &l) {
                        l.columns = {col("nato", "Código", 6, Kind::Number), col("nome", "Nome", 30),
                                     col("codtrib", "Tributação", 10)};
                    }};
    d << Definition{info("Transpor", "fatura.transpor", "transportadoras"), QStringLiteral("Relação de Transportadoras"),
                    [](ReportLayout &l) {
                        l.columns = {col("transp", "Código", 6, Kind::Number), col("nome", "Nome", 40),
                                     computed("CNPJ", 18, [](const Row &r) { return masked(textOf(r, "cgc"), "99 999 999/9999 99"); }),
                                     col("insce", "Inscrição estadual", 20)};
                        l.columnHeading = {l.columnLine(nullptr), QStringLiteral("       Endereço / Município-UF")};
                        l.detail = [cols = l.columns](const BandContext &ctx) {
                            const Row &r = *ctx.row;
                            // The inner join gives "Santos-SP", or the one part present without
                            // the dash; the outer one puts the address before it when there is
                            // one.
                            const QString where = joinNonEmpty({textOf(r, "ende"),
                                                                joinNonEmpty({textOf(r, "muni"), textOf(r, "esta")}, QStringLiteral("-"))},
                                                               QStringLiteral(" - "));
                            return QStringList{ReportLayout::columnLine(cols, ctx.format.width, &r),
                                               QStringLiteral("       ") + where};
                        };
                    }};
    d << Definition{info("Estados", "geral.estados", "estados"), QStringLiteral("Relação de Estados"),
                    [](ReportLayout &l) {
                        l.columns = {col("sigla", "Sigla", 6), col("nome", "Nome", 30),
                                     col("icms", "% ICMS", 8, Kind::Number, 2), col("iss", "% ISS", 8, Kind::Number, 2)};
                    }};
    d << Definition{info("Bancos", "geral.bancos", "bancos"), QStringLiteral("Relação de Bancos"),
                    [](ReportLayout &l) {
                        // The accounts of each company under its own heading.
                        l.groupField = QStringLiteral("empresa");
                        l.columns = {col("codigo", "Código", 6, Kind::Number), col("numero", "Banco", 5),
                                     col("nome", "Nome", 20),
                                     computed("Agência", 9, [](const Row &r) {
                                         return joinNonEmpty({textOf(r, "numagen"), textOf(r, "digagen")}, QStringLiteral("-"));
                                     }),
                                     col("nomeagen", "Nome da agência", 20),
                                     computed("Conta corrente", 15, [](const Row &r) {
                                         return joinNonEmpty({textOf(r, "ccorrente"), textOf(r, "dcorrente")}, QStringLiteral("-"));
                                     })};
                        l.groupHeader = [](const BandContext &ctx) {
                            return QStringList{QStringLiteral("Empresa: ") + ctx.row->value(QStringLiteral("empresa")).toString()};
                        };
                        l.groupFooter = [](const BandContext &ctx) {
                            // Counts the rows of this group; the total of the report still comes
                            // from countSummary, which this shape leaves in place.
                            return QStringList{QStringLiteral("Contas da empresa: %1").arg(ctx.groupRows.size()), QString()};
                        };
                    }};
    d << Definition{info("Ramoativ", "geral.ramoativ", "ramos de atividade"), QStringLiteral("Relação de Ramos de Atividade"),
                    codeAndName("codigo", 3, "descr", 30)};
    d << Definition{info("Tcomissi", "geral.tipovend", "tipos de comissionado"),
                    QStringLiteral("Relação de Tipos de Comissionado"), codeAndName("tipovend", 3, "nome", 20)};
    d << Definition{info("Tiposcf", "geral.tipocf", "tipos de cliente/fornecedor"),
                    QStringLiteral("Relação de Tipos de Cliente/Fornecedor"), codeAndName("codigo", 3, "descr", 25)};
    d << Definition{info("Tipomovi", "geral.tipomov", "tipos de movimentação"),
                    QStringLiteral("Relação de Tipos de Movimentação"), codeAndName("tmov", 3, "nome", 30)};
    return d;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid
// for its callers.
const QList<Definition> &allDefinitions()
{
    static const QList<Definition> defs = definitions();
    return defs;
}

// Copies a table of the current database into out. error may be null. A DataError in the middle of
// reading can leave out with part of the rows, so its content must not be used after false.
bool defaultRows(const QString &qualifiedTable, Dataset &out, QString *error)
{
    try {
        if (!data::Database::hasCurrent()) {
            if (error)
                *error = QStringLiteral("Nenhum banco de dados aberto.");
            return false;
        }
        data::Table table = data::Database::current().table(qualifiedTable);
        // Cleared so that a reused dataset does not keep old columns and rows. The table is opened
        // before this, so a failure there leaves out as it was.
        out = Dataset();
        for (const data::FieldDef &f : table.def().fields)
            out.columns.append(f.name);
        for (const data::Row &r : table.rows()) {
            Row row;
            for (const QString &f : out.columns)
                row.insert(f, r.value(f));
            out.rows.append(row);
        }
        return true;
    } catch (const data::DataError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

// One slot for the whole process, empty until setTableRowsSource fills it. As a function-local
// static it does not depend on the order in which source files are initialised.
TableRowsSource &rowsSource()
{
    static TableRowsSource source;
    return source;
}

} // namespace

QList<TableListInfo> tableLists()
{
    QList<TableListInfo> out;
    for (const Definition &d : allDefinitions())
        out.append(d.info);
    return out;
}

std::optional<TableListInfo> tableList(const QString &layout)
{
    for (const Definition &d : allDefinitions())
        if (d.info.layout == layout)
            return d.info;
    return std::nullopt;
}

void setTableRowsSource(TableRowsSource source)
{
    rowsSource() = std::move(source);
}

// The slot is looked up at the time of reading, so a source installed later also serves layouts
// already registered. It replaces the database read entirely and has to fill the columns as well
// as the rows.
bool readTableRows(const QString &qualifiedTable, Dataset &out, QString *error)
{
    return rowsSource() ? rowsSource()(qualifiedTable, out, error) : defaultRows(qualifiedTable, out, error);
}

void registerTableLists(ReportRegistry &registry)
{
    for (const Definition &d : allDefinitions()) {
        // The factory owns a copy of the definition and builds a new layout on each call, so
        // changes made to one layout do not reach the next.
        registry.add(d.info.layout, [d] {
            ReportLayout l;
            l.name = d.info.layout;
            l.title = d.title;
            // Set before shape runs, so a shape may replace it. The source is set afterwards and
            // so stays the definition's table.
            l.summary = countSummary;
            if (d.shape)
                d.shape(l);
            const QString table = d.info.table;
            l.source = [table](Dataset &out, QString *error) { return readTableRows(table, out, error); };
            return l;
        });
    }
}

// Searches the registry and not the definitions, so another registered layout that has a source
// works here as well. error may be null.
std::optional<ReportPages> layoutTableList(const QString &reportName, QString *error, QDate date)
{
    std::optional<ReportLayout> found = ReportRegistry::instance().find(reportName);
    if (!found) {
        if (error)
            *error = QStringLiteral("Relatório não encontrado: %1").arg(reportName);
        return std::nullopt;
    }
    ReportLayout &layout = *found;
    Dataset data;
    QString why;
    // A layout without a source fails like a read that returned false. The reason, if there is
    // one, goes on a second line under the general message.
    if (!layout.source || !layout.source(data, &why)) {
        if (error)
            *error = QStringLiteral("Não foi possível ler os dados do relatório %1.").arg(reportName)
                     + (why.isEmpty() ? QString() : u'\n' + why);
        return std::nullopt;
    }
    return layout.layOut(data, date);
}

bool runTableList(const QString &reportName, QWidget *parent)
{
    using ui::Messages;
    const std::optional<TableListInfo> list = tableList(reportName);
    if (!list) {
        ui::messages().message(parent, QStringLiteral("Atenção !!!"),
                               QStringLiteral("Relatório não encontrado: %1").arg(reportName),
                               Messages::Icon::Critical);
        return false;
    }
    // The list reads its own rows and never moves the session's selected company, so the
    // company list leaves the selection where the user had it.
    const Messages::Answer answer =
        ui::messages().question(parent, list->questionTitle, list->questionText, Messages::Buttons::YesNo,
                                list->defaultYes ? Messages::Answer::Yes : Messages::Answer::No);
    // Both answers need the pages, so the rows are read whichever was given: No means print, not
    // cancel.
    QString error;
    const std::optional<ReportPages> pages = layoutTableList(reportName, &error);
    if (!pages) {
        ui::messages().message(parent, QStringLiteral("Atenção !!!"), error, Messages::Icon::Critical);
        return false;
    }
    if (answer == Messages::Answer::Yes)
        ReportOutput::instance().preview(*pages, parent);
    else
        ReportOutput::instance().print(*pages, parent);
    // True says that the pages were made and handed over; the outcome of the preview or the
    // printing is not looked at.
    return true;
}

} // namespace fat::reports
