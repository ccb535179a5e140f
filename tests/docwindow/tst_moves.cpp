// The document-window framework's moves over a window's list, the notices at its ends, a
// failed read, the way back after a refusal and the timed re-read, on a bare window that
// declares only its list (the company's unprinted outgoing invoices) and shows a row.
#include "data/error.h"
#include "docwindow/documentwindow.h"
#include "documents/invoice.h"
#include "support/windowtest.h"

#include <QDialog>
#include <QTest>
#include <functional>

using namespace fat;
using data::Filter;
using data::Row;

namespace {

class ListWindow : public docwindow::DocumentWindow
{
public:
    ListWindow() : DocumentWindow(QStringLiteral("tstmoves"), QStringLiteral("fatura.nota"), u'R', nullptr) {}

    bool browsing() const override { return browsing_; }
    bool hasCurrent() const override { return row_.has_value(); }
    void troca_figura() override { ++figures; }
    QString shownNumber() const { return row_ ? row_->text(QStringLiteral("nota")).trimmed() : QString(); }
    qint64 shownId() const { return row_ ? row_->id() : 0; }

    using DocumentWindow::list;
    using DocumentWindow::refreshShown;
    using DocumentWindow::showNextOrLast;
    using DocumentWindow::showStoredOrNext;

    bool browsing_ = true;
    bool dialog = false;
    bool broken = false; // the list names a field the table does not hold: every read fails
    QString errorTitle;
    int figures = 0;
    int rereads = 0;

protected:
    Filter listFilter() const override
    {
        Filter f;
        f.equal(QStringLiteral("empr"), QStringLiteral("  1"))
            .equal(QStringLiteral("entsaida"), documents::Saida)
            .equal(QStringLiteral("impressa"), false);
        if (broken)
            f.equal(QStringLiteral("semtalcampo"), 1);
        return f;
    }
    bool showRow(const std::optional<Row> &row) override
    {
        if (!row)
            return false;
        row_ = row;
        return true;
    }
    std::optional<Row> currentRow() const override { return row_; }
    void showEmpty() override { row_.reset(); }
    QString listNoun() const override { return QStringLiteral("Teste"); }
    QString readErrorTitle() const override { return errorTitle; }
    bool dialogOpen() const override { return dialog; }
    void rereadShown() override { ++rereads; }

private:
    std::optional<Row> row_;
};

struct Env
{
    explicit Env(const QString &backend = QStringLiteral("sqlite")) : env(backend)
    {
        // Listed: 1, 2, 3 of company 1; not: a printed one, another company's, an incoming one.
        ids << add(QStringLiteral("  1"), documents::Saida, QStringLiteral("3"))
            << add(QStringLiteral("  1"), documents::Saida, QStringLiteral("1"))
            << add(QStringLiteral("  1"), documents::Saida, QStringLiteral("2"));
        add(QStringLiteral("  1"), documents::Saida, QStringLiteral("4"), true);
        add(QStringLiteral("  2"), documents::Saida, QStringLiteral("5"));
        add(QStringLiteral("  1"), documents::Entrada, QStringLiteral("6"));
    }
    qint64 add(const QString &empr, const QString &entsaida, const QString &nota, bool impressa = false)
    {
        documents::Invoice inv;
        inv.nota = documents::newNota(empr, entsaida, QStringLiteral("pnota"));
        inv.nota.nota = documents::alignedNumber(nota);
        inv.nota.impressa = impressa;
        documents::InvoiceStore store(env.db());
        if (!store.save(inv))
            qWarning("invoice %s refused", qPrintable(nota));
        return inv.id;
    }
    void setPrinted(qint64 id)
    {
        data::Table t = env.db().table(QStringLiteral("fatura.nota"));
        std::optional<Row> r = t.byId(id);
        QVERIFY(r);
        r->set(QStringLiteral("impressa"), true);
        QVERIFY(t.update(*r).ok());
    }
    QStringList notices()
    {
        QStringList out;
        for (const ui::RecordingMessages::Entry &e : env.messages().shown)
            if (e.kind == ui::RecordingMessages::Kind::Notice)
                out << e.text;
        return out;
    }
    fattest::WindowTestEnv env;
    QList<qint64> ids; // of 3, 1 and 2
};

} // namespace

class TestMoves : public QObject
{
    Q_OBJECT
private slots:
    // Each button one key query over the list; past an end a notice, and the invoice shown stays.
    void movesOverTheList_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void movesOverTheList()
    {
        QFETCH(QString, backend);
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))
            QSKIP("FATURAMENTO_TEST_PG not set");
        Env f(backend);
        ListWindow w;
        struct Step
        {
            std::function<void(ListWindow &)> move;
            const char *shown;
            const char *notice;
        };
        const QList<Step> steps = {
            {&ListWindow::primeiro, "1", nullptr},  {&ListWindow::anterior, "1", "Início - Teste"},
            {&ListWindow::posterior, "2", nullptr}, {&ListWindow::posterior, "3", nullptr},
            {&ListWindow::posterior, "3", "Fim - Teste"}, {&ListWindow::primeiro, "1", nullptr},
            {&ListWindow::ultimo, "3", nullptr},    {&ListWindow::anterior, "2", nullptr},
        };
        for (int i = 0; i < steps.size(); ++i) {
            f.env.messages().clear();
            const int figures = w.figures;
            steps[i].move(w);
            QCOMPARE(w.shownNumber(), QString::fromUtf8(steps[i].shown));
            QCOMPARE(f.notices(), steps[i].notice ? QStringList{QString::fromUtf8(steps[i].notice)} : QStringList());
            QCOMPARE(w.figures, figures + 1);
        }
        // Another company's list: its own invoices only.
        QVERIFY(w.list().with(QStringLiteral("nota"), documents::alignedNumber("4")) == std::nullopt);
        QCOMPARE(w.list().with(QStringLiteral("nota"), documents::alignedNumber("2"))->id(), f.ids[2]);
    }

    // Only while browsing: an inclusion or edit keeps its document, the buttons do nothing.
    void noMoveWhileEditing()
    {
        Env f;
        ListWindow w;
        w.primeiro();
        w.browsing_ = false;
        for (const std::function<void(ListWindow &)> &move :
             {std::function<void(ListWindow &)>(&ListWindow::ultimo), std::function<void(ListWindow &)>(&ListWindow::posterior)}) {
            move(w);
            QCOMPARE(w.shownNumber(), QStringLiteral("1"));
        }
        QCOMPARE(w.figures, 1);
    }

    // A failed read is said under the window's title, else taken as the end of the list; the
    // first or last move then shows none.
    void failedRead_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("toEnd"); // ultimo, else posterior
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("shown");
        QTest::newRow("said, next") << QStringLiteral("Atenção !!!") << false << QStringLiteral("Atenção !!!") << QString() << QStringLiteral("1");
        QTest::newRow("said, last") << QStringLiteral("Atenção !!!") << true << QStringLiteral("Atenção !!!") << QString() << QString();
        QTest::newRow("quiet, next") << QString() << false << QString() << QStringLiteral("Fim - Teste") << QStringLiteral("1");
        QTest::newRow("quiet, last") << QString() << true << QString() << QString() << QString();
    }
    void failedRead()
    {
        QFETCH(QString, title);
        QFETCH(bool, toEnd);
        QFETCH(QString, message);
        QFETCH(QString, notice);
        QFETCH(QString, shown);
        Env f;
        ListWindow w;
        w.primeiro();
        w.broken = true;
        w.errorTitle = title;
        f.env.messages().clear();
        toEnd ? w.ultimo() : w.posterior();
        QCOMPARE(w.shownNumber(), shown);
        QStringList messages;
        for (const ui::RecordingMessages::Entry &e : f.env.messages().shown)
            if (e.kind == ui::RecordingMessages::Kind::Message)
                messages << e.title;
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f.notices(), notice.isEmpty() ? QStringList() : QStringList{notice});
    }

    // After a refusal: the document as stored while listed, else the next, else the last;
    // with the list emptied, none.
    void storedOrNext()
    {
        Env f;
        ListWindow w;
        w.posterior(); // nothing shown: no move
        QCOMPARE(w.shownNumber(), QString());
        w.primeiro();
        w.posterior();
        w.showStoredOrNext(w.shownId());
        QCOMPARE(w.shownNumber(), QStringLiteral("2"));
        f.setPrinted(f.ids[2]);
        QVERIFY(!w.list().holds(f.ids[2]));
        QVERIFY(w.list().holds(f.ids[1]));
        w.showStoredOrNext(f.ids[2]);
        QCOMPARE(w.shownNumber(), QStringLiteral("3"));
        f.setPrinted(f.ids[0]);
        w.showNextOrLast();
        QCOMPARE(w.shownNumber(), QStringLiteral("1")); // the last one left
        f.setPrinted(f.ids[1]);
        w.showNextOrLast();
        QCOMPARE(w.shownNumber(), QString());
    }

    // The timed re-read waits while the window edits, holds a dialog or a modal is open; an
    // empty window takes the first document when one comes, else the window re-reads its own.
    void timedReread()
    {
        Env f;
        for (qint64 id : f.ids)
            f.setPrinted(id);
        ListWindow w;
        w.refreshShown(); // not opened yet
        QVERIFY(fattest::showActive(&w));
        QCOMPARE(w.shownNumber(), QString());
        f.add(QStringLiteral("  1"), documents::Saida, QStringLiteral("7"));
        w.browsing_ = false;
        w.refreshShown();
        w.browsing_ = true;
        w.dialog = true;
        w.refreshShown();
        w.dialog = false;
        {
            QDialog modal;
            modal.setModal(true);
            modal.show();
            QTRY_VERIFY(QApplication::activeModalWidget());
            w.refreshShown();
        }
        QCOMPARE(w.shownNumber(), QString());
        w.refreshShown();
        QCOMPARE(w.shownNumber(), QStringLiteral("7"));
        QCOMPARE(w.rereads, 0);
        w.refreshShown();
        QCOMPARE(w.rereads, 1);
        // A failed read leaves the window as it is, for the next tick.
        w.broken = true;
        w.primeiro();
        w.refreshShown();
        QCOMPARE(w.shownNumber(), QString());
        w.broken = false;
        w.refreshShown();
        QCOMPARE(w.shownNumber(), QStringLiteral("7"));
        QCOMPARE(w.rereads, 1);
    }
};

FAT_WINDOW_TEST_MAIN(TestMoves)
#include "tst_moves.moc"
