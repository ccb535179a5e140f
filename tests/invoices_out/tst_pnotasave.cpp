// The outgoing invoice window's save and delete effects as the user reaches them: the
// automatic number, the hand-offs after the first save, the commission, the print button.
#include "documents/handoff.h"
#include "documents/titles.h"
#include "pnota_fixture.h"
#include "printing/printjob.h"
#include "reports/output.h"
#include "ui/gridmodel.h"
#include "ui/session.h"

#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

using namespace fat;
using fat::invoices_out::Pnota;
using pnotat::click;
using pnotat::dec;
using Answer = fat::ui::Messages::Answer;

namespace {

qint64 counter(pnotat::Env &env, const char *field)
{
    return env->rows("fatura.parametr").first().decimal(QString::fromLatin1(field)).toInteger();
}

void addDuplicata(pnotat::Env &env, const QString &nota, const QString &letter)
{
    env->insert(QStringLiteral("fatura.duplicat"),
                {{"empr", "  1"}, {"nota", nota}, {"dupl", nota + letter}, {"valor", dec(10)}});
}

// Stands in for the integration: records the calls, in order, and what was committed then.
class RecordingHandoff : public documents::Handoff
{
public:
    explicit RecordingHandoff(data::Database &db) : db_(db) {}
    QStringList calls;
    qint64 posted = 0;
    qint64 afterInvoiceIncluded(QWidget *, const QString &caller, const data::StockDocument &doc,
                                const QString &partner) override
    {
        // A second connection, as the sibling system's dialog would see it.
        data::Database other(db_.installation());
        const bool committed = other.table(QStringLiteral("fatura.nota")).byId(doc.notaId).has_value();
        calls << QStringLiteral("stock %1 %2 %3 %4 lines=%5 committed=%6")
                     .arg(caller, doc.ndoc.trimmed(), partner)
                     .arg(doc.clie)
                     .arg(doc.lines.size())
                     .arg(committed);
        return posted;
    }
    void afterInvoiceAccounts(QWidget *, const QString &caller, qint64, const QString &kind) override
    {
        calls << QStringLiteral("accounts %1 %2").arg(caller, kind);
    }

private:
    data::Database &db_;
};

} // namespace

class TestPnotaSave : public QObject
{
    Q_OBJECT
private slots:
    // With automatic numbering the inclusion holds a masked placeholder the installment
    // dialogs see as such; the save takes 150, the titles follow; an undo takes no number.
    void automaticNumber()
    {
        pnotat::Env env;
        env.setParam(QStringLiteral("autonota"), true);
        env.setParam(QStringLiteral("numerosai"), dec(150));
        env.setParam(QStringLiteral("numeseq"), true);
        env.setParam(QStringLiteral("numeroent"), dec(700));
        std::unique_ptr<Pnota> w(pnotat::openPnota());

        click(w.get(), "IncluirSalvar");
        QVERIFY(w->incluindo());
        QVERIFY(w->numberIsPlaceholder());
        QCOMPARE(w->box(QStringLiteral("Tnota"))->text(), QString(10, u'*'));
        QVERIFY(w->box(QStringLiteral("Tnota"))->isReadOnly());
        const QString placeholder = w->invoice().nota;
        QVERIFY(documents::isPlaceholder(placeholder));
        addDuplicata(env, placeholder, QStringLiteral("A"));
        addDuplicata(env, placeholder, QStringLiteral("B"));

        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QVERIFY(!w->numberIsPlaceholder());
        QCOMPARE(w->shown()->nota.nota, QStringLiteral("       150"));
        QCOMPARE(w->box(QStringLiteral("Tnota"))->text(), QStringLiteral("       150"));
        QCOMPARE(env->rows("fatura.nota").first().text("nota"), QStringLiteral("       150"));
        QCOMPARE(counter(env, "numerosai"), 151);
        QCOMPARE(counter(env, "numeroent"), 701);
        QStringList titles;
        for (const data::Row &r : env->rows("fatura.duplicat"))
            titles << r.text("dupl");
        titles.sort();
        QCOMPARE(titles, (QStringList{QStringLiteral("       150A"), QStringLiteral("       150B")}));

        click(w.get(), "IncluirSalvar");
        QVERIFY(w->numberIsPlaceholder());
        click(w.get(), "AlterarDesistir");
        QVERIFY(w->browsing());
        QCOMPARE(counter(env, "numerosai"), 151);
        QCOMPARE(env.count("fatura.nota"), 1);
    }

    void typedNumberLookingLikeAPlaceholder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("NF and digits") << QStringLiteral("NF123");
        QTest::newRow("ten characters, as a placeholder is") << QStringLiteral("NFABCD2345");
    }

    // Without automatic numbering a typed number beginning "NF" is the user's own: shown as
    // typed while included, stored as typed, no number taken, and not masked afterwards.
    void typedNumberLookingLikeAPlaceholder()
    {
        QFETCH(QString, typed);
        pnotat::Env env;
        env.setParam(QStringLiteral("numerosai"), dec(150));
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        QLineEdit *nota = w->box(QStringLiteral("Tnota"));
        QVERIFY(!nota->isReadOnly());
        pnotat::typeInto(nota, typed);
        pnotat::leave(nota);
        QCOMPARE(nota->text(), typed.rightJustified(10, u' '));
        QVERIFY(!w->numberIsPlaceholder());
        QCOMPARE(w->invoice().nota, typed.rightJustified(10, u' '));
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(env->rows("fatura.nota").first().text("nota"), typed.rightJustified(10, u' '));
        QCOMPARE(counter(env, "numerosai"), 150);
        QCOMPARE(nota->text(), typed.rightJustified(10, u' '));

        // Shown again from the list, it is still not masked.
        click(w.get(), "Primeiro");
        QCOMPARE(nota->text(), typed.rightJustified(10, u' '));
    }

    // Automatic numbering switched off by another station during an inclusion: the
    // inclusion still takes a number and never stores its placeholder.
    void numberingSwitchedOffMeanwhile()
    {
        pnotat::Env env;
        env.setParam(QStringLiteral("autonota"), true);
        env.setParam(QStringLiteral("numerosai"), dec(8));
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->numberIsPlaceholder());
        env.setParam(QStringLiteral("autonota"), false);
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(env->rows("fatura.nota").first().text("nota"), QStringLiteral("         8"));
        QCOMPARE(counter(env, "numerosai"), 9);
    }

    // The hand-offs run once, after the first save committed, stock then accounts; the stock
    // document's number is stored in the invoice. A later header save hands nothing off.
    void handOffsAfterTheFirstSave()
    {
        pnotat::Env env;
        env.addCustomer(5, QStringLiteral("Cliente Cinco"));
        env.addMaterial(QStringLiteral("MAT1"), QStringLiteral("Material um"), QStringLiteral("UN"));
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        RecordingHandoff h(env.db());
        h.posted = 77;
        documents::Handoff::install(&h);
        // Whatever the test's end, the window's later saves never reach this test's hand-off.
        const auto uninstall = qScopeGuard([] { documents::Handoff::install(nullptr); });
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box(QStringLiteral("Tnota")), "61");
        ui::WorkListModel *work = w->workList();
        QVERIFY(work->setData(work->index(0, 0), QStringLiteral("MAT1")));
        w->setNparc(0);
        documents::Nota &n = const_cast<documents::Invoice *>(w->shown())->nota;
        n.clie = 5;
        click(w.get(), "IncluirSalvar");
        documents::Handoff::install(nullptr);
        QVERIFY(w->browsing());
        QCOMPARE(h.calls, (QStringList{QStringLiteral("stock pnota 61 Cliente Cinco 5 lines=1 committed=1"),
                                       QStringLiteral("accounts pnota Nota")}));
        QCOMPARE(env->rows("fatura.nota").first().decimal("nsaida"), Decimal(77));
        QCOMPARE(w->shown()->nota.nsaida, 77);

        documents::Handoff::install(&h);
        h.calls.clear();
        QTest::mouseClick(w->box(QStringLiteral("Tmarca")), Qt::LeftButton);
        QVERIFY(w->alterando());
        pnotat::typeInto(w->box(QStringLiteral("Tmarca")), "XYZ");
        click(w.get(), "IncluirSalvar");
        documents::Handoff::install(nullptr);
        QVERIFY(h.calls.isEmpty());
        QCOMPARE(env->rows("fatura.nota").first().decimal("nsaida"), Decimal(77));
    }

    // The agent's commission follows the window's saves and goes with its delete.
    void commissionFollowsTheInvoice()
    {
        pnotat::Env env;
        env.addAgent(3, QStringLiteral("Agente"), QStringLiteral("2.5"));
        env.addMaterial(QStringLiteral("MAT1"), QStringLiteral("Material um"), QStringLiteral("UN"));
        env->insert("geral.unidade", {{"unid", "UN"}, {"nome", "Unidade"}, {"multip", dec(1)}});
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        click(w.get(), "IncluirSalvar");
        pnotat::typeInto(w->box(QStringLiteral("Tnota")), "62");
        // Products of 200.00: the save computes the totals from the lines.
        ui::WorkListModel *work = w->workList();
        const QStringList fields = w->shape().fields();
        QVERIFY(work->setData(work->index(0, int(fields.indexOf(QStringLiteral("item")))), QStringLiteral("MAT1")));
        QVERIFY(work->setData(work->index(0, int(fields.indexOf(QStringLiteral("qtde")))), QStringLiteral("2")));
        QVERIFY(work->setData(work->index(0, int(fields.indexOf(QStringLiteral("punit")))), QStringLiteral("100")));
        documents::Nota &n = const_cast<documents::Invoice *>(w->shown())->nota;
        n.vend = 3;
        pnotat::typeInto(w->box(QStringLiteral("Tpcomi")), "2,50");
        click(w.get(), "IncluirSalvar");
        QVERIFY(w->browsing());
        QList<data::Row> rows = env->rows("fatura.comissao");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(env->rows("fatura.nota").first().decimal("totprod").toString(), QStringLiteral("200.00"));
        QCOMPARE(rows[0].decimal("valor"), Decimal(5));
        QCOMPARE(rows[0].text("nota"), QStringLiteral("        62"));

        env->messages().answers = {Answer::Yes};
        click(w.get(), "Excluir");
        QCOMPARE(env.count("fatura.nota"), 0);
        QCOMPARE(env.count("fatura.comissao"), 0);
    }

    // The print acts on the invoice as stored: issued by another station since it was shown,
    // or deleted there and typed again under its number, nothing prints and nothing is
    // marked, and the window shows what is stored.
    void printActsOnTheStoredInvoice_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("retyped");
        QStringList backends{QStringLiteral("sqlite")};
        if (!qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            backends << QStringLiteral("postgresql");
        for (const QString &b : backends) {
            QTest::newRow(qPrintable(b + QStringLiteral(" issued"))) << b << false;
            QTest::newRow(qPrintable(b + QStringLiteral(" deleted and retyped"))) << b << true;
        }
    }
    void printActsOnTheStoredInvoice()
    {
        QFETCH(QString, backend);
        QFETCH(bool, retyped);
        pnotat::Env env(backend);
        const qint64 shownId = env.addInvoice(QStringLiteral("70"));
        reports::RecordingReportOutput output;
        reports::ReportOutput::install(&output);
        const auto restore = qScopeGuard([] { reports::ReportOutput::install(nullptr); });
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QCOMPARE(w->shown()->id, shownId);
        for (QRadioButton *r : w->findChildren<QRadioButton *>())
            if (r->text() == u"Em branco")
                r->setChecked(true);

        data::Database other(env.db().installation());
        documents::InvoiceStore there(other);
        documents::Invoice inv = *there.load(shownId);
        if (retyped) {
            QVERIFY(there.remove(documents::InvoiceKey::of(inv.nota)).ok());
            inv.id = 0;
            inv.nota.observa = QStringLiteral("digitada de novo");
            QVERIFY(there.save(inv).ok());
        } else {
            inv.nota.impressa = true;
            QVERIFY(there.save(inv, documents::InvoiceStore::Lines::Keep).ok());
        }
        env->messages().fallback = Answer::Yes;
        click(w.get(), "Impressora");
        QVERIFY(output.sent.isEmpty());
        QVERIFY(!env->messages().shown.isEmpty());
        for (const auto &m : env->messages().shown)
            QVERIFY2(m.text != QStringLiteral("A nota fiscal foi emitida corretamente?"), qPrintable(m.text));
        const QList<data::Row> rows = env->rows("fatura.nota");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].logical("impressa"), !retyped);
        if (retyped) {
            QCOMPARE(rows[0].text("observa"), QStringLiteral("digitada de novo"));
            QCOMPARE(w->shown()->id, rows[0].id()); // the invoice as stored now
        } else {
            QVERIFY(!w->hasCurrent()); // issued: it left the list
        }
    }

    // The print button prints the form chosen; an issued invoice leaves the window's list.
    void printButtonIssues()
    {
        pnotat::Env env;
        env.addInvoice(QStringLiteral("70"));
        env.addInvoice(QStringLiteral("71"));
        printing::RecordingSink sink;
        printing::installFormSink(&sink);
        reports::RecordingReportOutput output;
        reports::ReportOutput::install(&output);
        std::unique_ptr<Pnota> w(pnotat::openPnota());
        QCOMPARE(w->shown()->nota.nota.trimmed(), QStringLiteral("70"));
        QPushButton *print = w->button(QStringLiteral("Impressora"));
        QVERIFY(print->isEnabled());

        // The form without a layout in the print parameters: refused, it stays.
        env.setPartnotaField(QStringLiteral("cliente"), QString());
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(env->messages().shown.size(), 1);
        QVERIFY(env->messages().shown[0].text.contains(QStringLiteral("não foi impressa")));
        QCOMPARE(w->shown()->nota.nota.trimmed(), QStringLiteral("70"));

        // The blank sheet, printed but not confirmed: it stays.
        QRadioButton *branco = nullptr;
        for (QRadioButton *r : w->findChildren<QRadioButton *>())
            if (r->text() == u"Em branco")
                branco = r;
        QVERIFY(branco);
        QTest::mouseClick(branco, Qt::LeftButton);
        QVERIFY(branco->isChecked());
        env->messages().fallback = Answer::No;
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(w->shown()->nota.nota.trimmed(), QStringLiteral("70"));

        // Confirmed: impressa stored, the next invoice shown.
        env->messages().fallback = Answer::Yes;
        QTest::mouseClick(print, Qt::LeftButton);
        printing::installFormSink(nullptr);
        reports::ReportOutput::install(nullptr);
        bool printed = false;
        for (const data::Row &r : env->rows("fatura.nota"))
            if (r.text("nota").trimmed() == u"70")
                printed = r.logical("impressa");
        QVERIFY(printed);
        QCOMPARE(w->shown()->nota.nota.trimmed(), QStringLiteral("71"));
        QCOMPARE(output.sent.size(), 2);

        // While editing, no printing.
        click(w.get(), "IncluirSalvar");
        QVERIFY(!print->isEnabled());
    }
};

FAT_WINDOW_TEST_MAIN(TestPnotaSave)
#include "tst_pnotasave.moc"
