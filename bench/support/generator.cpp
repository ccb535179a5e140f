/*
 * Fills an installation's database with invented but plausible business rows, drawn from one
 * seeded random generator. Each row maker first fills the declared fields with filler of the right
 * type, then overwrites the fields whose meaning matters, passing over those the table does not
 * declare. generateInstallation() drives the makers table by table, one transaction each, with
 * small code tables ahead of companies, customers, suppliers and materials. Since the makers share
 * the generator, adding, removing or reordering a single draw changes the values that follow it.
 * Codes that link tables come from shared constants and from numbers counted from 1, so the two
 * sides of a link have to be changed together.
 */
#include "generator.h"

#include "core/taxpayer.h"
#include "core/text.h"
#include "data/error.h"
#include "data/tables/tables.h"
#include "data/transaction.h"

#include <QDate>
#include <algorithm>

using namespace fat::data;
using fat::Decimal;

namespace fatbench {

namespace {

// These lists hold UTF-8 text, which pick() decodes; a list's length sets the odds, so repeating
// an entry makes it more frequent.
const QList<const char *> FirstNames = {"Ana",    "Bruno",  "Carla",   "Daniel", "Eduardo", "Fernanda", "Gabriel",
                                        "Helena", "Igor",   "Juliana", "Lucas",  "Mariana", "Nelson",   "Otávio",
                                        "Paula",  "Rafael", "Sandra",  "Tiago",  "Vera",    "Wagner"};
const QList<const char *> Surnames = {"Silva",   "Santos",  "Oliveira", "Souza",    "Rodrigues", "Ferreira", "Alves",
                                      "Pereira", "Lima",    "Gomes",    "Costa",    "Ribeiro",   "Martins",  "Carvalho",
                                      "Almeida", "Lopes",   "Soares",   "Fernandes", "Vieira",   "Barbosa"};
const QList<const char *> FirmWords = {"Comercial", "Distribuidora", "Indústria", "Atacadista", "Metalúrgica",
                                       "Papelaria", "Ferragens",     "Alimentos", "Têxtil",     "Embalagens"};
const QList<const char *> FirmSuffixes = {"Ltda", "S/A", "ME", "EPP", "Eireli"};
const QList<const char *> Streets = {"Rua das Flores", "Avenida Brasil", "Rua XV de Novembro", "Rua da Paz",
                                     "Avenida Paulista", "Rua Sete de Setembro", "Rua Tiradentes", "Avenida Getúlio Vargas"};
const QList<const char *> Districts = {"Centro", "Jardim América", "Vila Nova", "Boa Vista", "Santa Cruz", "Industrial"};
const QList<const char *> Cities = {"São Paulo", "Campinas", "Curitiba", "Belo Horizonte", "Porto Alegre",
                                    "Salvador",  "Recife",   "Goiânia",  "Joinville",      "Londrina"};
// SP fills three of the twelve places, so about a quarter of the addresses fall in that state.
// Cities are drawn separately, so city and state need not belong together.
const QList<const char *> States = {"SP", "SP", "SP", "PR", "MG", "RS", "BA", "PE", "GO", "SC", "RJ", "ES"};
const QList<const char *> Goods = {"Parafuso", "Porca", "Arruela", "Chapa", "Tubo", "Cabo", "Caixa", "Fita",
                                   "Tinta",    "Cola",  "Papel",   "Luva",  "Filtro", "Válvula", "Rolamento"};
const QList<const char *> GoodsDetails = {"aço inox", "galvanizado", "plástico", "alumínio", "latão", "nylon",
                                          "reforçado", "branco", "preto", "industrial"};
const QList<const char *> Words = {"lorem", "ipsum", "dolor", "amet", "texto", "campo", "valor", "registro"};

// Codes of the code tables the materials and agents point at.
const QStringList Classes = {"01", "02", "03", "04", "05", "06", "07", "08"};
// These lists serve twice: generateInstallation() writes them as the rows of the code tables, and
// the makers draw from them, so a code added here reaches both sides.
const QStringList Categories = {"A", "B", "C", "D", "E"};
const QStringList Units = {"UN", "KG", "CX", "PC", "MT", "LT"};
const QString WeighedUnit = QStringLiteral("KG"); // the one unit whose price multiplies the weight
// UN stands twice and so comes up for two in six counted materials. The weighed unit is left out
// because material() chooses it separately; each entry must also be in Units to have a row of its
// own.
const QStringList CountedUnits = {"UN", "UN", "CX", "PC", "MT", "LT"};
const QStringList Packages = {"SC", "CX", "FD", "PT"};

// The tax-situation rows: IPI and ICMS treatment ('1' taxed, '2' exempt, '3' other) and the
// share taken off the ICMS base.
struct TaxSituation
{
    const char *trib;
    const char *name;
    const char *tipi;
    const char *ticms;
    // Hundredths of a percent: 3333 is stored as 33.33.
    qint64 redicmsCents;
};
const QList<TaxSituation> TaxSituations = {
    {"000", "Tributada integralmente", "1", "1", 0},
    {"010", "Tributada com ICMS por substituição tributária", "1", "1", 0},
    {"020", "Com redução de base de cálculo", "1", "1", 3333},
    {"040", "Isenta", "2", "2", 0},
    {"060", "ICMS cobrado anteriormente por substituição", "1", "3", 0},
};
// Most materials are fully taxed.
const QStringList MaterialTaxCodes = {"000", "000", "000", "000", "000", "010", "020", "040", "060"};

// The natures of operation (CFOP-like codes) and the tax row each names.
struct Nature
{
    int nato;
    const char *name;
    // Must be one of the trib codes in TaxSituations, or the nature would name a tax row that is
    // not generated.
    const char *codtrib;
};
const QList<Nature> Natures = {
    {5102, "Venda de mercadoria", "000"},       {6102, "Venda de mercadoria fora do estado", "000"},
    {5405, "Venda com substituição tributária", "060"}, {5910, "Remessa em bonificação", "040"},
    {5202, "Devolução de compra", "000"},       {1102, "Compra para comercialização", "000"},
    {2102, "Compra fora do estado", "000"},     {1202, "Devolução de venda", "000"},
};
// customer() gives these two codes as the usual nature, so both have to stay in the Natures list
// above.
const int SaleInState = 5102;
const int SaleOutOfState = 6102;

// The states with the ICMS rate of a sale from a firm in São Paulo: its own rate inside the
// state, 12 % to the South and Southeast, 7 % to the others.
struct State
{
    const char *sigla;
    const char *name;
    // Hundredths of a percent, like redicmsCents: 1800 is stored as 18.00 and 700 as 7.00.
    qint64 icmsCents;
};
const QList<State> StateRates = {
    {"AC", "Acre", 700},          {"AL", "Alagoas", 700},           {"AM", "Amazonas", 700},
    {"AP", "Amapá", 700},         {"BA", "Bahia", 700},             {"CE", "Ceará", 700},
    {"DF", "Distrito Federal", 700}, {"ES", "Espírito Santo", 700}, {"GO", "Goiás", 700},
    {"MA", "Maranhão", 700},      {"MG", "Minas Gerais", 1200},     {"MS", "Mato Grosso do Sul", 700},
    {"MT", "Mato Grosso", 700},   {"PA", "Pará", 700},              {"PB", "Paraíba", 700},
    {"PE", "Pernambuco", 700},    {"PI", "Piauí", 700},             {"PR", "Paraná", 1200},
    {"RJ", "Rio de Janeiro", 1200}, {"RN", "Rio Grande do Norte", 700}, {"RO", "Rondônia", 700},
    {"RR", "Roraima", 700},       {"RS", "Rio Grande do Sul", 1200}, {"SC", "Santa Catarina", 1200},
    {"SE", "Sergipe", 700},       {"SP", "São Paulo", 1800},        {"TO", "Tocantins", 700},
};
// Shared by carrierCount(), which sets how many carriers are written, and customer(), which draws
// a carrier code up to this number.
const int Carriers = 20;
const QStringList AgentTypes = {"1", "2", "3"};
const QStringList PartnerTypes = {"1", "2", "3", "4"};
const QStringList Branches = {"10", "20", "30", "40", "50"};

// Takes an index from 0 and numbers companies from 1. company() writes this text as the key and
// agent() stores it as the reference, so both must go through here to match.
QString companyCode(int n) { return fat::alignRight(QString::number(n + 1), 3); }

} // namespace

RowMaker::RowMaker(quint32 seed) : random_(seed) {}

// Text, not a number: leading zeros are kept, so the length is exactly `count`.
QString RowMaker::digits(int count)
{
    QString s;
    s.reserve(count);
    for (int i = 0; i < count; ++i)
        s.append(QChar(u'0' + int(random_.bounded(10))));
    return s;
}

// The list must not be empty, since the index is drawn below its size and used unchecked.
QString RowMaker::pick(const QList<const char *> &words)
{
    return QString::fromUtf8(words[int(random_.bounded(quint32(words.size())))]);
}

// Nine digits are the part of a CPF that comes before its two check digits.
QString RowMaker::cpf() { return fat::CPF(digits(9)); }

QString RowMaker::cnpj()
{
    // eight digits of the firm, "0001" for its head office
    return fat::CGC(digits(8) + QStringLiteral("0001"));
}

QString RowMaker::personName() { return pick(FirstNames) + u' ' + pick(Surnames) + u' ' + pick(Surnames); }

QString RowMaker::firmName() { return pick(FirmWords) + u' ' + pick(Surnames) + u' ' + pick(FirmSuffixes); }

// The upper bound of bounded() is excluded, so house numbers run from 1 to 2999.
QString RowMaker::street() { return pick(Streets) + QStringLiteral(", ") + QString::number(random_.bounded(1, 3000)); }

// Zero-padded to six digits: index 0 gives M000001 and index 41 gives M000042. The material rows
// and their supplier links both build the code here, which is what makes them meet.
QString RowMaker::materialCode(int n) { return QStringLiteral("M%1").arg(n + 1, 6, 10, QChar(u'0')); }

// Sets a field only when the table declares it, so one maker works with tables that lack some
// columns; a misspelt field name is therefore passed over without an error. The value goes through
// Table::normalisedValue() for that field first.
void RowMaker::put(Row &row, const TableDef &def, const char *field, const QVariant &value)
{
    const QString name = QString::fromLatin1(field);
    if (const FieldDef *f = def.field(name))
        row.set(name, Table::normalisedValue(*f, value));
}

// The base of the other makers: gives each declared field a value according to its type, so that
// columns they do not name are filled as well. Whatever must be blank or fixed has to be
// overwritten afterwards.
Row RowMaker::generic(const TableDef &def)
{
    Row row;
    for (const FieldDef &f : def.fields) {
        switch (f.type) {
        case FieldType::Character: {
            QString s;
            // Adds words until two thirds of the width is reached: width 30 stops at 20 characters
            // or more. Width 1 gives 1 * 2 / 3 = 0 in whole numbers, so the loop never runs and
            // the text stays empty.
            while (s.size() < f.width * 2 / 3)
                s += (s.isEmpty() ? QString() : QStringLiteral(" ")) + pick(Words);
            row.set(f.name, Table::normalisedValue(f, s));
            break;
        }
        case FieldType::Memo:
            row.set(f.name, pick(Words) + u' ' + pick(Words));
            break;
        case FieldType::Numeric: {
            // Works on the number without its decimal point. The cap of 100000000 means at most
            // 1000000.00 in a field with two decimals, however wide it is; a narrower field is
            // limited by its own maximum.
            const qint64 top = std::min<qint64>(Decimal::fieldMaximum(f.width, f.decimals).rounded(f.decimals).mantissa(),
                                                100000000);
            // The + 1 lets `top` itself be drawn, as bounded() excludes its upper limit.
            row.setDecimal(f.name, Decimal::fromMantissa(qint64(random_.bounded(quint64(top) + 1)), f.decimals));
            break;
        }
        case FieldType::Date:
            // Day offsets 0 to 2899 cover a little under eight years from the start of 2018.
            row.set(f.name, QDate(2018, 1, 1).addDays(random_.bounded(2900)));
            break;
        case FieldType::Logical:
            row.set(f.name, random_.bounded(2) == 1);
            break;
        case FieldType::Integer:
            row.set(f.name, QVariant::fromValue<qlonglong>(random_.bounded(1000000)));
            break;
        }
    }
    return row;
}

// Writes one address into whichever five fields the caller names. Each call draws afresh, so two
// calls for the same row give unrelated addresses.
void RowMaker::address(Row &row, const TableDef &def, const char *streetField, const char *district, const char *city,
                       const char *state, const char *zip)
{
    put(row, def, streetField, street());
    put(row, def, district, pick(Districts));
    put(row, def, city, pick(Cities));
    put(row, def, state, pick(States));
    put(row, def, zip, digits(8));
}

Row RowMaker::company(const TableDef &def, int n)
{
    Row row = generic(def);
    put(row, def, "numero", companyCode(n));
    const QString name = firmName();
    put(row, def, "razao", name);
    // Takes the second word of the firm's name, counted from 0: "Comercial Silva Ltda" gives
    // "Silva". The first word would only be the line of business.
    put(row, def, "fantasia", name.section(u' ', 1, 1));
    put(row, def, "tipoinscr", QStringLiteral("1"));
    put(row, def, "cgc", cnpj());
    put(row, def, "estadual", digits(12));
    put(row, def, "municipal", digits(8));
    put(row, def, "logradouro", street());
    put(row, def, "nume", QString::number(random_.bounded(1, 3000)));
    // Set to empty on purpose: without this line the filler words from generic() would remain.
    put(row, def, "compl", QString());
    put(row, def, "bairro", pick(Districts));
    put(row, def, "cidade", pick(Cities));
    put(row, def, "ufempresa", pick(States));
    put(row, def, "cep", digits(8));
    put(row, def, "codimuni", digits(7));
    put(row, def, "fone", QStringLiteral("0011") + digits(8));
    put(row, def, "fax", QStringLiteral("0011") + digits(8));
    put(row, def, "email", QStringLiteral("contato@empresa%1.com.br").arg(n + 1));
    put(row, def, "respons", personName());
    put(row, def, "cpfrespons", cpf());
    put(row, def, "cpfcontador", cpf());
    return row;
}

Row RowMaker::customer(const TableDef &def, int n)
{
    Row row = generic(def);
    // One customer in three is a person. The flag decides the form of the name and which document
    // is filled, so these fields agree within a row.
    const bool person = random_.bounded(3) == 0;
    const QString name = person ? personName() : firmName();
    // Customers are numbered from 1, so code 0 is never given out.
    put(row, def, "clie", Decimal(n + 1));
    put(row, def, "nome", name);
    put(row, def, "fanta", name.section(u' ', 0, 0));
    put(row, def, "contato", personName());
    put(row, def, "fone1", QStringLiteral("0011") + digits(8));
    put(row, def, "fax1", QString());
    // The main address has to be written before the nature of operation is chosen below, because
    // that choice reads the state back from the row.
    address(row, def, "logra", "bair", "cida", "esta", "cep");
    address(row, def, "lograe", "baire", "cidae", "estae", "cepe");
    address(row, def, "lograc", "bairc", "cidac", "estac", "cepc");
    // Exactly one of the two documents is filled; the other is blanked to remove the filler text.
    put(row, def, "cpf", person ? cpf() : QString());
    put(row, def, "cgc", person ? QString() : cnpj());
    put(row, def, "cgce", QString());
    put(row, def, "cgcc", QString());
    put(row, def, "insc", person ? QStringLiteral("ISENTO") : digits(12));
    // Codes 1 to 200, in step with the agents, whose codes also count from 1.
    put(row, def, "vend", Decimal(random_.bounded(1, 201)));
    put(row, def, "email", QStringLiteral("cliente%1@exemplo.com.br").arg(n + 1));
    put(row, def, "home", QString());
    // the usual nature of a sale to the customer's state, a carrier or none, active
    put(row, def, "nato", Decimal(row.text(QStringLiteral("esta")) == u"SP" ? SaleInState : SaleOutOfState));
    // Draws 0 to 20: 0 stands for no carrier, the rest match the codes that carrier() writes.
    put(row, def, "transp", Decimal(random_.bounded(Carriers + 1)));
    // A mantissa with two decimals: 0 to 1499 becomes 0.00 to 14.99.
    put(row, def, "descmax", Decimal::fromMantissa(random_.bounded(0, 1500), 2));
    put(row, def, "descmini", Decimal(0));
    // One customer in twenty gets 2 in place of the usual 1.
    put(row, def, "ativo", Decimal(random_.bounded(20) == 0 ? 2 : 1));
    return row;
}

Row RowMaker::supplier(const TableDef &def, int n)
{
    Row row = generic(def);
    // Persons are rarer here than among customers: one in ten.
    const bool person = random_.bounded(10) == 0;
    const QString name = person ? personName() : firmName();
    put(row, def, "forn", Decimal(n + 1));
    put(row, def, "nome", name);
    put(row, def, "fanta", name.section(u' ', 0, 0));
    put(row, def, "contato", personName());
    put(row, def, "fone1", QStringLiteral("0011") + digits(8));
    put(row, def, "fax1", QString());
    address(row, def, "logra", "bair", "cida", "esta", "cep");
    put(row, def, "cpf", person ? cpf() : QString());
    put(row, def, "cgc", person ? QString() : cnpj());
    put(row, def, "insc", person ? QStringLiteral("ISENTO") : digits(12));
    put(row, def, "email", QStringLiteral("fornecedor%1@exemplo.com.br").arg(n + 1));
    put(row, def, "home", QString());
    // The code is drawn from the same list that fills geral.tipocf; the branch below does the same
    // with geral.ramoativ.
    put(row, def, "tipo", PartnerTypes[int(random_.bounded(quint32(PartnerTypes.size())))]);
    put(row, def, "ramo", Branches[int(random_.bounded(quint32(Branches.size())))]);
    put(row, def, "fone2", QString());
    put(row, def, "fax2", QString());
    // the delivery and collection pages: mostly the main address again, blank documents
    address(row, def, "lograe", "baire", "cidae", "estae", "cepe");
    address(row, def, "lograc", "bairc", "cidac", "estac", "cepc");
    for (const char *number : {"nume", "numee", "numec"})
        put(row, def, number, QString::number(random_.bounded(1, 3000)));
    // generic() has put words or numbers into these fields, so each one is cleared by name. A new
    // optional field that should start out blank belongs in this list.
    for (const char *blank : {"compl", "comple", "complc", "cgce", "cgcc", "insce", "inscc", "inscm", "inscme", "inscmc"})
        put(row, def, blank, QString());
    return row;
}

Row RowMaker::material(const TableDef &def, int n)
{
    Row row = generic(def);
    put(row, def, "item", materialCode(n));
    // The name may repeat between materials; only the item code tells them apart.
    put(row, def, "nome", pick(Goods) + u' ' + pick(GoodsDetails) + u' ' + QString::number(random_.bounded(1, 500)));
    put(row, def, "clas", Classes[int(random_.bounded(quint32(Classes.size())))]);
    put(row, def, "cate", Categories[int(random_.bounded(quint32(Categories.size())))]);
    // one material in eight is sold by weight, the others by count
    const QString unit = random_.bounded(8) == 0 ? WeighedUnit : CountedUnits[int(random_.bounded(quint32(CountedUnits.size())))];
    put(row, def, "unid", unit);
    put(row, def, "emba", Packages[int(random_.bounded(quint32(Packages.size())))]);
    // Five of the nine entries are "000", so somewhat more than half of the materials carry it.
    // Each entry has its row in TaxSituations.
    put(row, def, "trib", MaterialTaxCodes[int(random_.bounded(quint32(MaterialTaxCodes.size())))]);
    put(row, def, "ccon", QStringLiteral("1.1.3.") + digits(3));
    put(row, def, "cfis", digits(10));
    put(row, def, "redfis", QString());
    // From 0.00 to 19.99, while the ICMS rate on the next line is a fixed 18.00.
    put(row, def, "ipi", Decimal::fromMantissa(random_.bounded(0, 2000), 2));
    put(row, def, "icms", Decimal::fromMantissa(1800, 2));
    // a few kilograms a unit
    put(row, def, "peso", Decimal::fromMantissa(random_.bounded(50, 8000), 3));
    put(row, def, "ativo", Decimal(random_.bounded(20) == 0 ? 2 : 1));
    return row;
}

// The caller supplies both keys and must keep each pair distinct; only the reference is drawn
// here.
Row RowMaker::materialSupplier(const TableDef &def, const QString &item, int supplierCode)
{
    Row row = generic(def);
    put(row, def, "item", item);
    put(row, def, "forn", Decimal(supplierCode));
    put(row, def, "ref", QStringLiteral("REF-") + digits(6));
    return row;
}

Row RowMaker::agent(const TableDef &def, int n, int companies)
{
    Row row = generic(def);
    put(row, def, "vend", Decimal(n + 1));
    put(row, def, "nome", personName());
    put(row, def, "fone", QStringLiteral("0011") + digits(8));
    put(row, def, "fax", QString());
    // The leading 9 takes the place of one digit, so a mobile number is as long as the others: 4 +
    // 1 + 7 = 12 characters.
    put(row, def, "celular", QStringLiteral("0011") + QStringLiteral("9") + digits(7));
    address(row, def, "ende", "bair", "cida", "esta", "cep");
    // From 1.00 to 9.99, as the upper bound is excluded.
    put(row, def, "perc", Decimal::fromMantissa(random_.bounded(100, 1000), 2));
    put(row, def, "tipo", AgentTypes[int(random_.bounded(quint32(AgentTypes.size())))]);
    put(row, def, "nasc", QDate(1960, 1, 1).addDays(random_.bounded(12000)));
    put(row, def, "ident", digits(9));
    put(row, def, "cpf", cpf());
    // max() keeps the bound at 1 or more, so with no companies the agent still gets the code of
    // the first one. Otherwise the index stays below `companies` and names a company that
    // company() numbers.
    put(row, def, "empr", companyCode(int(random_.bounded(quint32(std::max(companies, 1))))));
    put(row, def, "usuario", QStringLiteral("vend%1").arg(n + 1));
    put(row, def, "senha", QString()); // no login until a password is given in the window
    return row;
}

// These counts are the limits for the makers below: `n` must lie from 0 to the count less one,
// because unit(), taxSituation(), nature() and state() index their lists unchecked.
int RowMaker::unitCount() { return int(Units.size()); }
int RowMaker::taxSituationCount() { return int(TaxSituations.size()); }
int RowMaker::natureCount() { return int(Natures.size()); }
int RowMaker::stateCount() { return int(StateRates.size()); }
int RowMaker::carrierCount() { return Carriers; }

Row RowMaker::unit(const TableDef &def, int n)
{
    Row row = generic(def);
    put(row, def, "unid", Units[n]);
    put(row, def, "nome", QStringLiteral("Unidade ") + Units[n]);
    // KG gets 2 and the counted units 1, which marks the unit whose price goes by weight.
    put(row, def, "multip", Decimal(Units[n] == WeighedUnit ? 2 : 1));
    return row;
}

Row RowMaker::taxSituation(const TableDef &def, int n)
{
    const TaxSituation &t = TaxSituations[n];
    Row row = generic(def);
    put(row, def, "trib", QString::fromLatin1(t.trib));
    put(row, def, "nome", QString::fromUtf8(t.name));
    put(row, def, "tipi", QString::fromLatin1(t.tipi));
    put(row, def, "ticms", QString::fromLatin1(t.ticms));
    put(row, def, "redicms", Decimal::fromMantissa(t.redicmsCents, 2));
    // Both flags are fixed, since generic() would set them at random and the same tax situation
    // would differ from one seed to another.
    put(row, def, "icms_ipi", QVariant(false));
    put(row, def, "destaca", QVariant(false));
    return row;
}

Row RowMaker::nature(const TableDef &def, int n)
{
    const Nature &x = Natures[n];
    Row row = generic(def);
    put(row, def, "nato", Decimal(x.nato));
    put(row, def, "nome", QString::fromUtf8(x.name));
    put(row, def, "codtrib", QString::fromLatin1(x.codtrib));
    return row;
}

Row RowMaker::state(const TableDef &def, int n)
{
    const State &x = StateRates[n];
    Row row = generic(def);
    put(row, def, "sigla", QString::fromLatin1(x.sigla));
    put(row, def, "nome", QString::fromUtf8(x.name));
    put(row, def, "icms", Decimal::fromMantissa(x.icmsCents, 2));
    // 5.00 for each state; only the ICMS rate varies.
    put(row, def, "iss", Decimal::fromMantissa(500, 2));
    return row;
}

Row RowMaker::carrier(const TableDef &def, int n)
{
    Row row = generic(def);
    // Codes 1 to 20 for the indexes 0 to 19, the range customer() draws from.
    put(row, def, "transp", Decimal(n + 1));
    put(row, def, "nome", QStringLiteral("Transportadora ") + pick(Surnames) + u' ' + pick(FirmSuffixes));
    put(row, def, "ende", street());
    put(row, def, "muni", pick(Cities));
    put(row, def, "esta", pick(States));
    put(row, def, "cgc", cnpj());
    put(row, def, "insce", digits(12));
    return row;
}

// Fits code tables whose column names differ, by going by position: the first Character field in
// declaration order takes the code and the second the name. For "01" and "Classificação 01", the
// fields after those two keep their filler. A table with a single Character field gets just the
// code.
Row RowMaker::codeRow(const TableDef &def, const QString &code, const QString &name)
{
    Row row = generic(def);
    int texts = 0;
    for (const FieldDef &f : def.fields) {
        if (f.type != FieldType::Character)
            continue;
        row.set(f.name, Table::normalisedValue(f, texts == 0 ? code : name));
        // Stops after the second text field, otherwise the name would be written over the later
        // ones too.
        if (++texts == 2)
            break;
    }
    return row;
}

namespace {

// The one record of invoice print parameters: a 20-line form printed with the lumbrena
// layouts, the amount in words on two lines of 80 columns. A record already there keeps
// what it holds and gets only what it lacks.
void writePrintParameters(Database &db, QList<QPair<QString, int>> &written)
{
    const QString table = QStringLiteral("fatura.partnota");
    if (!db.dictionary().contains(table))
        return;
    Table t = db.table(table);
    // Opened before the record is read, so that the read and the write that depends on it fall in
    // one transaction.
    Transaction tx(db);
    const std::optional<Row> old = t.first();
    Row row = old ? *old : t.blankRow();
    // Fills a number only when the field is declared and still zero: an nproduto of 15 stays 15,
    // while 0 becomes 20.
    const auto number = [&](const char *field, int value) {
        const QString f = QString::fromLatin1(field);
        if (t.def().field(f) && row.decimal(f).isZero())
            row.setDecimal(f, Decimal(value));
    };
    number("nproduto", 20);
    number("lin_extenso", 2);
    number("col_extenso", 80);
    if (t.def().field(QStringLiteral("cliente")) && row.text(QStringLiteral("cliente")).trimmed().isEmpty())
        row.set(QStringLiteral("cliente"), QStringLiteral("lumbrena"));
    // An existing record is updated, not joined by a second one, so the table keeps a single set
    // of parameters.
    const WriteResult r = old ? t.update(row) : t.insert(row);
    if (!r)
        throw DataError(QStringLiteral("%1: %2").arg(table, r.detail));
    if (!tx.commit())
        throw DataError(tx.error());
    // Listed as one row whether it was inserted or updated. This table is reported in the result
    // only, not through `progress`.
    written.append({table, 1});
}

} // namespace

// Returns the tables written with their row counts, in the order they were written. Tables that
// are undeclared, given a count of zero or already holding codes do not appear. An insert or
// commit that fails throws DataError; tables committed before it keep their rows.
QList<QPair<QString, int>> generateInstallation(Database &db, const Sizes &sizes, RowMaker &maker,
                                                const Progress &progress)
{
    QList<QPair<QString, int>> written;
    // Comes first because the steps below look tables up in the dictionary and skip those they do
    // not find.
    fat::data::tables::ensureLegacyTables(db);
    // Writes `count` rows made by `make` into `table` in one transaction; passes over a
    // table the installation does not declare.
    const auto fill = [&](const QString &table, int count, const std::function<Row(const TableDef &, int)> &make) {
        // A count of zero or less ends here too, without an entry in the result or a call to
        // `progress`. Unlike the two helpers below, fill() does not check whether the table is
        // already filled.
        if (!db.dictionary().contains(table) || count <= 0)
            return;
        Table t = db.table(table);
        Transaction tx(db);
        for (int i = 0; i < count; ++i) {
            Row row = make(t.def(), i);
            const WriteResult r = t.insert(row);
            if (!r)
                throw DataError(QStringLiteral("%1, linha %2: %3").arg(table).arg(i + 1).arg(r.detail));
        }
        if (!tx.commit())
            throw DataError(tx.error());
        // Recorded and reported only after the commit has succeeded, so the counts stand for
        // stored rows.
        written.append({table, count});
        if (progress)
            progress(table, count);
    };
    const auto codes = [&](const QString &table, const QStringList &list, const QString &prefix) {
        // the code tables may already hold rows of their own: those are left alone
        if (!db.dictionary().contains(table) || db.table(table).count() > 0)
            return;
        // The code also ends the name, as in "Categoria A", which keeps the names within a table
        // distinct.
        fill(table, int(list.size()), [&](const TableDef &def, int i) {
            return maker.codeRow(def, list[i], prefix + u' ' + list[i]);
        });
    };

    codes(QStringLiteral("geral.classifi"), Classes, QStringLiteral("Classificação"));
    codes(QStringLiteral("geral.categori"), Categories, QStringLiteral("Categoria"));
    codes(QStringLiteral("geral.embalage"), Packages, QStringLiteral("Embalagem"));
    // the tables of an invoice's taxes, likewise only when empty
    const auto lookup = [&](const QString &table, int count, Row (RowMaker::*make)(const TableDef &, int)) {
        if (!db.dictionary().contains(table) || db.table(table).count() > 0)
            return;
        fill(table, count, [&](const TableDef &def, int i) { return (maker.*make)(def, i); });
    };
    // The count and the method must belong together, as the count is what keeps the method's index
    // inside its list.
    lookup(QStringLiteral("geral.unidade"), RowMaker::unitCount(), &RowMaker::unit);
    lookup(QStringLiteral("geral.tributac"), RowMaker::taxSituationCount(), &RowMaker::taxSituation);
    lookup(QStringLiteral("geral.natopera"), RowMaker::natureCount(), &RowMaker::nature);
    lookup(QStringLiteral("geral.estados"), RowMaker::stateCount(), &RowMaker::state);
    lookup(QStringLiteral("fatura.transpor"), RowMaker::carrierCount(), &RowMaker::carrier);
    codes(QStringLiteral("geral.tipovend"), AgentTypes, QStringLiteral("Tipo"));
    codes(QStringLiteral("geral.tipocf"), PartnerTypes, QStringLiteral("Tipo"));
    codes(QStringLiteral("geral.ramoativ"), Branches, QStringLiteral("Ramo"));

    writePrintParameters(db, written);

    fill(QStringLiteral("geral.empresa"), sizes.companies,
         [&](const TableDef &def, int i) { return maker.company(def, i); });
    fill(QStringLiteral("geral.clientes"), sizes.customers,
         [&](const TableDef &def, int i) { return maker.customer(def, i); });
    fill(QStringLiteral("geral.forneced"), sizes.suppliers,
         [&](const TableDef &def, int i) { return maker.supplier(def, i); });
    fill(QStringLiteral("geral.material"), sizes.materials,
         [&](const TableDef &def, int i) { return maker.material(def, i); });
    // Each material's suppliers: distinct, none with code 0, at most 15.
    const int perMaterial = std::clamp(sizes.suppliersPerMaterial, 0, std::min(15, std::max(sizes.suppliers, 0)));
    // perMaterial is 0 when there are no suppliers or none are wanted; fill() then returns before
    // this function runs, so neither division below meets a zero.
    fill(QStringLiteral("geral.fornmate"), sizes.materials * perMaterial, [&](const TableDef &def, int i) {
        // Rows come grouped by material: with 3 suppliers each, rows 6, 7 and 8 belong to material
        // index 2 as its links 0, 1 and 2.
        const int m = i / perMaterial;
        const int k = i % perMaterial;
        // For m = 2 and 10 suppliers, k = 0 to 2 gives 14, 15, 16, then 4, 5, 6, and codes 5, 6,
        // 7. They stay distinct because k is below the number of suppliers, and the + 1 keeps code
        // 0 out.
        const int supplier = (m * 7 + k) % sizes.suppliers + 1;
        return maker.materialSupplier(def, RowMaker::materialCode(m), supplier);
    });
    // The number of companies is passed along so that an agent's company code stays within those
    // generated.
    fill(QStringLiteral("geral.comissio"), sizes.agents,
         [&](const TableDef &def, int i) { return maker.agent(def, i, sizes.companies); });
    return written;
}

} // namespace fatbench
