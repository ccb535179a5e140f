#include "invoices_out/printlayouts.h"

#include "core/extenso.h"
#include "core/text.h"
#include "data/database.h"
#include "data/transaction.h"
#include "printing/controltext.h"
#include "printing/masks.h"
#include "reports/registry.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace fat::invoices_out {

using data::Filter;
using data::Row;
using documents::Compnota;
using printing::formatNumber;
using printing::formatTextMask;
using printing::formatWhole;
using printing::Letters;
using printing::MaskOptions;
using printing::PrintJob;
using printing::TextPage;

namespace {

const QString Lumbrena = QStringLiteral("lumbrena");
const QString Zambrelito = QStringLiteral("zambrelito");
const QString Dolmesan = QStringLiteral("dolmesan");
const QString Suffix = QStringLiteral("_comprimido");

const MaskOptions Blank{true, false};

QString key(const QString &code) { return rtrim(code); }
QString f(const char *s) { return QString::fromLatin1(s); }

QString dateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The memo lines a layout prints of a message or observations at the form's width.
QStringList memo(const QString &text) { return printing::memoLines(text, printing::FormMemoWidth); }

const FaturaRow &title(const PrintInput &in, int k) { return in.impfatura[size_t(k)]; }

// A code written without leading blanks, cut to its first four characters.
QString code4(int code) { return QString::number(code).left(4); }

} // namespace

QString fiscalCode(int nato, int nato2)
{
    QString s = code4(nato);
    if (nato2 != 0)
        s += u'/' + code4(nato2);
    return s;
}

QString fiscalCode(const documents::Nota &n) { return fiscalCode(n.nato, n.nato2); }

QString blockRefusal(const PrintInput &in, int blockRows, const QString &layout)
{
    const int n = int(in.lines.size());
    if (n > blockRows)
        return QStringLiteral("Esta nota fiscal tem %1 itens e o formulário (%2) comporta %3 linhas de itens. "
                              "A nota não foi impressa.")
            .arg(n)
            .arg(layout)
            .arg(blockRows);
    const int m = in.nota.mensagem.isEmpty() ? 0 : int(memo(in.nota.mensagem).size());
    const int room = std::max(1, blockRows - n);
    if (m > room)
        return QStringLiteral("A mensagem desta nota fiscal tem %1 linhas e, com %2 itens, cabem %3 no formulário "
                              "(%4), que comporta %5 linhas de itens e mensagem. A nota não foi impressa.")
            .arg(m)
            .arg(n)
            .arg(room)
            .arg(layout)
            .arg(blockRows);
    return {};
}

void placeMessage(TextPage &p, int row, int lastRow, const QString &mensagem)
{
    if (!mensagem.isEmpty())
        p.placeMemo(row, 11, mensagem, Letters::Plain, lastRow);
}

void placeTaxLegend(TextPage &p)
{
    static const char *const legend[][2] = {
        {"Codigo de Situacao Tributaria", "Tabela B - Tributacao pelo ICMS"},
        {"Tabela A - Origem da mercadoria", "0- Tributada integralmente"},
        {"0- Nacional", "1- Tributada c/cobrança ICMS p/subst."},
        {"1- Estrangeira-Importacao direta", "2- com reducao da base de calculo"},
        {"2- Estrangeira-adquirida no", "3- Isenta/nao trib.c/cobr.ICMS p/Subs.Trib."},
        {nullptr, "4- Isenta ou nao tributada"},
        {nullptr, "5- Com suspensao ou deferimento"},
        {nullptr, "6- ICMS cobrado anteriorm.p/Subst.Trib."},
        {nullptr, "7- Outras"},
    };
    for (int k = 0; k < 9; ++k) {
        if (legend[k][0])
            p.place(54 + k, 1, QString::fromUtf8(legend[k][0]));
        p.place(54 + k, 34, QString::fromUtf8(legend[k][1]));
    }
    p.place(59, 6, QStringLiteral("mercado interno"));
}

void placeLumbrenaFoot(TextPage &p, const PrintInput &in)
{
    const documents::Nota &n = in.nota;
    const Row &t = in.transpor;
    const QStringView money = u"9,999,999,999.99";
    p.place(41, 16, formatNumber(n.baseicms, money));
    p.place(41, 54, formatNumber(n.toticms, money));
    p.place(41, 175, formatNumber(n.totprod, money));
    p.place(43, 14, formatNumber(n.frete, u"999,999.99"));
    p.place(43, 38, formatNumber(n.seguro, u"999,999.99"));
    p.place(43, 92, formatNumber(n.despaces, money));
    p.place(43, 131, formatNumber(n.totipi, money));
    p.place(43, 175, formatNumber(n.totnota, money));

    p.place(46, 0, t.text(f("nome")), Letters::Plain);
    p.place(46, 113, formatWhole(n.rfret, u"9", Blank));
    p.place(46, 122, n.placa);
    p.place(46, 142, n.ufplaca);
    p.place(46, 150, formatTextMask(t.text(f("cgc")), printing::CnpjMask));
    p.place(48, 0, t.text(f("ende")), Letters::Plain);
    p.place(48, 96, t.text(f("muni")), Letters::Plain);
    p.place(48, 141, t.text(f("esta")));
    p.place(48, 150, t.text(f("insce")));

    p.place(50, 5, formatWhole(n.qtdevolume, u"99999999", {true, true}));
    p.place(50, 30, n.especie);
    p.place(50, 92, n.marca);
    p.place(50, 120, n.volume);
    p.place(50, 142, formatNumber(n.pesobrut, u"9,999,999,999.999", Blank));
    p.place(50, 175, formatNumber(n.pesoliq, u"9,999,999,999.999", Blank));
    if (!n.observa.isEmpty())
        p.placeMemo(53, 0, n.observa);
    p.place(62, 56, n.nped.trimmed());
    p.place(66, 0, QStringLiteral(" "));
}

void placeZambrelitoFoot(TextPage &p, const PrintInput &in)
{
    const documents::Nota &n = in.nota;
    const Row &t = in.transpor;
    const QStringView money = u"9,999,999,999.99";
    p.place(44, 10, formatNumber(n.baseicms, money));
    p.place(44, 40, formatNumber(n.toticms, money));
    p.place(44, 121, formatNumber(n.totprod, money));
    p.place(46, 10, formatNumber(n.frete, money));
    p.place(46, 40, formatNumber(n.seguro, money));
    p.place(46, 66, formatNumber(n.despaces, money));
    p.place(46, 121, formatNumber(n.totnota, money));

    p.place(49, 1, t.text(f("nome")), Letters::Plain);
    p.place(49, 86, formatWhole(n.rfret, u"9", Blank));
    p.place(49, 93, n.placa);
    p.place(49, 114, n.ufplaca);
    p.place(49, 118, formatTextMask(t.text(f("cgc")), printing::CnpjMask));
    p.place(51, 3, t.text(f("ende")), Letters::Plain);
    p.place(51, 72, t.text(f("muni")), Letters::Plain);
    p.place(51, 114, t.text(f("esta")));
    p.place(51, 120, t.text(f("insce")));

    p.place(52, 12, formatWhole(n.qtdevolume, u"99999999", {true, true}));
    p.place(52, 28, n.especie);
    p.place(52, 49, n.marca);
    p.place(52, 72, n.volume);
    p.place(52, 108, formatNumber(n.pesobrut, u"9,999,999,999.999", Blank));
    p.place(52, 118, formatNumber(n.pesoliq, u"9,999,999,999.999", Blank));
    if (!n.observa.isEmpty())
        p.placeMemo(52, 1, n.observa, Letters::Plain);

    placeTaxLegend(p);
    p.place(65, 2, n.nota.trimmed());
    p.place(71, 0, QStringLiteral(" "));
}

const PrintMaterial *PrintInput::material(const QString &item) const
{
    const QString k = key(item);
    if (k.isEmpty())
        return nullptr;
    auto it = materials.constFind(k);
    return it == materials.cend() ? nullptr : &it.value();
}

PrintParameters printParameters(data::Database &db)
{
    PrintParameters p;
    p.nproduto = documents::ItemList::rowsOf(db);
    const QString t = QStringLiteral("fatura.partnota");
    if (db.dictionary().contains(t))
        if (const auto r = db.table(t).first(Filter().orderBy({QStringLiteral("id")})))
            p.cliente = printing::formName(r->text(QStringLiteral("cliente")));
    return p;
}

QString formLayoutOf(const QString &cliente)
{
    const QString c = printing::formName(cliente);
    if (c == Lumbrena || c == Zambrelito || c == Dolmesan)
        return c + Suffix;
    return {};
}

int formItemRows(const QString &cliente)
{
    const QString c = printing::formName(cliente);
    if (c == Lumbrena)
        return LumbrenaLast - LumbrenaFirst + 1;
    if (c == Zambrelito)
        return ZambrelitoLast - ZambrelitoFirst + 1;
    if (c == Dolmesan)
        return SlipItemRows;
    return 0;
}

std::optional<PrintInput> loadPrintInput(data::Database &db, const documents::InvoiceKey &k)
{
    documents::InvoiceStore store(db);
    auto inv = store.load(k);
    if (!inv)
        return std::nullopt;
    PrintInput in;
    in.nota = inv->nota;
    in.lines = inv->lines;
    // The line table's key order: by material code, byte-wise.
    std::stable_sort(in.lines.begin(), in.lines.end(),
                     [](const Compnota &a, const Compnota &b) { return a.item < b.item; });

    const auto byCode = [&db](const char *table, const char *field, const QVariant &value) {
        if (!db.dictionary().contains(f(table)))
            return Row();
        return db.table(f(table)).first(Filter().equal(f(field), value)).value_or(Row());
    };
    const auto number = [](int v) { return QVariant::fromValue(Decimal(v)); };
    if (in.nota.clie != 0)
        in.cliente = byCode("geral.clientes", "clie", number(in.nota.clie));
    if (in.nota.nato != 0)
        in.natopera = byCode("geral.natopera", "nato", number(in.nota.nato));
    if (in.nota.nato2 != 0)
        in.nato2 = byCode("geral.natopera", "nato", number(in.nota.nato2));
    if (in.nota.transp != 0)
        in.transpor = byCode("fatura.transpor", "transp", number(in.nota.transp));
    if (in.nota.vend != 0)
        in.comissio = byCode("geral.comissio", "vend", number(in.nota.vend));
    in.empresa = byCode("geral.empresa", "numero", in.nota.empr);

    for (const Compnota &l : in.lines) {
        const QString item = key(l.item);
        if (item.isEmpty() || in.materials.contains(item))
            continue;
        const Row m = byCode("geral.material", "item", l.item);
        if (m.id() == 0)
            continue;
        PrintMaterial pm;
        pm.item = m.text(f("item"));
        pm.nome = m.text(f("nome"));
        pm.clas = m.text(f("clas"));
        pm.cfis = m.text(f("cfis"));
        pm.redfis = m.text(f("redfis"));
        pm.trib = m.text(f("trib"));
        if (!key(pm.clas).isEmpty())
            pm.classifiNome = byCode("geral.classifi", "clas", pm.clas).text(f("nome"));
        in.materials.insert(item, pm);
    }

    if (db.dictionary().contains(f("fatura.parametr")))
        if (const auto p = db.table(f("fatura.parametr")).first(Filter().orderBy({f("id")}))) {
            const auto letter = [&](const char *name, QChar fallback) {
                const QString s = p->text(f(name));
                return s.isEmpty() ? fallback : s.at(0);
            };
            in.parametr.calc_icms = letter("calc_icms", u'E');
            in.parametr.codtrib = letter("codtrib", u'N');
            in.parametr.desconto = letter("desconto", u'S');
            in.parametr.mododesc = letter("mododesc", u'P');
            in.parametr.multipeso = p->logical(f("multipeso"));
            in.parametr.somafret = p->logical(f("somafret"));
            in.parametr.freteicms = p->logical(f("freteicms"));
            in.ndecimal = std::clamp(int(p->decimal(f("ndecimal")).toInteger()), 2, 6);
            in.comptexto = p->text(f("comptexto"));
            in.logotipo = p->text(f("logotipo"));
            in.cabec = p->text(f("cabec"));
        }
    in.impfatura = vetfatura(db, in.nota);
    return in;
}

Decimal lineIpi(const PrintInput &in, int lineIndex)
{
    const Compnota &l = in.lines.at(lineIndex);
    // The discount the totals took for the line: the first line that counts carries a
    // per-invoice amount.
    bool first = true;
    for (int k = 0; k < lineIndex; ++k)
        if (in.material(in.lines.at(k).item))
            first = false;
    documents::TaxEngine engine(in.parametr, documents::TaxOptions::outgoing(true));
    bool writes = false;
    const Decimal v = l.ptotal;
    const WideDecimal d = engine.lineDiscount(in.nota, l, v, first, &writes);
    return documents::percentOf(v - d, l.ipi).rounded(2);
}

// ---- lumbrena_comprimido ------------------------------------------------------------------

LayoutResult lumbrena_comprimido(const PrintInput &in)
{
    LayoutResult r;
    const QString name = QStringLiteral("lumbrena_comprimido");
    r.refusal = blockRefusal(in, LumbrenaLast - LumbrenaFirst + 1, name);
    if (!r.ok())
        return r;
    const documents::Nota &n = in.nota;
    const Row &c = in.cliente;
    PrintJob job = PrintJob::form(name);
    TextPage &p = job.page;

    const QString number = printing::formatInvoiceNumber(n.nota);
    p.place(1, 169, number);
    if (n.entsaida == u"S")
        p.place(7, 111, QStringLiteral("X"));
    p.place(7, 157, number);
    p.place(12, 0, in.natopera.text(f("nome")), Letters::Plain);
    p.place(12, 68, fiscalCode(n));
    p.place(15, 0, c.text(f("nome")), Letters::Plain);
    p.place(15, 130, formatTextMask(c.text(f("cgc")), printing::CnpjMask));
    p.place(15, 174, dateText(n.emissao));
    p.place(17, 0, c.text(f("logra")), Letters::Plain);
    p.place(17, 90, c.text(f("esta")));
    p.place(17, 98, c.text(f("bair")), Letters::Plain);
    p.place(17, 150, formatTextMask(c.text(f("cep")), printing::CepMask));
    p.place(17, 174, dateText(n.dsaida));
    p.place(19, 0, c.text(f("cida")), Letters::Plain);
    p.place(19, 90, formatTextMask(c.text(f("fone1")), printing::PhoneMask));
    p.place(19, 129, c.text(f("insc")));
    p.place(19, 174, n.hsaida);

    const int cols[2][3] = {{18, 35, 60}, {103, 122, 143}};
    for (int k = 0; k < 2; ++k) {
        const FaturaRow &ti = title(in, k);
        p.place(22, cols[k][0], formatNumber(ti.valor, u"9,999,999.99", Blank));
        p.place(22, cols[k][1], ti.numero.left(11));
        p.place(22, cols[k][2], dateText(ti.vcto));
    }
    p.place(24, 0, Extenso(n.totnota, 190, 190, 1).valext1);

    const bool icms = !n.toticms.isZero();
    const bool ipi = !n.totipi.isZero();
    const QString natCodtrib = in.natopera.text(f("codtrib"));
    int row = LumbrenaFirst;
    for (int i = 0; i < in.lines.size(); ++i, ++row) {
        const Compnota &l = in.lines.at(i);
        const PrintMaterial *m = in.material(l.item);
        p.place(row, 0, l.item.trimmed());
        p.place(row, 25, l.nomeitem, Letters::Plain);
        if (m)
            p.place(row, 87, m->redfis);
        p.place(row, 91, natCodtrib);
        p.place(row, 98, l.unid);
        p.place(row, 106, formatWhole(l.qtde, u"9,9999,999", Blank));
        p.place(row, 124, formatNumber(l.punit, u"999,999.999", Blank));
        p.place(row, 147, formatNumber(l.ptotal, u"999,999.99", Blank));
        if (icms)
            p.place(row, 162, formatWhole(n.icms, u"999", Blank));
        if (ipi) {
            p.place(row, 167, formatWhole(l.ipi, u"999", Blank));
            p.place(row, 182, formatNumber(lineIpi(in, i), u"99,999.99", Blank));
        }
    }
    placeMessage(p, row, LumbrenaLast, n.mensagem);

    placeLumbrenaFoot(p, in);
    r.jobs.append(job);
    return r;
}

// ---- zambrelito_comprimido ----------------------------------------------------------------

LayoutResult zambrelito_comprimido(const PrintInput &in)
{
    LayoutResult r;
    const QString name = QStringLiteral("zambrelito_comprimido");
    r.refusal = blockRefusal(in, ZambrelitoLast - ZambrelitoFirst + 1, name);
    if (!r.ok())
        return r;
    const documents::Nota &n = in.nota;
    const Row &c = in.cliente;
    PrintJob job = PrintJob::form(name);
    TextPage &p = job.page;

    p.place(1, 125, n.nota.rightJustified(10, u' '));
    if (n.entsaida == u"S")
        p.place(3, 94, QStringLiteral("X"));
    p.place(8, 1, in.natopera.text(f("nome")), Letters::Plain);
    p.place(8, 50, fiscalCode(n));
    p.place(11, 1, c.text(f("nome")), Letters::Plain);
    p.place(11, 94, formatTextMask(c.text(f("cgc")), printing::CnpjMask));
    p.place(11, 126, dateText(n.emissao));
    QString street = c.text(f("logra")).trimmed() + QStringLiteral(", ") + c.text(f("nume")).trimmed();
    if (!c.text(f("compl")).trimmed().isEmpty())
        street += u'/' + c.text(f("compl")).trimmed();
    p.place(13, 1, street, Letters::Plain);
    p.place(15, 90, c.text(f("esta")));
    p.place(13, 85, c.text(f("bair")), Letters::Plain);
    p.place(13, 109, formatTextMask(c.text(f("cep")), printing::CepMask));
    p.place(13, 126, dateText(n.dsaida));
    p.place(15, 1, c.text(f("cida")), Letters::Plain);
    p.place(15, 69, formatTextMask(c.text(f("fone1")), printing::PhoneMask));
    p.place(15, 94, c.text(f("insc")));
    p.place(15, 126, n.hsaida);

    p.place(18, 4, n.nota.trimmed());
    p.place(18, 21, formatNumber(n.totnota, u"9,999,999,999.99"));
    const FaturaRow &t1 = title(in, 0);
    const FaturaRow &t2 = title(in, 1);
    p.place(18, 84, formatNumber(t1.valor, u"9,999,999.99", Blank));
    if (t1.vcto.isValid())
        p.place(18, 61, t1.vcto == n.emissao ? QStringLiteral("A VISTA") : dateText(t1.vcto));
    p.place(18, 124, formatNumber(t2.valor, u"9,999,999.99", Blank));
    p.place(18, 104, dateText(t2.vcto));

    // The unit price ends at column 110 whatever its decimals.
    static const QStringView priceMasks[] = {u"9,999,999.99", u"9,999,999.999", u"9,999,999.9999",
                                             u"9,999,999.99999", u"9,999,999.999999"};
    const QStringView priceMask = priceMasks[std::clamp(in.ndecimal, 2, 6) - 2];
    const int priceColumn = 111 - int(priceMask.size());

    const QString natCodtrib = in.natopera.text(f("codtrib"));
    int row = ZambrelitoFirst;
    for (int i = 0; i < in.lines.size(); ++i, ++row) {
        const Compnota &l = in.lines.at(i);
        const PrintMaterial *m = in.material(l.item);
        p.place(row, 1, l.item.trimmed());
        QString nome = l.nomeitem.left(40).leftJustified(40, u' ') + QStringLiteral("   ");
        if (m)
            nome += m->classifiNome.trimmed();
        p.place(row, 11, nome, Letters::Plain);
        p.place(row, 76, in.parametr.codtrib == u'N' ? natCodtrib : (m ? m->trib : QString()));
        p.place(row, 80, l.unid);
        p.place(row, 86, formatWhole(l.qtde, u"9,9999,999", Blank));
        p.place(row, priceColumn, formatNumber(l.punit, priceMask, Blank));
        p.place(row, 118, formatNumber(l.ptotal, u"99,999,999.99", Blank));
        p.place(row, 133, formatWhole(l.icms, u"999"));
    }
    placeMessage(p, row, ZambrelitoLast, n.mensagem);

    placeZambrelitoFoot(p, in);
    r.jobs.append(job);
    return r;
}

// ---- dolmesan_comprimido: the order slip ---------------------------------------------------

namespace {

const QStringView SlipPhone = u"(####) ####.####";
const QString Rule = QString(47, u'-');

void slipCopy(TextPage &p, const PrintInput &in, int feed)
{
    const documents::Nota &n = in.nota;
    const Row &e = in.empresa;
    const Row &c = in.cliente;
    const auto plain = [](const QString &s) { return TiraAcento(s.trimmed()); };

    p.place(0, 1, e.text(f("razao")));
    QString addr = plain(e.text(f("logradouro"))) + QStringLiteral(", ") + e.text(f("nume")).trimmed();
    if (!e.text(f("compl")).trimmed().isEmpty())
        addr += u'/' + e.text(f("compl")).trimmed();
    addr += QStringLiteral(" - ") + plain(e.text(f("bairro")));
    p.place(1, 1, addr);
    p.place(2, 1,
            plain(e.text(f("cidade"))) + QStringLiteral(" - ") + e.text(f("ufempresa")) + QStringLiteral(" / Tel:")
                + formatTextMask(e.text(f("fone")), SlipPhone));
    p.place(3, 19, QStringLiteral("P E D I D O"));
    p.place(3, 43, n.nota.trimmed());
    p.place(4, 1, Rule);
    p.place(6, 1, QStringLiteral("Cliente: ") + plain(c.text(f("fanta"))) + QStringLiteral(" / ") + QString::number(n.clie));
    QString street = QStringLiteral("Endereco: ") + plain(c.text(f("logra"))) + QStringLiteral(", ")
                     + c.text(f("nume")).trimmed();
    if (!c.text(f("compl")).trimmed().isEmpty())
        street += u'/' + c.text(f("compl")).trimmed();
    p.place(7, 1, street);
    p.place(8, 1, QStringLiteral("Bairro: ") + plain(c.text(f("bair"))));
    p.place(9, 1, QStringLiteral("Cidade: ") + plain(c.text(f("cida"))) + QStringLiteral(" / ") + c.text(f("esta")));
    p.place(10, 1, QStringLiteral("Telefone: ") + formatTextMask(c.text(f("fone1")), SlipPhone));
    p.place(12, 1,
            QStringLiteral("Vendedor: ") + plain(in.comissio.text(f("nome"))) + QStringLiteral(" / ")
                + QString::number(n.vend));
    p.place(13, 1, dateText(n.emissao) + QStringLiteral(", ") + n.hsaida);
    p.place(14, 1, Rule);
    p.place(15, 1,
            QStringLiteral("ITEM CODIGO        PRODUTO / FABRICANTE         QTDE     UN      VAL.UNIT  DESC% "
                           "PRECO TOTAL"));
    p.place(16, 1, Rule);

    int row = 17;
    for (int i = 0; i < in.lines.size(); ++i) {
        const Compnota &l = in.lines.at(i);
        const PrintMaterial *m = in.material(l.item);
        const QString nome = m ? m->nome : QString();
        p.place(row, 1, QString::number(i + 1).rightJustified(3, u'0'));
        p.place(row, 6, l.item.trimmed());
        p.place(row, 20, nome.left(28), Letters::Plain);
        const QString rest = nome.mid(28);
        if (!rest.trimmed().isEmpty()) {
            ++row;
            p.place(row, 20, rest, Letters::Plain);
        }
        p.place(row, 50, QString::number(l.qtde.toInteger()));
        p.place(row, 58, l.unid);
        p.place(row, 62, formatNumber(l.punit, u"999,999.99"));
        p.place(row, 75, formatWhole(l.percdesc, u"999"));
        p.place(row, 82, formatNumber(l.ptotal, u"999,999.99"));
        row += 2;
    }

    const QStringView mask = u"9,999,999.99";
    p.place(row, 1, Rule);
    ++row;
    p.place(row, 20, QStringLiteral("Sub-Total: "));
    p.place(row, 32, formatNumber(n.totprod, mask, Blank));
    ++row;
    if (!n.valodesc.isZero()) {
        p.place(row, 20, QStringLiteral("Desconto:"));
        p.place(row, 32, formatNumber(n.valodesc, mask, Blank));
        ++row;
    }
    p.place(row, 24, QStringLiteral("Total: "));
    p.place(row, 32, formatNumber(n.totnota, mask, Blank));
    row += 2;
    p.place(row, 1, QStringLiteral("Assinatura: ") + QString(35, u'_'));
    row += 2;
    p.place(row, 1, QStringLiteral("Cond. Pagto:"));
    if (!n.mensagem.isEmpty())
        p.place(row, 14, memo(n.mensagem).value(0), Letters::Plain);
    ++row;
    p.place(row, 1, QStringLiteral("Obs: "));
    if (!n.observa.isEmpty())
        p.place(row, 5, memo(n.observa).value(0));
    row += feed;
    p.place(row, 0, QStringLiteral(" "));
}

} // namespace

LayoutResult dolmesan_comprimido(const PrintInput &in)
{
    LayoutResult r;
    QString error;
    const auto control = printing::comptextoBytes(in.comptexto, &error);
    if (!control) {
        r.refusal = error;
        return r;
    }
    for (int copy = 0; copy < 2; ++copy) {
        PrintJob job = PrintJob::form(QStringLiteral("dolmesan_comprimido"));
        job.control = *control;
        slipCopy(job.page, in, copy == 0 ? 5 : 15);
        r.jobs.append(job);
    }
    return r;
}

LayoutResult runFormLayout(const QString &layout, const PrintInput &in)
{
    if (layout == QStringLiteral("lumbrena_comprimido"))
        return lumbrena_comprimido(in);
    if (layout == QStringLiteral("zambrelito_comprimido"))
        return zambrelito_comprimido(in);
    if (layout == QStringLiteral("dolmesan_comprimido"))
        return dolmesan_comprimido(in);
    LayoutResult r;
    r.refusal = QStringLiteral("O layout de impressão \"%1\" não existe. A nota não foi impressa.").arg(layout);
    return r;
}

// ---- fiscal classes -------------------------------------------------------------------------

namespace {

// The print number of `cfis`, numbering it when new; empty when the table is full.
QString classNumber(VetFiscal &v, int &counter, const QString &cfis)
{
    for (const FiscalClass &c : v)
        if (!c.numero.isEmpty() && c.cfis == cfis)
            return c.numero;
    if (counter > int(v.size()))
        return {}; // more than eight classes: the rest print no number
    const QString number = QString::number(counter).rightJustified(2, u'0');
    v[size_t(counter - 1)] = {cfis, number};
    ++counter;
    return number;
}

} // namespace

data::WriteResult classfiscal_continuo(data::Database &db, PrintInput &in, VetFiscal &vetfiscal)
{
    vetfiscal = VetFiscal();
    int counter = 1;
    QHash<QString, QString> numbers; // by item
    for (const Compnota &l : in.lines) {
        const PrintMaterial *m = in.material(l.item);
        if (!m)
            continue;
        numbers.insert(key(l.item), key(m->cfis).isEmpty() ? QString() : classNumber(vetfiscal, counter, m->cfis));
    }
    data::Table material = db.table(f("geral.material"));
    data::Transaction tx(db);
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        auto row = material.first(Filter().equal(f("item"), in.material(it.key())->item));
        if (!row)
            continue; // deleted meanwhile: nothing to number
        Row upd;
        upd.setId(row->id());
        upd.set(f("redfis"), it.value());
        const data::WriteResult w = material.update(upd);
        if (!w)
            return w;
    }
    if (!tx.commit())
        return data::WriteResult::refused(data::WriteResult::Kind::Other, tx.error());
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        in.materials[it.key()].redfis = it.value();
    return {};
}

// ---- the blank sheet -------------------------------------------------------------------------

namespace {

QVariant dec(const Decimal &d) { return QVariant::fromValue(d); }

void putHeader(reports::Row &r, const documents::Nota &n, bool full)
{
    putInvoiceHeader(r, n);
    if (full) {
        r.insert(f("nato2"), n.nato2);
        r.insert(f("hsaida"), n.hsaida);
    }
}

const QStringList NotafolhaColumns = {
    f("empr"), f("nota"), f("entsaida"), f("nato"), f("nato2"), f("clie"), f("emissao"), f("dsaida"),
    f("item"), f("nomeitem"), f("qtde"), f("punit"), f("icms"), f("peso"), f("unid"), f("ipi"),
    f("baseicms"), f("toticms"), f("totprod"), f("frete"), f("seguro"), f("totipi"), f("totnota"),
    f("transp"), f("rfret"), f("qtdevolume"), f("especie"), f("marca"), f("volume"), f("pesoliq"),
    f("pesobrut"), f("mensagem"), f("observa"), f("despaces"), f("hsaida"), f("cfis"), f("basesub"),
    f("icmssub"),
};

} // namespace

reports::Dataset notafolhaRows(const PrintInput &in, int nproduto)
{
    reports::Dataset ds;
    ds.columns = NotafolhaColumns;
    // Ordered by material code (one invoice).
    QList<Compnota> lines = in.lines;
    std::stable_sort(lines.begin(), lines.end(), [](const Compnota &a, const Compnota &b) { return a.item < b.item; });
    for (const Compnota &l : lines) {
        reports::Row r;
        putHeader(r, in.nota, true);
        r.insert(f("item"), l.item);
        r.insert(f("nomeitem"), l.nomeitem);
        r.insert(f("qtde"), dec(l.qtde));
        r.insert(f("punit"), dec(l.punit));
        r.insert(f("icms"), dec(l.icms));
        r.insert(f("peso"), dec(l.peso));
        r.insert(f("unid"), l.unid);
        r.insert(f("ipi"), dec(l.ipi));
        r.insert(f("ptotal"), dec(l.ptotal)); // for the layout; not a column of the rows
        r.insert(f("cfis"), QString());
        relateRow(r, f("clientes"), in.cliente);
        relateRow(r, f("natopera"), in.natopera);
        relateRow(r, f("natopera2"), in.nato2);
        relateRow(r, f("transpor"), in.transpor);
        if (const PrintMaterial *m = in.material(l.item)) {
            r.insert(f("material.item"), m->item);
            r.insert(f("material.nome"), m->nome);
            r.insert(f("material.cfis"), m->cfis);
            r.insert(f("material.clas"), m->clas);
        }
        ds.rows.append(r);
    }
    const int n = ds.size();
    if (n <= nproduto)
        for (int k = 0; k < nproduto - n + 1; ++k) {
            reports::Row r;
            putHeader(r, in.nota, false);
            relateRow(r, f("clientes"), in.cliente);
            relateRow(r, f("natopera"), in.natopera);
            relateRow(r, f("transpor"), in.transpor);
            ds.rows.append(r);
        }
    return ds;
}

VetFiscal classfiscal(reports::Dataset &rows, const PrintInput &in)
{
    VetFiscal v;
    int counter = 1;
    for (reports::Row &r : rows.rows) {
        const QString item = r.value(f("item")).toString();
        const PrintMaterial *m = in.material(item);
        if (!m)
            continue;
        r.insert(f("cfis"), key(m->cfis).isEmpty() ? QString() : classNumber(v, counter, m->cfis));
    }
    return v;
}

QString pictureInProgramDir(const QString &programDir, const QString &parameter)
{
    // Only the base name: a stored path or ".." reaches no other folder.
    QString name = parameter.trimmed();
    name.replace(u'\\', u'/');
    name = QFileInfo(name).fileName();
    if (name.isEmpty() || name == u"." || name == u"..")
        return {};
    return QDir(programDir).filePath(name);
}

// ---- the layout Notafolha --------------------------------------------------------------------

namespace {

QString text(const reports::Row &r, const char *field) { return r.value(f(field)).toString(); }
Decimal number(const reports::Row &r, const char *field)
{
    const QVariant v = r.value(f(field));
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    return Decimal::parse(v.toString().trimmed()).value_or(Decimal());
}

QString cell(const QString &s, int w) { return reports::fitLeft(s, w); }

QString fiscalCodeOf(const reports::Row &r) { return fiscalCode(r.value(f("nato")).toInt(), r.value(f("nato2")).toInt()); }

reports::ReportLayout notafolhaLayout()
{
    using namespace reports;
    ReportLayout l;
    l.name = QStringLiteral("Notafolha");
    l.title = QStringLiteral("NOTA FISCAL");
    l.format = {66, 132};
    const int w = l.format.width;
    l.pageHeader = [w](const BandContext &ctx) {
        QStringList out;
        if (!ctx.data || ctx.data->isEmpty())
            return out;
        const reports::Row &r = ctx.data->rows.first();
        out << spread(text(r, "empresa.razao"), QStringLiteral("NOTA FISCAL Nº ") + text(r, "nota").trimmed(), w);
        out << spread(text(r, "empresa.logradouro").trimmed() + QStringLiteral(", ") + text(r, "empresa.nume").trimmed()
                          + QStringLiteral(" - ") + text(r, "empresa.bairro").trimmed() + QStringLiteral(" - ")
                          + text(r, "empresa.cidade").trimmed() + u'/' + text(r, "empresa.ufempresa"),
                      (text(r, "entsaida") == u"S" ? QStringLiteral("SAÍDA") : QStringLiteral("ENTRADA")), w);
        out << QString(w, u'=');
        out << QStringLiteral("Natureza da operação: ") + text(r, "natopera.nome").trimmed() + QStringLiteral("  CFOP: ")
                   + fiscalCodeOf(r);
        out << spread(QStringLiteral("Destinatário: ") + text(r, "clientes.nome").trimmed(),
                      QStringLiteral("CNPJ: ") + formatTextMask(text(r, "clientes.cgc"), printing::CnpjMask), w);
        out << spread(QStringLiteral("Endereço: ") + text(r, "clientes.logra").trimmed() + QStringLiteral(" - ")
                          + text(r, "clientes.bair").trimmed() + QStringLiteral(" - ") + text(r, "clientes.cida").trimmed()
                          + u'/' + text(r, "clientes.esta"),
                      QStringLiteral("Emissão: ") + dateText(r.value(f("emissao")).toDate()), w);
        out << spread(QStringLiteral("Inscrição estadual: ") + text(r, "clientes.insc"),
                      QStringLiteral("Saída: ") + dateText(r.value(f("dsaida")).toDate()) + u' ' + text(r, "hsaida"), w);
        QString fatura = QStringLiteral("Fatura:");
        for (int k = 0; k < 6; ++k) {
            const QString num = text(r, QStringLiteral("m.impfatura%1.numero").arg(k + 1).toLatin1().constData());
            if (num.trimmed().isEmpty())
                continue;
            fatura += QStringLiteral("  %1 %2 %3")
                          .arg(num.trimmed(),
                               dateText(r.value(QStringLiteral("m.impfatura%1.vcto").arg(k + 1)).toDate()),
                               formatNumber(number(r, QStringLiteral("m.impfatura%1.valor").arg(k + 1).toLatin1().constData()),
                                            u"9,999,999.99")
                                   .trimmed());
        }
        out << fatura;
        out << QString(w, u'-');
        out << QStringLiteral("CÓDIGO          DESCRIÇÃO                                CF UN        QTDE     "
                              "VL.UNIT     VL.TOTAL ICMS  IPI");
        out << QString(w, u'-');
        return out;
    };
    l.detail = [](const BandContext &ctx) {
        const reports::Row &r = *ctx.row;
        if (text(r, "item").trimmed().isEmpty())
            return QStringList{QString()};
        return QStringList{cell(text(r, "item"), 15) + u' ' + cell(text(r, "nomeitem"), 40) + u' '
                           + cell(text(r, "cfis"), 2) + u' ' + cell(text(r, "unid"), 3)
                           + formatNumber(number(r, "qtde"), u"9,999,999.999") + u' '
                           + formatNumber(number(r, "punit"), u"999,999.99") + u' '
                           + formatNumber(number(r, "ptotal"), u"9,999,999.99") + u' '
                           + formatWhole(number(r, "icms"), u"999") + u' ' + formatWhole(number(r, "ipi"), u"999")};
    };
    l.summary = [w](const BandContext &ctx) {
        QStringList out;
        if (!ctx.data || ctx.data->isEmpty())
            return out;
        const reports::Row &r = ctx.data->rows.first();
        const auto amt = [](const Decimal &v) { return formatNumber(v, u"9,999,999,999.99").trimmed(); };
        out << QString(w, u'-');
        out << QStringLiteral("Base ICMS %1  Valor ICMS %2  Base subst. %3  ICMS subst. %4  Total produtos %5")
                   .arg(amt(number(r, "baseicms")), amt(number(r, "toticms")),
                        amt(number(r, "basesub")), amt(number(r, "icmssub")),
                        amt(number(r, "totprod")));
        out << QStringLiteral("Frete %1  Seguro %2  Despesas %3  Total IPI %4  TOTAL DA NOTA %5")
                   .arg(amt(number(r, "frete")), amt(number(r, "seguro")),
                        amt(number(r, "despaces")), amt(number(r, "totipi")),
                        amt(number(r, "totnota")));
        out << QString(w, u'-');
        out << spread(QStringLiteral("Transportadora: ") + text(r, "transpor.nome").trimmed(),
                      QStringLiteral("Frete por conta: ") + text(r, "rfret"), w);
        out << QStringLiteral("Volumes: %1  Espécie: %2  Marca: %3  Número: %4  Peso bruto: %5  Peso líquido: %6")
                   .arg(text(r, "qtdevolume"), text(r, "especie").trimmed(), text(r, "marca").trimmed(),
                        text(r, "volume").trimmed(),
                        formatNumber(number(r, "pesobrut"), u"9,999,999.999").trimmed(),
                        formatNumber(number(r, "pesoliq"), u"9,999,999.999").trimmed());
        QString classes;
        for (int k = 0; k < 8; ++k) {
            const QString num = r.value(QStringLiteral("m.vetfiscal%1.numero").arg(k + 1)).toString();
            if (!num.isEmpty())
                classes += QStringLiteral("  %1 - %2").arg(num, r.value(QStringLiteral("m.vetfiscal%1.cfis").arg(k + 1)).toString());
        }
        if (!classes.isEmpty())
            out << QStringLiteral("Classificação fiscal:") + classes;
        if (!text(r, "mensagem").isEmpty()) {
            out << QString();
            out << printing::memoLines(text(r, "mensagem"), w);
        }
        if (!text(r, "observa").isEmpty()) {
            out << QStringLiteral("Observações:");
            out << printing::memoLines(text(r, "observa"), w);
        }
        return out;
    };
    return l;
}

} // namespace

void registerNotafolha()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    reports::ReportRegistry::instance().add(QStringLiteral("Notafolha"), [] { return notafolhaLayout(); });
}

reports::ReportPages notafolhaPages(const PrintInput &in, int nproduto, const QString &programDir, VetFiscal *vetfiscal)
{
    registerNotafolha();
    reports::Dataset ds = notafolhaRows(in, nproduto);
    const VetFiscal v = classfiscal(ds, in);
    if (vetfiscal)
        *vetfiscal = v;
    // What the layout reads beside the rows: the company, the installment and class tables
    // and the pictures, on every row.
    for (reports::Row &r : ds.rows) {
        relateRow(r, f("empresa"), in.empresa);
        for (int k = 0; k < 6; ++k) {
            const FaturaRow &t = in.impfatura[size_t(k)];
            r.insert(QStringLiteral("m.impfatura%1.numero").arg(k + 1), t.numero);
            r.insert(QStringLiteral("m.impfatura%1.valor").arg(k + 1), dec(t.valor));
            r.insert(QStringLiteral("m.impfatura%1.vcto").arg(k + 1), t.vcto);
        }
        for (int k = 0; k < 8; ++k) {
            r.insert(QStringLiteral("m.vetfiscal%1.cfis").arg(k + 1), v[size_t(k)].cfis);
            r.insert(QStringLiteral("m.vetfiscal%1.numero").arg(k + 1), v[size_t(k)].numero);
        }
        r.insert(f("m.logotipo"), pictureInProgramDir(programDir, in.logotipo));
        r.insert(f("m.cabecnota"), pictureInProgramDir(programDir, in.cabec));
    }
    const auto layout = reports::ReportRegistry::instance().find(QStringLiteral("Notafolha"));
    return layout->layOut(ds);
}

void putInvoiceHeader(reports::Row &r, const documents::Nota &n)
{
    r.insert(f("empr"), n.empr);
    r.insert(f("nota"), n.nota);
    r.insert(f("entsaida"), n.entsaida);
    r.insert(f("nato"), n.nato);
    r.insert(f("clie"), n.clie);
    r.insert(f("emissao"), n.emissao);
    r.insert(f("dsaida"), n.dsaida);
    r.insert(f("baseicms"), dec(n.baseicms));
    r.insert(f("toticms"), dec(n.toticms));
    r.insert(f("totprod"), dec(n.totprod));
    r.insert(f("frete"), dec(n.frete));
    r.insert(f("seguro"), dec(n.seguro));
    r.insert(f("totipi"), dec(n.totipi));
    r.insert(f("totnota"), dec(n.totnota));
    r.insert(f("transp"), n.transp);
    r.insert(f("rfret"), n.rfret);
    r.insert(f("qtdevolume"), n.qtdevolume);
    r.insert(f("especie"), n.especie);
    r.insert(f("marca"), n.marca);
    r.insert(f("volume"), n.volume);
    r.insert(f("pesoliq"), dec(n.pesoliq));
    r.insert(f("pesobrut"), dec(n.pesobrut));
    r.insert(f("mensagem"), n.mensagem);
    r.insert(f("observa"), n.observa);
    r.insert(f("despaces"), dec(n.despaces));
    r.insert(f("basesub"), dec(n.basesub));
    r.insert(f("icmssub"), dec(n.icmssub));
    r.insert(f("placa"), n.placa);
    r.insert(f("ufplaca"), n.ufplaca);
}

void relateRow(reports::Row &r, const QString &prefix, const data::Row &row)
{
    for (const QString &field : row.fieldNames())
        r.insert(prefix + u'.' + field, row.value(field));
}

} // namespace fat::invoices_out
