// Times the outgoing invoice window refreshing its totals while a cell of a 99-line item list
// is typed (target: at most 5 ms a cell), on a generated installation: an invoice with a nature
// and a customer, every tax option of the parameter record on (ICMS by the customer's state,
// tax rows of the materials, discount per material, weight per unit, freight in the total and
// in the ICMS base, tax substitution). Beside it, the bare side of the same work: the rows a
// recompute reads (nature, customer, state, materials, tax rows, units), each table by one
// statement prepared once through the driver and nothing kept, and the one tax computation.
//
//   bench-pnotaitems [--vezes=N] [--pg CONN] [--pg-only]
#include "benchutil.h"
#include "generator.h"

#include "data/database.h"
#include "data/error.h"
#include "data/table.h"
#include "documents/taxengine.h"
#include "documents/taxsource.h"
#include "invoices_out/pnota.h"
#include "ui/gridmodel.h"
#include "ui/messages.h"
#include "ui/pagedcombo.h"
#include "ui/session.h"
#include "ui/workwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace fat;
using namespace fatbench;

namespace {

// Sizes the planned lines and the item list alike. The timed cell sits in row 50, so this must
// stay above 50.
constexpr int Lines = 99;
// Used by both sides: picked in the window's customer box and bound in the bare customer query.
constexpr int Customer = 1;

// Codes are handed to filters and combo lookups as a Decimal inside the variant, not as a plain
// integer.
QVariant dec(qint64 v) { return QVariant::fromValue(Decimal(v)); }
// An empty text gives the null character, since at(0) needs at least one character.
QChar firstChar(const QString &s) { return s.isEmpty() ? QChar() : s.at(0); }

// Takes the place of the message boxes, which would otherwise wait for a click during an
// unattended run.
class Silent : public ui::Messages
{
public:
    void message(QWidget *, const QString &, const QString &, Icon) override {}
    Answer question(QWidget *, const QString &, const QString &, Buttons, Answer) override { return Answer::No; }
    void notice(QWidget *, const QString &, int) override {}
};

// The first row of a one-record table, changed by `change`.
void setRecord(data::Database &db, const QString &table, const std::function<void(data::Row &)> &change)
{
    data::Table t = db.table(table);
    std::optional<data::Row> r = t.first();
    // An empty table starts from a blank row and inserts it; otherwise the row found is updated.
    // Either way a refusal throws, so that the benchmark does not run on with other options than
    // it reports.
    data::Row row = r ? *r : t.blankRow();
    change(row);
    if (!(r ? t.update(row) : t.insert(row)))
        throw data::DataError(table + QStringLiteral(" recusado"));
}

// What the lines of the invoice are typed with.
struct Line
{
    // Kept as values rather than text, so that the same line can be typed into the window and
    // handed to the bare computation.
    QString item, unid;
    Decimal qtde, peso, punit, ipi, percdesc, substrib;
};

// Builds the 99 lines from the first generated materials, in a fixed pattern so that each run and
// each backend works on the same invoice. Throws when a material was not generated.
QList<Line> plannedLines(data::Database &db)
{
    QList<Line> out;
    data::Table material = db.table(QStringLiteral("geral.material"));
    for (int i = 0; i < Lines; ++i) {
        const std::optional<data::Row> m =
            material.first(data::Filter().equal(QStringLiteral("item"), RowMaker::materialCode(i)));
        if (!m)
            throw data::DataError(QStringLiteral("material %1 não gerado").arg(i));
        Line l;
        l.item = m->text(QStringLiteral("item"));
        l.unid = m->text(QStringLiteral("unid"));
        // The tax rate, unit and weight come from the material. The unit and the rate are not
        // typed into the window later, so for the two sides to agree the window has to take them
        // from the material as well.
        l.ipi = m->decimal(QStringLiteral("ipi"));
        l.peso = m->decimal(QStringLiteral("peso"));
        // Quantities cycle from 1 to 7 and prices climb by 0.37 from 12.50, reaching 48.76 on the
        // last line. Row 50, the one timed later, gets quantity 2 at 31.00.
        l.qtde = Decimal(i % 7 + 1);
        l.punit = Decimal::fromMantissa(1250 + 37 * i, 2);
        // Every third line has a discount of 5 and every fourth a substitution figure of 40, so
        // the list holds lines with both (row 12), with one, and with neither.
        l.percdesc = Decimal(i % 3 == 0 ? 5 : 0);
        l.substrib = Decimal(i % 4 == 0 ? 40 : 0);
        out.append(l);
    }
    return out;
}

// The bare side: the statements a recompute needs, prepared once, nothing kept between runs.
class BareRecompute
{
public:
    // Prepares the six statements and converts the lines once, outside the timed runs. The number
    // of markers is fixed here, so run must bind exactly that many values.
    BareRecompute(data::Database &db, const QList<Line> &lines) : db_(db), lines_(lines)
    {
        QString marks = QStringLiteral("?");
        for (int i = 1; i < lines.size(); ++i)
            marks += QStringLiteral(",?");
        prepare(nature_, QStringLiteral("SELECT codtrib FROM geral.natopera WHERE nato = ?"));
        // Should a code occur more than once, the row with the lowest id is taken.
        prepare(customer_, QStringLiteral("SELECT esta FROM geral.clientes WHERE clie = ? ORDER BY clie, id LIMIT 1"));
        prepare(state_, QStringLiteral("SELECT sigla, icms FROM geral.estados WHERE sigla = ?"));
        prepare(material_, QStringLiteral("SELECT item, trib, icms FROM geral.material WHERE item IN (%1)").arg(marks));
        prepare(taxRows_, QStringLiteral("SELECT trib, tipi, ticms, redicms, icms_ipi, destaca FROM geral.tributac "
                                         "WHERE trib IN (%1,?)").arg(marks)); // the materials' and the nature's
        prepare(units_, QStringLiteral("SELECT unid, multip FROM geral.unidade WHERE unid IN (%1)").arg(marks));
        for (const Line &l : lines) {
            documents::CompnotaFields f;
            f.item = l.item;
            f.unid = l.unid;
            f.qtde = l.qtde;
            f.peso = l.peso;
            f.punit = l.punit;
            f.ipi = l.ipi;
            f.percdesc = l.percdesc;
            f.substrib = l.substrib;
            fields_.append(f);
        }
    }

    // Reads the rows in the order they depend on each other: the nature gives a tax code, the
    // customer gives the state, and the materials give the other tax codes. A row that is not
    // found is left out of the lookups and the computation goes on.
    documents::TaxResult run(const documents::NotaFields &nota, const documents::ParametrFields &par)
    {
        documents::TaxLookups l;
        bind(nature_, {db_.decimalToSql(Decimal(nota.nato), 0)});
        // Stays empty when the nature is not found; it is also used as filler for the tax row
        // markers below.
        QString codtrib;
        if (nature_.next()) {
            codtrib = nature_.value(0).toString();
            l.natopera = documents::NatoperaRow{nota.nato, codtrib};
        }
        bind(customer_, {db_.decimalToSql(Decimal(Customer), 0)});
        if (customer_.next()) {
            l.cliente = documents::ClienteRow{customer_.value(0).toString()};
            // Needs the state code just read, so it runs only for a customer that was found.
            bind(state_, {l.cliente->esta});
            if (state_.next())
                l.addEstado({state_.value(0).toString(), db_.decimalFromSql(state_.value(1), 2)});
        }
        QVariantList items, tribs, units;
        for (const Line &x : lines_) {
            items.append(x.item);
            // Units repeat among the lines; an IN list with repeated values still returns each
            // matching row once.
            units.append(x.unid);
        }
        bind(material_, items);
        while (material_.next()) {
            const documents::MaterialRow m{material_.value(0).toString(), material_.value(1).toString(),
                                           db_.decimalFromSql(material_.value(2), 2)};
            l.addMaterial(m);
            tribs.append(m.trib);
        }
        // The statement has 100 markers, but a material that is not found yields no code. If 97
        // come back, two copies of the nature's code fill the places up to 99; otherwise those
        // markers would keep the values of the run before.
        while (tribs.size() < lines_.size())
            tribs.append(codtrib);
        // The hundredth marker, for the tax row of the nature itself.
        tribs.append(codtrib);
        bind(taxRows_, tribs);
        while (taxRows_.next()) {
            documents::TributacRow t;
            t.trib = taxRows_.value(0).toString();
            t.tipi = firstChar(taxRows_.value(1).toString());
            t.ticms = firstChar(taxRows_.value(2).toString());
            t.redicms = db_.decimalFromSql(taxRows_.value(3), 2);
            t.icms_ipi = taxRows_.value(4).toBool();
            t.destaca = taxRows_.value(5).toBool();
            l.addTributac(t);
        }
        bind(units_, units);
        while (units_.next())
            l.addUnidade({units_.value(0).toString(), int(db_.decimalFromSql(units_.value(1), 0).toInteger())});
        // Built anew in each run, so its construction counts towards the bare time.
        const documents::TaxEngine engine(par, documents::TaxOptions::outgoing());
        return engine.compute(nota, fields_, l, Decimal());
    }

private:
    void prepare(QSqlQuery &q, const QString &sql)
    {
        q = QSqlQuery(db_.connection());
        if (!q.prepare(sql))
            throw data::DataError(q.lastError().text());
    }
    // Binds by position from 0 and also executes, so the caller goes straight on to next().
    // Executing again discards the rows of the run before.
    void bind(QSqlQuery &q, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            throw data::DataError(q.lastError().text());
    }

    // Held by reference: the database must outlive this object, whose queries use its connection.
    data::Database &db_;
    QList<Line> lines_;
    QList<documents::CompnotaFields> fields_;
    QSqlQuery nature_, customer_, state_, material_, taxRows_, units_;
};

// One complete measurement on one backend; main passes an empty text for the run without
// PostgreSQL. The scratch installation is declared before the database, so it is destroyed after
// it.
void runOn(const QString &pgAdmin, int times)
{
    ScratchInstallation scratch(pgAdmin);
    data::Database db(scratch.installation());
    data::Database::setCurrent(&db);
    // A small installation is enough, but it must hold at least 99 materials and customer 1.
    Sizes sizes;
    sizes.companies = 1;
    sizes.customers = 200;
    sizes.suppliers = 20;
    sizes.materials = 500;
    sizes.suppliersPerMaterial = 1;
    sizes.agents = 5;
    RowMaker maker;
    generateInstallation(db, sizes, maker);
    // Both records are written before the session gets the database and before the window is made,
    // so the options are in place when either reads them.
    setRecord(db, QStringLiteral("fatura.partnota"), [](data::Row &r) { r.setDecimal(QStringLiteral("nproduto"), Decimal(Lines)); });
    setRecord(db, QStringLiteral("fatura.parametr"), [](data::Row &r) {
        r.set(QStringLiteral("calc_icms"), QStringLiteral("E"));
        r.set(QStringLiteral("codtrib"), QStringLiteral("M"));
        r.set(QStringLiteral("desconto"), QStringLiteral("M"));
        r.set(QStringLiteral("mododesc"), QStringLiteral("P"));
        for (const char *flag : {"multipeso", "somafret", "freteicms", "substrib"})
            r.set(QString::fromLatin1(flag), true);
    });
    const QList<Line> lines = plannedLines(db);
    const std::optional<data::Row> customer =
        db.table(QStringLiteral("geral.clientes")).first(data::Filter().equal(QStringLiteral("clie"), dec(Customer)));
    // The nature comes from the customer's own record. A code the box does not hold makes pick
    // throw below.
    const int nato = customer ? int(customer->decimal(QStringLiteral("nato")).toInteger()) : 0;

    Silent silent;
    ui::Messages::install(&silent);
    ui::Session &session = ui::Session::instance();
    session.setDatabase(&db);
    session.selectCompany(QStringLiteral("  1"));

    auto *w = new invoices_out::Pnota;
    w->show();
    QApplication::processEvents();
    w->button(QStringLiteral("IncluirSalvar"))->click();
    QApplication::processEvents();

    // The nature and the customer picked, the freight typed, each box left as a user leaves it.
    const auto pick = [&](const char *name, qint64 code) {
        ui::PagedCombo *c = w->combo(QString::fromLatin1(name));
        c->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Looked up before any key is sent, since a code absent from the box would leave the loop
        // below without a target to reach.
        const int target = c->indexOf(dec(code));
        if (target < 0)
            throw data::DataError(QStringLiteral("%1 sem o código %2").arg(QString::fromLatin1(name)).arg(code));
        // Steps down with real key presses, so that the box reacts as it does to a user; a box
        // already on the target gets none. The Tab that follows makes it lose the focus.
        while (c->currentIndex() < target)
            QTest::keyClick(c, Qt::Key_Down);
        QTest::keyClick(c, Qt::Key_Tab);
    };
    pick("Tnatura", nato);
    pick("Tcliente", Customer);
    // the recipient pays the freight, so that it enters the totals
    for (QRadioButton *b : w->findChildren<QRadioButton *>())
        if (b->text() == QStringLiteral("Destinatário"))
            b->click();
    QLineEdit *frete = w->box(QStringLiteral("Tfrete"));
    frete->setFocus(Qt::TabFocusReason);
    // Typed with a decimal comma; the bare side gets the same amount as Decimal(150).
    frete->setText(QStringLiteral("150,00"));
    QTest::keyClick(frete, Qt::Key_Tab);

    ui::WorkListModel *m = w->workList();
    const QStringList fields = w->shape().fields();
    // Finds the column by field name in the window's own list of fields. A field without a column
    // is skipped, so the list need not show all of them.
    const auto cell = [&](int row, const char *field, const QString &text) {
        const int column = int(fields.indexOf(QString::fromLatin1(field)));
        if (column >= 0)
            m->setData(m->index(row, column), text);
    };
    // Turns the point into the comma a user types: 12.87 becomes "12,87".
    const auto typed = [](const Decimal &d) { return d.toString().replace(u'.', u','); };
    for (int r = 0; r < lines.size() && r < m->rowCount(); ++r) {
        const Line &l = lines[r];
        // The item goes in before the figures, so that the typed ones have the last word over
        // whatever choosing an item may fill in.
        cell(r, "item", l.item);
        cell(r, "qtde", typed(l.qtde));
        cell(r, "peso", typed(l.peso));
        cell(r, "punit", typed(l.punit));
        cell(r, "percdesc", typed(l.percdesc));
        cell(r, "substrib", typed(l.substrib));
    }
    QApplication::processEvents();
    const QString backend = scratch.backendName();
    // Printed so that a reader can tell the refresh has real figures to work on: zero totals would
    // mean that an empty invoice is being timed.
    std::printf("%s: %d linhas, natureza %d, total da nota %s, ICMS %s, IPI %s, ICMS subst. %s\n", qPrintable(backend),
                m->rowCount(), nato, qPrintable(w->box(QStringLiteral("Ttotnota"))->text()),
                qPrintable(w->box(QStringLiteral("Ttoticms"))->text()), qPrintable(w->box(QStringLiteral("Ttotipi"))->text()),
                qPrintable(w->box(QStringLiteral("Ticmssub"))->text()));

    const int qtde = int(fields.indexOf(QStringLiteral("qtde")));
    const std::vector<double> project = timeRuns(times, [&](int i) {
        // Quantities cycle from 2 to 10 so that consecutive runs type different values: run 8
        // types 10 and run 9 types 2 again.
        m->setData(m->index(50, qtde), QString::number(i % 9 + 2));
        // Lets work queued by the edit finish inside the measurement.
        QApplication::processEvents();
    });

    // Belongs to the last quantity typed, not to the planned one: with 50 runs the last index is
    // 49, which types 6.
    const QString lastTotal = w->box(QStringLiteral("Ttotnota"))->text();
    std::printf("%s: total da nota após a última célula %s\n", qPrintable(backend), qPrintable(lastTotal));

    // Must describe the same invoice as the one in the window, with the same nature, freight and
    // payer, or the comparison printed below means nothing.
    documents::NotaFields nota;
    nota.nato = nato;
    nota.frete = Decimal(150);
    nota.rfret = 2;
    const documents::ParametrFields par = documents::parametrFields(session.parametr());
    BareRecompute bare(db, lines);
    // One run ahead of the timing, whose result is kept for the comparison with the window.
    const documents::TaxResult check = bare.run(nota, par);
    const std::vector<double> bareMs = timeRuns(times, [&] { bare.run(nota, par); });
    // Both sides over the same lines: the window's figures against the bare computation's.
    m->setData(m->index(50, qtde), typed(lines[50].qtde));
    QApplication::processEvents();
    // The two pairs of figures are printed for the reader to compare; the program itself does not
    // check them.
    std::printf("%s: janela ICMS %s, total %s | lado nu ICMS %s, total %s\n", qPrintable(backend),
                qPrintable(w->box(QStringLiteral("Ttoticms"))->text()), qPrintable(w->box(QStringLiteral("Ttotnota"))->text()),
                qPrintable(check.nota.toticms.toString(2)), qPrintable(check.nota.totnota.toString(2)));
    printSpread(qPrintable(backend + QStringLiteral(" célula digitada")), project);
    printMsVersus(backend + QStringLiteral(" célula digitada, 99 linhas"), project[project.size() / 2],
                  bareMs[bareMs.size() / 2]);

    // The window goes while its database is still attached. Then the shared pointers are cleared,
    // since silent and db end with this function and a second call for PostgreSQL installs its
    // own.
    delete w;
    ui::WorkWindows::instance().reset();
    ui::Messages::install(nullptr);
    session.setDatabase(nullptr);
    data::Database::setCurrent(nullptr);
}

} // namespace

// Returns 2 for an argument it does not know or a --pg without a value, 1 when a data error stops
// a run, and 0 otherwise.
int main(int argc, char **argv)
{
    // Set before QApplication is constructed, because the platform is chosen there; a value from
    // the environment wins.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int times = 50;
    QString pg;
    bool pgOnly = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.startsWith(QStringLiteral("--vezes=")))
            times = std::max(1, a.section(u'=', 1).toInt());
        else if (a == u"--pg" && i + 1 < args.size())
            pg = args[++i];
        else if (a == u"--pg-only")
            pgOnly = true;
        else {
            std::fprintf(stderr, "uso: bench-pnotaitems [--vezes=N] [--pg CONN] [--pg-only]\n");
            return 2;
        }
    }
    try {
        if (!pgOnly)
            runOn(QString(), times);
        if (!pg.isEmpty())
            runOn(pg, times);
    } catch (const data::DataError &e) {
        std::fprintf(stderr, "bench-pnotaitems: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
