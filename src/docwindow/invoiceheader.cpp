/*
 * Declares the header controls shared by the invoice windows and the bindings that tie them to
 * fields of Nota. Controls and bindings meet only through the object name, so a name changed in a
 * declaration must change in its binding too. A window picks the declarations it wants, lays them
 * out, and then adjusts the binding table with find and remove.
 */
#include "docwindow/invoiceheader.h"

#include "ui/codetexts.h"

namespace fat::docwindow::invoicehdr {

using documents::Nota;
using data::Row;

const QString ForeignText = QStringLiteral("Nota fiscal incluída por outra janela: aqui ela é apenas consultada.");

namespace {
QString nameOf(const Row &r) { return r.text(QStringLiteral("nome")); }
// Makes the row text of a list keyed by a number: the code from `field` at the given width, with
// the row's name. Both arguments are captured by value because the declaration keeps the callable
// after this call has ended.
std::function<QString(const Row &)> coded(const QString &field, int width)
{
    return [field, width](const Row &r) { return ui::codeText(r.decimal(field).toInteger(), width, nameOf(r)); };
}
} // namespace

// readOnly also unwatches the box, so putting the company's name into it starts no edit.
HeaderField company() { return hf::box(QStringLiteral("Tempresa"), QStringLiteral("Empresa")).readOnly().stretched(3); }
HeaderField number() { return hf::box(QStringLiteral("Tnota"), QStringLiteral("Nota Fiscal nº"), 10); }
HeaderField serie() { return hf::box(QStringLiteral("Tserie"), QStringLiteral("Série"), 10).upper(); }
HeaderField issue() { return hf::date(QStringLiteral("Temissao"), QStringLiteral("Emissão")); }
HeaderField exit() { return hf::date(QStringLiteral("Tdsaida"), QStringLiteral("Data saída")); }
HeaderField exitHour(bool masked) { return hf::hour(QStringLiteral("Thsaida"), QStringLiteral("Hora"), masked); }

HeaderFields natures()
{
    auto nature = [](const QString &name, const QString &caption) {
        return hf::list(name, caption, QStringLiteral("geral.natopera"), QStringLiteral("nato"), QStringLiteral("nato"),
                        coded(QStringLiteral("nato"), 5))
            .stretched(3);
    };
    // Only the first nature starts a row; the second, with no caption, stands beside it under the
    // same heading.
    return {nature(QStringLiteral("Tnatura"), QStringLiteral("Natureza da operação")).row(),
            nature(QStringLiteral("Tnato2"), QString())};
}

HeaderField customer()
{
    // Rows are ordered by name while the key stays the customer's code, unlike the coded lists
    // here, which are ordered by their key.
    return hf::list(QStringLiteral("Tcliente"), QStringLiteral("Cliente"), QStringLiteral("geral.clientes"),
                    QStringLiteral("clie"), QStringLiteral("nome"), [](const Row &c) { return ui::customerText(c); })
        .stretched(4)
        .row();
}

HeaderFields agent()
{
    // The percentage is checked to a width of 6 under the default amount rule; percentDiscount
    // uses the same width but the percentage rule.
    return {hf::list(QStringLiteral("Tcomissio"), QStringLiteral("Vendedor"), QStringLiteral("geral.comissio"),
                     QStringLiteral("vend"), QStringLiteral("vend"), coded(QStringLiteral("vend"), 4))
                .stretched(3)
                .row(),
            hf::amount(QStringLiteral("Tpcomi"), QStringLiteral("% comissão")).fits(6)};
}

HeaderField carrier(const QString &table)
{
    return hf::list(QStringLiteral("Ttransporta"), QStringLiteral("Transportadora"), table, QStringLiteral("transp"),
                    QStringLiteral("transp"), coded(QStringLiteral("transp"), 3))
        .stretched(3);
}

HeaderField costCentre()
{
    // The cost centre's code is read as text and not turned into an integer as `coded` does, so
    // its text form reaches costCentreText unchanged.
    return hf::list(QStringLiteral("Tncusto"), QStringLiteral("Centro de Custos"), QStringLiteral("geral.custos"),
                    QStringLiteral("custo"), QStringLiteral("custo"),
                    [](const Row &c) { return ui::costCentreText(c.text(QStringLiteral("custo")), nameOf(c)); })
        .stretched(3);
}

HeaderFields freight(const QString &issuer, const QString &addressee)
{
    // The first of each pair is the button's object name and the second its caption. The window
    // chooses the names, and the same two must go to `bindings`, or the freight binding will not
    // match these buttons.
    return {hf::radios(QStringLiteral("Emitente"), QStringLiteral("Frete por conta"),
                       {{issuer, QStringLiteral("Emitente")}, {addressee, QStringLiteral("Destinatário")}})
                .row(),
            hf::box(QStringLiteral("Tplaca"), QStringLiteral("Placa do veículo / UF"), 8).upper(),
            hf::list(QStringLiteral("Tufplaca"), QString(), QStringLiteral("geral.estados"), QStringLiteral("sigla"),
                     QStringLiteral("sigla"),
                     [](const Row &e) { return e.text(QStringLiteral("sigla")) + QStringLiteral(" - ") + nameOf(e); })};
}

HeaderField mark() { return hf::box(QStringLiteral("Tmarca"), QStringLiteral("Marca"), 10); }

HeaderFields volumes(bool withMark)
{
    // The pattern takes digits only, with no sign or separator, and its lower bound of 0 lets the
    // box be emptied.
    HeaderFields f = {hf::box(QStringLiteral("Tqtde"), QStringLiteral("Quantidade"), 8).digits(QStringLiteral("[0-9]{0,8}")).row(),
                      hf::box(QStringLiteral("Tespecie"), QStringLiteral("Espécie"), 10),
                      hf::box(QStringLiteral("Tnumero"), QStringLiteral("Volume"), 10)};
    // Appended last and without row(), so the mark stays on the row the quantity began.
    if (withMark)
        f.append(mark());
    return f;
}

HeaderField grossWeight() { return hf::amount(QStringLiteral("Tpesobrut"), QStringLiteral("Peso Bruto"), 3).fits(14); }
// No fits() here, so fitWidth stays 0 and typedFieldsFit makes no width check on a net weight
// corrected by mouse.
HeaderField netWeight() { return hf::amount(QStringLiteral("Tpesoliq"), QStringLiteral("Peso Líquido"), 3).byClick(); }

HeaderFields charges()
{
    return {hf::amount(QStringLiteral("Tfrete"), QStringLiteral("Frete")).fits(14).row(),
            hf::amount(QStringLiteral("Tseguro"), QStringLiteral("Seguro")).fits(14),
            hf::amount(QStringLiteral("Tdespesas"), QStringLiteral("Despesas acessórias")).fits(14)};
}

HeaderField valueDiscount() { return hf::amount(QStringLiteral("Tdesconto"), QStringLiteral("Desconto")).fits(14); }
HeaderField percentDiscount()
{
    return hf::amount(QStringLiteral("Tpercdesc"), QStringLiteral("% Desconto")).fits(6, ui::AmountRule::percentage());
}

HeaderField notice() { return hf::notice(QStringLiteral("Lorigem"), ForeignText); }

HeaderFields totals(const char *subBase, const char *subIcms, const char *ipi)
{
    // Breaks before the substitution ICMS and the IPI total split the eight boxes into three, two
    // and three. The break names come from the same arguments as the boxes, so a window with other
    // names keeps the same rows.
    HeaderFields f = hf::totals({{"Tbaseicms", "Base ICMS"}, {"Ttoticms", "ICMS"}, {subBase, "Base ICMS substituição"},
                                 {subIcms, "ICMS substituição"}, {"Tbaseipi", "Base IPI"}, {ipi, "Total IPI"},
                                 {"Ttotprod", "Total de produtos"}, {"Ttotnota", "Total da nota"}},
                                {QString::fromLatin1(subIcms), QString::fromLatin1(ipi)});
    // hf::totals makes the boxes read-only; these two are then opened to a click, as netWeight is.
    for (HeaderField &t : f)
        if (t.name == u"Tbaseicms" || t.name == u"Ttoticms")
            t.byClick();
    return f;
}

Bindings bindings(const QString &issuer, const QString &addressee, bool hourAsTyped)
{
    using B = bind::For<Nota>;
    Bindings b = {
        B::text(QStringLiteral("Tserie"), &Nota::serie, documents::alignedNumber),
        B::date(QStringLiteral("Temissao"), &Nota::emissao),
        B::date(QStringLiteral("Tdsaida"), &Nota::dsaida),
        B::text(QStringLiteral("Thsaida"), &Nota::hsaida, hourAsTyped ? std::function<QString(const QString &)>() : ui::exitTime),
        B::text(QStringLiteral("Tplaca"), &Nota::placa),
        B::count(QStringLiteral("Tqtde"), &Nota::qtdevolume),
        B::text(QStringLiteral("Tespecie"), &Nota::especie),
        B::text(QStringLiteral("Tnumero"), &Nota::volume),
        B::text(QStringLiteral("Tmarca"), &Nota::marca),
        B::amount(QStringLiteral("Tpesobrut"), &Nota::pesobrut),
        B::amount(QStringLiteral("Tfrete"), &Nota::frete),
        B::amount(QStringLiteral("Tseguro"), &Nota::seguro),
        B::amount(QStringLiteral("Tdespesas"), &Nota::despaces),
        B::freight(issuer, addressee, &Nota::rfret),
        B::code(QStringLiteral("Tnatura"), &Nota::nato).noClear(),
        B::code(QStringLiteral("Tnato2"), &Nota::nato2).noClear(),
        B::textCode(QStringLiteral("Tufplaca"), &Nota::ufplaca).noClear(),
        B::code(QStringLiteral("Ttransporta"), &Nota::transp).withLists(),
    };
    // Leaving the box takes the hour back and shows it again, so the user sees the form exitTime
    // gave it. An hour kept as typed needs no second showing.
    if (!hourAsTyped)
        find(b, QStringLiteral("Thsaida"))->onLeave = 2;
    // alignedNumber may change the typed series, so it too is shown again on leaving. The result
    // of find is used unchecked because the entry stands in the table just built.
    find(b, QStringLiteral("Tserie"))->onLeave = 2;
    return b;
}

Bindings outgoingBindings(std::function<bool()> byValue, std::function<bool()> byPercent)
{
    using B = bind::For<Nota>;
    // The order counts: the customer and the agent are reached below by their positions, 3 and 4.
    // An entry put in before them must move those indexes.
    Bindings b = {B::amount(QStringLiteral("Tpcomi"), &Nota::pcomi),
                  bind::onlyWhen(B::amount(QStringLiteral("Tdesconto"), &Nota::valodesc), std::move(byValue)),
                  bind::onlyWhen(B::amount(QStringLiteral("Tpercdesc"), &Nota::percdesc), std::move(byPercent)),
                  B::code(QStringLiteral("Tcliente"), &Nota::clie).withLists(),
                  B::code(QStringLiteral("Tcomissio"), &Nota::vend).withLists().noClear()};
    // With no pick function the binding writes nothing when a row is chosen, which leaves the
    // write to the window. Both lists are still shown and collected through their bindings.
    b[3].pick = nullptr;
    b[4].pick = nullptr;
    return b;
}

// Gives the first entry of that name. The pointer leads into the list itself, so use it at once:
// adding or removing entries may leave it dangling.
HeaderBinding<Nota> *find(Bindings &table, const QString &name)
{
    for (HeaderBinding<Nota> &b : table)
        if (b.name == name)
            return &b;
    return nullptr;
}

void remove(Bindings &table, const QString &name)
{
    // Takes out every entry of that name; a name not in the table changes nothing.
    table.removeIf([&](const HeaderBinding<Nota> &b) { return b.name == name; });
}

} // namespace fat::docwindow::invoicehdr
