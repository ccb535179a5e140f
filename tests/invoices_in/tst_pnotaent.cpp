// The incoming invoice window as the user reaches it: inclusion with its defaults and number,
// the number checks, the supplier and the totals, save, undo and delete with their refusals,
// locks held by another station, the line edit, the hand-offs after the first save.
#include "pnotaent_fixture.h"

#include "data/database.h"
#include "data/installation.h"
#include "data/schema.h"
#include "documents/taxsource.h"
#include "integration/accountsdialogs.h"
#include "integration/accountshandoff.h"
#include "integration/stockdialog.h"
#include "invoices_in/notaentrada.h"
#include "invoices_out/pnota.h"
#include "ui/gridmodel.h"
#include "ui/session.h"

#include <QApplication>
#include <QProcess>
#include <QSet>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <functional>

using namespace fat;
using fat::invoices_in::Pnotaent;
using pnotaentt::click;
using pnotaentt::dec;
using pnotaentt::decimal;
using pnotaentt::money;
using Answer = fat::ui::Messages::Answer;

namespace {

const char *const IncluderVariable = "FAT_INCOMING_INCLUDER";

// Runs `act` on the dialog of `name` once it has been opened modally.
void whenOpen(const QString &name, std::function<void(QDialog *)> act)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && d->objectName() == name) {
                timer->stop();
                timer->deleteLater();
                act(d);
                return;
            }
    });
    timer->start(10);
}

// Types a line into row `row` of the work list: material, quantity, price.
void typeLine(Pnotaent *w, int row, const QString &item, const char *qtde, const char *punit)
{
    ui::WorkListModel *work = w->workList();
    const int qcol = 3, pcol = 5;
    QVERIFY(work->setData(work->index(row, 0), item));
    QVERIFY(work->setData(work->index(row, qcol), QString::fromLatin1(qtde)));
    QVERIFY(work->setData(work->index(row, pcol), QString::fromLatin1(punit)));
}

documents::Nota &typed(Pnotaent *w) { return const_cast<documents::Invoice *>(w->shown())->nota; }

} // namespace

class TestPnotaent : public QObject
{
    Q_OBJECT
private slots:
    // An empty list leaves only Include and close; Include writes the defaults; Undo leaves
    // no row behind and the number box read-only again.
    void includeWithDefaults()
    {
        pnotaentt::Env env;
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        QVERIFY(w);
        QVERIFY(w->button("IncluirSalvar")->isEnabled());
        QVERIFY(!w->button("AlterarDesistir")->isEnabled());
        QVERIFY(!w->button("Excluir")->isEnabled());
        QVERIFY(!w->button("Anterior")->isEnabled());
        QVERIFY(w->button("Final")->isEnabled());
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->incluindo());
        const documents::Nota &n = w->shown()->nota;
        QCOMPARE(n.empr, QStringLiteral("  1"));
        QCOMPARE(n.entsaida, QStringLiteral("E"));
        QCOMPARE(n.origem, QStringLiteral("pnotaent"));
        QCOMPARE(n.emissao, QDate::currentDate());
        QCOMPARE(n.dsaida, QDate::currentDate());
        QCOMPARE(n.rfret, 1);
        QCOMPARE(n.hsaida.size(), 8);
        QVERIFY(!n.cancela);
        QVERIFY(!w->box("Tnota")->isReadOnly());
        QCOMPARE(w->findChild<QStackedWidget *>()->currentWidget(), static_cast<QWidget *>(w->grid2()));
        QCOMPARE(w->workList()->size(), documents::ItemList::DefaultRows);
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        QVERIFY(w->box("Tnota")->isReadOnly());
        QCOMPARE(env.count("fatura.nota"), 0);
        QCOMPARE(env.count("fatura.compnota"), 0);
    }

    void automaticNumber_data()
    {
        QTest::addColumn<bool>("numeseq");
        QTest::newRow("alone") << false;
        QTest::newRow("sequence shared") << true;
    }

    // The inclusion shows ten "*" and holds a number of its own; the first save takes the
    // counter's number into the header and its lines; the outgoing counter follows only with
    // numeseq; an undone inclusion takes no number.
    void automaticNumber()
    {
        QFETCH(bool, numeseq);
        pnotaentt::Env env;
        env.addTaxRows();
        env.setParam("autonota", true);
        env.setParam("numeroent", dec(57));
        env.setParam("numerosai", dec(10));
        env.setParam("numeseq", numeseq);
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "IncluirSalvar");
        QCOMPARE(w->box("Tnota")->text(), QString(10, u'*'));
        QVERIFY(w->box("Tnota")->isReadOnly());
        const QString placeholder = w->shown()->nota.nota;
        QVERIFY(documents::isPlaceholder(placeholder));
        typeLine(w.get(), 0, "A1", "2", "3");
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(w->shown()->nota.nota, QStringLiteral("        57"));
        QCOMPARE(w->box("Tnota")->text(), QStringLiteral("        57"));
        const QList<data::Row> lines = env->rows("fatura.compnota");
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().text("nota"), QStringLiteral("        57"));
        QCOMPARE(lines.first().text("entsaida"), QStringLiteral("E"));
        QCOMPARE(env.counter("numeroent"), 58);
        QCOMPARE(env.counter("numerosai"), numeseq ? 11 : 10);
        // A header edit takes no number.
        QTest::mouseClick(w->box("Tmarca"), Qt::LeftButton);
        QVERIFY(w->alterando());
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env.counter("numeroent"), 58);
        click(w.get(), "IncluirSalvar");
        click(w.get(), "AlterarDesistir");
        QCOMPARE(env.counter("numeroent"), 58);
        QCOMPARE(env.count("fatura.nota"), 1);
    }

    // Automatic numbering switched off by another station during an inclusion: the inclusion
    // still takes a number, never keeps its provisional one.
    void numberingSwitchedOffMeanwhile()
    {
        pnotaentt::Env env;
        env.setParam("autonota", true);
        env.setParam("numeroent", dec(8));
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "IncluirSalvar");
        env.setParam("autonota", false);
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(env->rows("fatura.nota").first().text("nota"), QStringLiteral("         8"));
        QCOMPARE(env.counter("numeroent"), 9);
    }

    // Without automatic numbering a typed number is stored as typed, whatever it looks like.
    void typedNumberKept()
    {
        pnotaentt::Env env;
        env.setParam("numeroent", dec(8));
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "IncluirSalvar");
        pnotaentt::typeInto(w->box("Tnota"), "NF12");
        QCOMPARE(w->box("Tnota")->text(), QStringLiteral("NF12"));
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env->rows("fatura.nota").first().text("nota"), QStringLiteral("      NF12"));
        QCOMPARE(env.counter("numeroent"), 8);
    }

    // A number already held by an incoming invoice of the company is skipped; an outgoing
    // invoice of the company with the counter's number does not stop it.
    void takenNumberSkipped()
    {
        pnotaentt::Env env;
        env.setParam("autonota", true);
        env.setParam("numeroent", dec(5));
        pnotaentt::InvoiceSpec printed;
        printed.nota = "5";
        printed.impressa = true;
        env.addInvoice(printed);
        pnotaentt::InvoiceSpec out;
        out.nota = "6";
        out.entsaida = "S";
        out.origem = "pnota";
        env.addInvoice(out);
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "IncluirSalvar");
        click(w.get(), "IncluirSalvar");
        QCOMPARE(w->shown()->nota.nota, QStringLiteral("         6"));
        QCOMPARE(env.counter("numeroent"), 7);
    }

    void numberChecks_data()
    {
        QTest::addColumn<QString>("empr");
        QTest::addColumn<QString>("entsaida");
        QTest::addColumn<bool>("impressa");
        QTest::addColumn<bool>("cancela");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString taken = QStringLiteral("Nota fiscal 12 já cadastrada.");
        QTest::newRow("blank") << "  1" << "E" << false << false << "" << "Nota Fiscal nº - não informada.";
        QTest::newRow("incoming listed") << "  1" << "E" << false << false << "12" << taken;
        QTest::newRow("incoming printed") << "  1" << "E" << true << false << "12" << taken;
        QTest::newRow("incoming cancelled") << "  1" << "E" << true << true << "12" << taken;
        QTest::newRow("outgoing of the company") << "  1" << "S" << false << false << "12" << "";
        QTest::newRow("incoming of another company") << "  2" << "E" << false << false << "12" << "";
    }

    // Without automatic numbering only the typed number is checked, against the company's
    // incoming invoices; a new invoice without lines or supplier is saved like any other.
    void numberChecks()
    {
        QFETCH(QString, empr);
        QFETCH(QString, entsaida);
        QFETCH(bool, impressa);
        QFETCH(bool, cancela);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        pnotaentt::Env env;
        pnotaentt::InvoiceSpec other;
        other.empr = empr;
        other.nota = "12";
        other.entsaida = entsaida;
        other.origem = entsaida == u"S" ? "pnota" : "pnotaent";
        other.impressa = impressa;
        other.cancela = cancela;
        env.addInvoice(other);
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "IncluirSalvar");
        pnotaentt::typeInto(w->box("Tnota"), typed);
        env->messages().clear();
        click(w.get(), "IncluirSalvar");
        if (message.isEmpty()) {
            QVERIFY(w->browsing());
            QCOMPARE(env->messages().shown.size(), 0);
            QCOMPARE(w->shown()->nota.nota, QStringLiteral("        12"));
            QCOMPARE(env.count("fatura.nota"), 2);
        } else {
            QVERIFY(w->incluindo());
            QCOMPARE(env->messages().lastText(), message);
            QCOMPARE(env->messages().shown.last().title, QStringLiteral("Atenção ..."));
            QCOMPARE(env.count("fatura.nota"), 1);
        }
    }

    // The supplier sets the state's rate; the lines, nature and freight give the totals a
    // fresh run of the engine gives; the save leaves the header rate of the last line, counts
    // the supplier's purchase, and a header edit recomputes from the stored lines.
    void supplierLinesAndTotals()
    {
        pnotaentt::Env env;
        env.addTaxRows();
        env.setParam("calc_icms", "E");
        env.setParam("codtrib", "N");
        env.setParam("somafret", true);
        env.setParam("freteicms", true);
        env.addSupplier(7, "Fornecedor Sete", "RJ", "10");
        env.addSupplier(8, "Fornecedor Oito", "SP", "1000");
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "IncluirSalvar");
        pnotaentt::typeInto(w->box("Tnota"), "300");
        auto *fornece = w->combo("Tfornece");
        fornece->setFocus();
        fornece->setCurrentIndex(fornece->indexOf(dec(7)));
        emit fornece->codePicked(dec(7));
        QTest::keyClick(fornece, Qt::Key_Tab);
        QCOMPARE(w->shown()->nota.forn, 7);
        QCOMPARE(w->perc_icms(), decimal("19"));
        QCOMPARE(w->shown()->nota.icms, decimal("19"));
        QCOMPARE(fornece->currentText(), QStringLiteral("Fornecedor Sete (7) (12 345 678/0001 95)"));
        auto *natura = w->combo("Tnatura");
        emit natura->codePicked(dec(5));
        typeLine(w.get(), 0, "A1", "10", "2,50");
        // The material's name, unit and IPI came with its code.
        QCOMPARE(w->workList()->row(0).text("nomeitem"), QStringLiteral("Parafuso"));
        QCOMPARE(w->workList()->row(0).text("unid"), QStringLiteral("UN"));
        QCOMPARE(w->workList()->row(0).decimal("ptotal"), decimal("25"));
        pnotaentt::typeInto(w->box("Tfrete"), "50,00");
        QTest::keyClick(w->box("Tfrete"), Qt::Key_Tab);
        const documents::Nota &n = w->shown()->nota;
        QCOMPARE(n.totprod, decimal("25"));
        QCOMPARE(n.totipi, decimal("2.5"));
        QCOMPARE(n.totnota, decimal("77.5"));
        QCOMPARE(n.baseicms, decimal("75"));
        QCOMPARE(n.toticms, decimal("14.25"));
        QCOMPARE(w->box("Ttotnota")->text(), QStringLiteral("77,50"));

        // The same figures as the engine gives for the same invoice.
        {
            QList<documents::CompnotaFields> lines = documents::taxLines(w->items().filled());
            const documents::TaxLookups lookups =
                documents::loadTaxLookups(env.db(), n.nato, n.forn, lines, "geral.forneced", "forn");
            const documents::TaxEngine engine(documents::parametrFields(ui::Session::instance().parametr()),
                                              documents::TaxOptions::incoming(false));
            const documents::TaxResult r = engine.compute(n, lines, lookups, decimal("0"));
            QCOMPARE(r.nota.totnota, n.totnota);
            QCOMPARE(r.nota.toticms, n.toticms);
            QCOMPARE(r.nota.baseipi, n.baseipi);
        }
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        const data::Row stored = env->rows("fatura.nota").first();
        QCOMPARE(stored.decimal("totnota"), decimal("77.5"));
        QCOMPARE(stored.decimal("icms"), decimal("19"));
        QCOMPARE(env->rows("fatura.compnota").first().decimal("icms"), decimal("19"));
        QCOMPARE(env->rows("fatura.compnota").first().decimal("ptotal"), decimal("25"));
        QCOMPARE(env.supplierRow(7).decimal("vuco"), decimal("77.5"));
        QCOMPARE(env.supplierRow(7).decimal("vmco"), decimal("77.5"));
        QCOMPARE(env.supplierRow(7).date("duco"), QDate::currentDate());

        // A header edit: another supplier of another state recomputes from the stored lines.
        QTest::mouseClick(w->box("Tmarca"), Qt::LeftButton);
        QVERIFY(w->alterando());
        fornece->setFocus();
        fornece->setCurrentIndex(fornece->indexOf(dec(8)));
        emit fornece->codePicked(dec(8));
        QTest::keyClick(fornece, Qt::Key_Tab);
        QCOMPARE(w->shown()->nota.toticms, decimal("9")); // (25 + 50) × 12 %
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env->rows("fatura.nota").first().decimal("toticms"), decimal("9"));
        // Its largest purchase is larger: only the last purchase follows.
        QCOMPARE(env.supplierRow(8).decimal("vuco"), decimal("77.5"));
        QCOMPARE(env.supplierRow(8).decimal("vmco"), decimal("1000"));
    }

    // The item cells: an unknown material, and a zero quantity or price while including.
    void itemChecks_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown material") << 0 << "ZZ" << "Código de material não encontrado.";
        QTest::newRow("zero quantity") << 3 << "0" << "A quantidade não foi informada.";
        QTest::newRow("zero price") << 5 << "0" << "O preço unitário não foi informado.";
        QTest::newRow("negative quantity") << 3 << "-1" << "Qtde - valor negativo não é aceito.";
        QTest::newRow("a fourth decimal of quantity") << 3 << "1,0005" << "Qtde - no máximo 3 casas decimais.";
    }

    void itemChecks()
    {
        QFETCH(int, column);
        QFETCH(QString, value);
        QFETCH(QString, message);
        pnotaentt::Env env;
        env.addTaxRows();
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "IncluirSalvar");
        ui::WorkListModel *work = w->workList();
        if (column != 0)
            QVERIFY(work->setData(work->index(0, 0), QStringLiteral("a1")));
        QCOMPARE(work->row(0).text("item"), column != 0 ? QStringLiteral("A1") : QString());
        env->messages().clear();
        QVERIFY(!work->setData(work->index(0, column), value));
        QTRY_COMPARE(env->messages().lastText(), message); // a cell's own refusal is told once its editor closed
    }

    // A figure its field cannot hold is said at once, and the save refused with nothing stored.
    void figureTooLargeRefusesTheSave()
    {
        pnotaentt::Env env;
        env.addTaxRows();
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "IncluirSalvar");
        pnotaentt::typeInto(w->box("Tnota"), "300");
        env->messages().clear();
        typeLine(w.get(), 0, "A1", "1.000.000", "100.000,00");
        const QString why = QStringLiteral("Total de produtos - valor não cabe no campo (máximo 99.999.999.999,99).");
        QCOMPARE(env->messages().lastText(), why);
        env->messages().clear();
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env->messages().texts(), QStringList{why});
        QVERIFY(w->incluindo());
        QVERIFY(env->rows("fatura.nota").isEmpty());
    }

    // A refusal inside the save's transaction writes nothing (header, lines, number,
    // supplier); a refusal inside the delete leaves the invoice whole.
    void refusalsWriteNothing_data() { concurrentInclusions_data(); }

    void refusalsWriteNothing()
    {
        QFETCH(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        pnotaentt::Env env(backend);
        env.addTaxRows();
        env.addSupplier(7, "Fornecedor Sete");
        env.setParam("autonota", true);
        env.setParam("numeroent", dec(20));
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        w->store().addSaveStep([](data::Database &, const documents::Invoice &, const std::optional<documents::Nota> &) {
            return data::WriteResult::refused(data::WriteResult::Kind::Other, QStringLiteral("recusado"));
        });
        click(w.get(), "IncluirSalvar");
        typed(w.get()).forn = 7;
        typeLine(w.get(), 0, "A1", "1", "4");
        env->messages().clear();
        click(w.get(), "IncluirSalvar");
        QCOMPARE(env->messages().lastText(), QStringLiteral("Este registro não pode ser gravado.\nrecusado"));
        QVERIFY(w->incluindo());
        QCOMPARE(env.count("fatura.nota"), 0);
        QCOMPARE(env.count("fatura.compnota"), 0);
        QCOMPARE(env.counter("numeroent"), 20);
        QVERIFY(env.supplierRow(7).date("duco").isNull());
        click(w.get(), "AlterarDesistir");

        pnotaentt::InvoiceSpec s;
        s.nota = "40";
        s.lines = 2;
        env.addInvoice(s);
        std::unique_ptr<Pnotaent> w2(pnotaentt::openPnotaent());
        w2->store().addDeleteStep([](data::Database &, const documents::Invoice &) {
            return data::WriteResult::refused(data::WriteResult::Kind::DeleteRefused, QStringLiteral("recusado"));
        });
        env->messages().answers = {Answer::Yes};
        env->messages().clear();
        click(w2.get(), "Excluir");
        QCOMPARE(env->messages().shown.first().text,
                 QStringLiteral("Confirma exclusão - Nota fiscal: 40 e todos os seus itens"));
        QCOMPARE(env.count("fatura.nota"), 1);
        QCOMPARE(env.count("fatura.compnota"), 2);
        QVERIFY(w2->browsing());
    }

    // Delete asks first: No keeps it; Yes removes the invoice and its lines, asks the
    // hand-off to reverse the stock entry and remove the payables, and moves on.
    void deleteInvoice()
    {
        pnotaentt::Env env;
        pnotaentt::InvoiceSpec s;
        s.nota = "10";
        s.lines = 2;
        s.nsaida = 31;
        env.addInvoice(s);
        s.nota = "20";
        s.nsaida = 0;
        env.addInvoice(s);
        pnotaentt::RecordingHandoff h(env.db());
        pnotaentt::Installed installed(&h);
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        env->messages().answers = {Answer::No};
        click(w.get(), "Excluir");
        QCOMPARE(env.count("fatura.nota"), 2);
        QCOMPARE(env->messages().shown.last().defaultAnswer, Answer::No);
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Excluir");
        QCOMPARE(env.count("fatura.nota"), 1);
        QCOMPARE(env.count("fatura.compnota"), 2);
        QCOMPARE(h.calls, (QStringList{"reverse E 1 31", "titles E 1 10"}));
        QCOMPARE(w->shown()->nota.nota.trimmed(), QStringLiteral("20"));
        env->messages().answers = {Answer::Yes};
        click(w.get(), "Excluir");
        QVERIFY(!w->hasCurrent());
        QVERIFY(!w->button("AlterarDesistir")->isEnabled());
        QVERIFY(w->button("IncluirSalvar")->isEnabled());
    }

    // Another station holding the invoice refuses the edit, a click into a box and the delete.
    void lockHeldByAnotherStation()
    {
        pnotaentt::Env env;
        const qint64 id = env.addInvoice("10");
        env->setRedemono("R");
        fattest::HelperProcess other = env->holdRowLock("fatura.nota", id);
        QVERIFY(other);
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        env->messages().clear();
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE(env->messages().lastText(), QStringLiteral("Registro sendo utilizado por outra estação"));
        QCOMPARE(env->messages().shown.last().seconds, 10);
        QTest::mouseClick(w->box("Tmarca"), Qt::LeftButton);
        QVERIFY(w->browsing());
        env->messages().clear();
        click(w.get(), "Excluir");
        QCOMPARE(env->messages().shown.size(), 1); // no question
        QCOMPARE(env.count("fatura.nota"), 1);
        click(w.get(), "Altera_Item");
        QVERIFY(!w->alteramat());
        other.reset();
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->alterando());
        QVERIFY(!env->holdRowLock("fatura.nota", id));
        click(w.get(), "AlterarDesistir");
        QVERIFY(env->holdRowLock("fatura.nota", id));
    }

    // The line edit rewrites the lines with the header's totals; its undo puts the totals
    // back from the stored lines; a line delete recomputes from the lines left. None takes a
    // number or hands anything off.
    void lineEditAndDelete()
    {
        pnotaentt::Env env;
        env.addTaxRows();
        env.setParam("calc_icms", "M");
        env.setParam("codtrib", "M");
        env.setParam("autonota", true);
        env.setParam("numeroent", dec(3));
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        pnotaentt::RecordingHandoff h(env.db());
        pnotaentt::Installed installed(&h);
        click(w.get(), "IncluirSalvar");
        emit w->combo("Tnatura")->codePicked(dec(5));
        typeLine(w.get(), 0, "A1", "10", "2,50");
        click(w.get(), "IncluirSalvar");
        QCOMPARE(h.calls.size(), 2);
        h.calls.clear();
        QCOMPARE(env->rows("fatura.nota").first().decimal("totnota"), decimal("27.5"));

        click(w.get(), "Altera_Item");
        QVERIFY(w->alteramat());
        QVERIFY(!w->button("IncluirSalvar")->isEnabled());
        QVERIFY(!w->button("Final")->isEnabled());
        typeLine(w.get(), 1, "A1", "4", "10");
        QCOMPARE(w->shown()->nota.totnota, decimal("71.5"));
        click(w.get(), "Altera_Item");
        QVERIFY(!w->alteramat());
        QCOMPARE(env.count("fatura.compnota"), 2);
        QCOMPARE(env->rows("fatura.nota").first().decimal("totnota"), decimal("71.5"));
        QCOMPARE(env->rows("fatura.nota").first().decimal("icms"), decimal("18"));

        // Undo of a line edit: nothing of the list reaches the lines.
        click(w.get(), "Altera_Item");
        typeLine(w.get(), 2, "A1", "100", "1");
        click(w.get(), "Deleta_item");
        QVERIFY(!w->alteramat());
        QCOMPARE(env.count("fatura.compnota"), 2);
        QCOMPARE(env->rows("fatura.nota").first().decimal("totnota"), decimal("71.5"));

        // The line delete: "10 at 2.50" goes, the totals are those of the line left.
        w->grid1()->selectRow(0);
        env->messages().answers = {Answer::Yes};
        env->messages().clear();
        click(w.get(), "Deleta_item");
        QCOMPARE(env->messages().shown.first().text, QStringLiteral("Confirma exclusão - Material: A1 - Parafuso"));
        QCOMPARE(env.count("fatura.compnota"), 1);
        const data::Row n = env->rows("fatura.nota").first();
        QCOMPARE(n.decimal("totprod"), decimal("40"));
        QCOMPARE(n.decimal("totnota"), decimal("44"));
        QCOMPARE(n.decimal("totipi"), decimal("4"));
        QCOMPARE(n.decimal("toticms"), decimal("7.2"));
        QCOMPARE(env.counter("numeroent"), 4);
        QVERIFY(h.calls.isEmpty());
    }

    // The first save hands the invoice to stock, then to payables, after its commit, with the
    // supplier's name; the stock document's number is kept. An edit hands nothing off.
    void handOffsAfterTheFirstSave()
    {
        pnotaentt::Env env;
        env.addTaxRows();
        env.addSupplier(7, "Fornecedor Sete");
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        pnotaentt::RecordingHandoff h(env.db());
        h.posted = 44;
        pnotaentt::Installed installed(&h);
        click(w.get(), "IncluirSalvar");
        pnotaentt::typeInto(w->box("Tnota"), "61");
        typed(w.get()).forn = 7;
        typeLine(w.get(), 0, "A1", "1", "4");
        click(w.get(), "IncluirSalvar");
        QCOMPARE(h.calls, (QStringList{"stock pnotaent 61 Fornecedor Sete 7 lines=1 committed=1",
                                       "accounts pnotaent nota"}));
        QCOMPARE(env->rows("fatura.nota").first().decimal("nsaida"), Decimal(44));
        h.calls.clear();
        QTest::mouseClick(w->box("Tmarca"), Qt::LeftButton);
        click(w.get(), "IncluirSalvar");
        QVERIFY(h.calls.isEmpty());
    }

    // Through the installed integration: the stock entry dialog posts the entry, and the
    // payables dialog, with the accounts database absent, stages the payable in intpagar.
    void realHandOffsStageThePayables()
    {
        pnotaentt::Env env;
        env.addTaxRows();
        env.addSupplier(7, "Fornecedor Sete");
        data::Schema(env.db()).dropTable("contasbd.credito");
        env.setParam("integramat", true);
        env.setParam("integrapag", true);
        env->insert("estoque.estoque", {{"empr", "  1"}, {"item", "A1"}, {"sdis", money("5")}});
        integration::installIntegrationHandoff();
        std::unique_ptr<Pnotaent> w(pnotaentt::openPnotaent());
        click(w.get(), "IncluirSalvar");
        pnotaentt::typeInto(w->box("Tnota"), "88");
        typed(w.get()).forn = 7;
        emit w->combo("Tnatura")->codePicked(dec(5));
        typeLine(w.get(), 0, "A1", "10", "2,50");
        env->messages().answers = {Answer::Yes, Answer::Yes};
        bool staged = false;
        whenOpen("Estoque", [](QDialog *d) {
            QTest::mouseClick(static_cast<integration::StockDialog *>(d)->confirmButton(), Qt::LeftButton);
        });
        whenOpen("Contapag", [&staged](QDialog *d) {
            auto *p = static_cast<integration::Contapag *>(d);
            staged = p->isStaged();
            QTest::mouseClick(p->confirmButton(), Qt::LeftButton);
        });
        click(w.get(), "IncluirSalvar");
        documents::Handoff::install(nullptr);
        QVERIFY(w->browsing());
        QVERIFY(staged);
        const data::Row n = env->rows("fatura.nota").first();
        QCOMPARE(n.decimal("nsaida"), Decimal(1));
        QCOMPARE(env->rows("estoque.estoque").first().decimal("sdis"), decimal("15"));
        QCOMPARE(env.count("estoque.entradas"), 1);
        const QList<data::Row> payables = env->rows("fatura.intpagar");
        QCOMPARE(payables.size(), 1);
        QCOMPARE(payables.first().text("nota"), QStringLiteral("88"));
        QCOMPARE(payables.first().decimal("valc"), n.decimal("totnota"));
    }

    // Eight stations including at once: every number distinct, the counter advanced by
    // exactly the number of invoices.
    void concurrentInclusions_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgresql") << "postgresql";
    }

    void concurrentInclusions()
    {
        QFETCH(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");
        pnotaentt::Env env(backend);
        env.setParam("autonota", true);
        env.setParam("numeroent", dec(1000));
        const int processes = 8, each = 25;
        std::vector<std::unique_ptr<QProcess>> helpers;
        for (int k = 0; k < processes; ++k) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QString::fromLatin1(IncluderVariable), QStringLiteral("1"));
            p->setProcessEnvironment(e);
            p->start(QCoreApplication::applicationFilePath(), {env->root(), QString::number(each)});
            QVERIFY(p->waitForStarted());
            helpers.push_back(std::move(p));
        }
        QSet<QString> numbers;
        for (auto &p : helpers) {
            QVERIFY(p->waitForFinished(300000));
            QCOMPARE(p->exitCode(), 0);
            for (const QByteArray &l : p->readAllStandardOutput().split('\n'))
                if (!l.isEmpty())
                    numbers.insert(QString::fromLatin1(l));
        }
        QCOMPARE(numbers.size(), processes * each);
        QCOMPARE(env.counter("numeroent"), 1000 + processes * each);
        QCOMPARE(env.count("fatura.nota"), processes * each);
        QCOMPARE(env.count("fatura.compnota"), processes * each);
        for (const data::Row &l : env->rows("fatura.compnota"))
            QVERIFY(numbers.contains(l.text("nota")));
    }
};

// The helper: `n` inclusions of one line each through the incoming invoice's save, printing
// the numbers taken.
static int runIncluder(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(IncluderVariable))
        return -1;
    QCoreApplication app(argc, argv);
    try {
        data::Database db(data::Installation::atRoot(QString::fromLocal8Bit(argv[1])));
        documents::InvoiceStore store(db);
        invoices_in::installIncomingSteps(store);
        const int n = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
        for (int i = 0; i < n; ++i) {
            documents::Invoice inv;
            inv.nota = documents::newNota("  1", documents::Entrada, invoices_in::Origem);
            inv.nota.nota = invoices_in::incomingPlaceholder(db, inv.nota.empr);
            documents::Compnota l;
            l.item = QStringLiteral("A1");
            l.qtde = Decimal(1);
            inv.lines = {l};
            if (!store.save(inv).ok())
                return 3;
            std::printf("%s\n", inv.nota.nota.toLatin1().constData());
        }
        std::fflush(stdout);
        return 0;
    } catch (...) {
        return 4;
    }
}

int main(int argc, char **argv)
{
    const int includer = runIncluder(argc, argv);
    if (includer >= 0)
        return includer;
    const int helper = fattest::runWindowTestHelper(argc, argv);
    if (helper >= 0)
        return helper;
    QApplication app(argc, argv);
    TestPnotaent tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_pnotaent.moc"
