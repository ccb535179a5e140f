/*
 * Checks the bank accounts window, from its static helpers up to whole inclusions and edits made
 * by mouse and keyboard. The formatting and search helpers are fed unsaved rows or plain text; the
 * other tests build an Accounts, which sets up two companies, selects the second and holds the
 * window. Results are read from the message log, the listed cells and the stored rows. Company
 * numbers are three characters wide with leading blanks, and the session, the inserted rows and
 * the comparisons must all use that same form.
 */
#include "lookup/contasbancarias.h"
#include "lookup/bancos.h"
#include "lookupi_drive.h"

#include "ui/session.h"

#include <QPointer>
#include <QTableView>

#include <QtTest>

using fat::lookup::ContasBancarias;
using fat::data::Row;
using fat::lookup::Bancos;
using namespace lookupi;

namespace {

// Builds an unsaved row with no empresa, which is enough for the helpers that look only at the
// code or at the agency and account fields.
Row account(qint64 code, const QString &agency = {}, const QString &agencyDigit = {},
            const QString &current = {}, const QString &currentDigit = {})
{
    Row r;
    r.set(QStringLiteral("codigo"), dec(code));
    r.set(QStringLiteral("numagen"), agency);
    r.set(QStringLiteral("digagen"), agencyDigit);
    r.set(QStringLiteral("ccorrente"), current);
    r.set(QStringLiteral("dcorrente"), currentDigit);
    return r;
}

} // namespace

// A slot ending in _data supplies the rows for the slot whose name it extends. Each window test
// makes its own Accounts, so no test leans on rows left by an earlier one.
class TstBancos : public QObject
{
    Q_OBJECT
private slots:
    void agenciaConta_data();
    void agenciaConta();
    void leadingNumber_data();
    void leadingNumber();
    void quickSearchFindsExactCode();
    void blankNewAccountGivesSixMessages();
    void codeChecksAreScopedToTheCompany();
    void eachCompanyListsItsOwn();
    void searchGoesToTheExactCode();
    void editRunsTheCodeChecks();
    void newAccountStampedWithCompany();
    void editButtonsOnTheEditPage();
    void editTestsNoOtherBox();
    void activationAndListPageFocusTheGrid();
    void companyBarChangeShowsAtOnce();
};

void TstBancos::agenciaConta_data()
{
    QTest::addColumn<QString>("agency");
    QTest::addColumn<QString>("agencyDigit");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("currentDigit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits") << "12" << "3" << "45" << "6" << "12-3/45-6";
    // Missing digits keep their separators: 12 and 45 alone still give 12-/45-.
    QTest::newRow("no digits") << "12" << "" << "45" << "" << "12-/45-";
    // Each part is trimmed on its own before joining; otherwise the blank after 45 would show up
    // before the dash.
    QTest::newRow("blanks trimmed") << " 12  " << " 3" << "45 " << "6 " << "12-3/45-6";
}

void TstBancos::agenciaConta()
{
    QFETCH(QString, agency);
    QFETCH(QString, agencyDigit);
    QFETCH(QString, current);
    QFETCH(QString, currentDigit);
    QFETCH(QString, shown);
    QCOMPARE(ContasBancarias::agenciaConta(account(1, agency, agencyDigit, current, currentDigit)), shown);
}

void TstBancos::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");
    QTest::newRow("plain") << "12" << qint64(12);
    QTest::newRow("leading blanks") << "  120" << qint64(120);
    QTest::newRow("digits then text") << "7ab" << qint64(7);
    // Text that does not start with a number gives 0, the same as empty text, so a caller cannot
    // tell the two apart.
    QTest::newRow("no digit") << "ab" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    // More nines than a qint64 can hold: the expected result stays at nine nines instead of
    // wrapping round or dropping to 0.
    QTest::newRow("long") << "99999999999999999999999" << qint64(999999999);
}

void TstBancos::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(qint64, number);
    QCOMPARE(ContasBancarias::leadingNumber(text), number);
}

void TstBancos::quickSearchFindsExactCode()
{
    const QList<Row> rows = {account(1), account(12), account(120)};
    // The result is a row index, not a code. The whole code has to match: 12 gives index 1, though
    // 120 starts with the same digits.
    QCOMPARE(ContasBancarias::quickSearch(rows, QStringLiteral("12")), 1);
    QCOMPARE(ContasBancarias::quickSearch(rows, QStringLiteral("120")), 2);
    // An unknown code falls back to the first row. Only the empty list gives -1, so a caller has
    // to rule that out before using the result as an index.
    QCOMPARE(ContasBancarias::quickSearch(rows, QStringLiteral("5")), 0);
    QCOMPARE(ContasBancarias::quickSearch({}, QStringLiteral("5")), -1);
}

namespace {

// Installation, selected company and window for one test. Rows can be added before or after
// open(), but w is null until open() succeeds.
struct Accounts
{
    fattest::WindowTestEnv env;
    QPointer<Bancos> w;

    Accounts()
    {
        for (const char *n : {"  1", "  2"})
            env.insert(QStringLiteral("geral.empresa"), {{"numero", n}, {"razao", QString::fromLatin1(n)}});
        // Selected before any window opens, so the list starts on company 2 and rows of company 1
        // must stay out of it.
        fat::ui::Session::instance().selectCompany(QStringLiteral("  2"));
    }
    // The window goes first, while env still exists; members are destroyed only after this body.
    // Deleting a null w does nothing, so a failed open() needs no special case.
    ~Accounts() { delete w; }
    // Writes straight to the table, past the window's own checks. Agency and account are the same
    // for every row, and numero and saldo are left unset, which the expected cells rely on.
    void add(const char *company, qint64 code, const char *name = "Banco")
    {
        env.insert(ContasBancarias::table(), {{"empresa", company}, {"codigo", dec(code)}, {"nome", name},
                                             {"numagen", "12"}, {"digagen", "3"}, {"ccorrente", "45"},
                                             {"dcorrente", "6"}});
    }
    // False when openWindow() gave null, so tests put it in QVERIFY before they touch w.
    bool open()
    {
        w = openWindow<Bancos>("bancos");
        return w;
    }
    // The display text of the grid, one string for each row in model order, with the cells joined
    // by a bar. It needs an open window.
    QStringList listed() const
    {
        QStringList out;
        auto *m = w->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join(u'|');
        }
        return out;
    }
};

} // namespace

void TstBancos::blankNewAccountGivesSixMessages()
{
    Accounts a;
    QVERIFY(a.open());
    a.w->pages()->setCurrentIndex(1);
    // The button has two roles: the first click starts the inclusion, the second tries to save it.
    click(a.w, "IncluirSalvar");
    click(a.w, "IncluirSalvar");
    // A refused save leaves the inclusion open. All the missing fields are reported by the one
    // attempt, in this order, not just the first.
    QVERIFY(a.w->incluindo());
    QCOMPARE(a.env.messages().texts(),
             QStringList({"Código - não informado.", "Número do Banco - não informado.",
                          "Nome do Banco - não informado.", "Número da Agência - não informado.",
                          "Nome da Agência - não informado.", "Conta Corrente - não informado."}));
}

void TstBancos::codeChecksAreScopedToTheCompany()
{
    Accounts a;
    a.add("  1", 1);
    a.add("  2", 1);
    fat::data::Table bancos = a.env.db().table(ContasBancarias::table());
    // This has to be the row of company 1. The last check passes it with that company; the row of
    // company 2 would find company 1's account there as a duplicate.
    Row one = bancos.rows().first();

    Row fresh = bancos.blankRow();
    fresh.set(QStringLiteral("codigo"), dec(1));
    QCOMPARE(ContasBancarias::codeMessages(bancos, QStringLiteral("  1"), fresh),
             QStringList{QStringLiteral("Banco 1 já cadastrado p/esta Empresa.")});
    // Company 3 has no accounts, so code 1 is free for it even though two other companies use it.
    QVERIFY(ContasBancarias::codeMessages(bancos, QStringLiteral("  3"), fresh).isEmpty());
    // An edited account does not find itself.
    QVERIFY(ContasBancarias::codeMessages(bancos, QStringLiteral("  1"), one).isEmpty());
}

void TstBancos::eachCompanyListsItsOwn()
{
    Accounts a;
    a.add("  1", 1, "Primeira");
    a.add("  2", 1, "Segunda");
    QVERIFY(a.open());
    // The second cell is empty because add() sets no numero, and the unset saldo shows as 0,00.
    // Both companies have a code 1, so the name is what proves the right row was listed.
    QCOMPARE(a.listed(), QStringList{QStringLiteral("1||Segunda|12-3/45-6|0,00")});
    QCOMPARE(fat::ui::Session::instance().companyNumero(), QStringLiteral("  2"));
}

void TstBancos::searchGoesToTheExactCode()
{
    Accounts a;
    a.add("  2", 1, "Um");
    a.add("  2", 120, "Cento e vinte");
    a.add("  2", 12, "Doze");
    QVERIFY(a.open());
    QTest::keyClicks(a.w->search(), QStringLiteral("12"));
    QCOMPARE(a.w->currentRow()->text(QStringLiteral("nome")), QStringLiteral("Doze"));
    // The typing goes on after the 12, so the box now holds 120 and the current row moves from
    // Doze to the longer code.
    QTest::keyClicks(a.w->search(), QStringLiteral("0"));
    QCOMPARE(a.w->currentRow()->text(QStringLiteral("nome")), QStringLiteral("Cento e vinte"));
    a.w->search()->clear();
    // No account has code 7, so the current row becomes the first one, as when quickSearch()
    // returns 0.
    QTest::keyClicks(a.w->search(), QStringLiteral("7"));
    QCOMPARE(a.w->currentRow()->text(QStringLiteral("nome")), QStringLiteral("Um"));
}

void TstBancos::editRunsTheCodeChecks()
{
    Accounts a;
    a.add("  2", 1, "Um");
    a.add("  2", 2, "Dois");
    a.add("  1", 3, "Outra empresa");
    QVERIFY(a.open());
    a.w->pages()->setCurrentIndex(1);
    // The edit is of account 1. Were it of account 2, typing 2 below would meet only the edited
    // account itself and raise no message.
    click(a.w, "AlterarDesistir");
    typeInto(a.w->keyBox(), QStringLiteral("2"));
    click(a.w, "IncluirSalvar");
    QVERIFY(a.w->alterando());
    QCOMPARE(a.env.messages().lastText(), QStringLiteral("Banco 2 já cadastrado p/esta Empresa."));
    // A typed 0 counts as no code, so the message is the one for a missing field, not for a
    // duplicate.
    typeInto(a.w->keyBox(), QStringLiteral("0"));
    click(a.w, "IncluirSalvar");
    QVERIFY(a.w->alterando());
    QCOMPARE(a.env.messages().lastText(), QStringLiteral("Código - não informado."));
    // A code another company uses is free here.
    typeInto(a.w->keyBox(), QStringLiteral("3"));
    click(a.w, "IncluirSalvar");
    QVERIFY(a.w->browsing());
    // The saved account stays current under its new code.
    QCOMPARE(a.w->currentRow()->decimal(QStringLiteral("codigo")), fat::Decimal(3));
}

void TstBancos::newAccountStampedWithCompany()
{
    Accounts a;
    QVERIFY(a.open());
    a.w->pages()->setCurrentIndex(1);
    click(a.w, "IncluirSalvar");
    typeInto(a.w->keyBox(), QStringLiteral("7"));
    // Together with the code these are the six fields a blank inclusion is refused for. The fields
    // digagen and dcorrente stay empty, which shows that the save does not ask for them.
    const std::pair<const char *, const char *> typed[] = {{"numero", "341"}, {"nome", "Banco"},
                                                           {"numagen", "12"}, {"nomeagen", "Centro"},
                                                           {"ccorrente", "45"}};
    for (const auto &[field, text] : typed)
        typeInto(a.w->box(QString::fromLatin1(field)), QString::fromLatin1(text));
    QVERIFY(!a.w->box(QStringLiteral("saldo"))->isEnabled());
    click(a.w, "IncluirSalvar");
    QVERIFY(a.w->browsing());
    QCOMPARE(a.env.messages().texts(), QStringList());
    const auto rows = a.env.rows(ContasBancarias::table());
    QCOMPARE(rows.size(), 1);
    // The company comes from the session, leading blanks included; no box was filled with it.
    QCOMPARE(rows.first().text(QStringLiteral("empresa")), QStringLiteral("  2"));
    QCOMPARE(rows.first().decimal(QStringLiteral("saldo")), fat::Decimal());
}

void TstBancos::editButtonsOnTheEditPage()
{
    Accounts a;
    QVERIFY(a.open());
    for (const char *name : {"IncluirSalvar", "AlterarDesistir", "Excluir"})
        QVERIFY2(a.w->pages()->widget(1)->isAncestorOf(a.w->button(QString::fromLatin1(name))), name);
    // These two stay outside the tabs, so they are in reach from either page.
    for (const char *name : {"Anterior", "Final"})
        QVERIFY2(!a.w->pages()->isAncestorOf(a.w->button(QString::fromLatin1(name))), name);
}

void TstBancos::editTestsNoOtherBox()
{
    Accounts a;
    a.add("  2", 1, "Um");
    QVERIFY(a.open());
    a.w->pages()->setCurrentIndex(1);
    click(a.w, "AlterarDesistir");
    QLineEdit *nome = a.w->box(QStringLiteral("nome"));
    // Typing an empty text only clears the box. The Tab after it leaves the box, which would bring
    // out any check made on exit.
    typeInto(nome, QString());
    QTest::keyClick(nome, Qt::Key_Tab);
    QVERIFY(a.env.messages().shown.isEmpty());
    // An inclusion refuses an empty name, but an edit runs only the code checks, so the empty name
    // is stored.
    click(a.w, "IncluirSalvar");
    QVERIFY(a.w->browsing());
    QVERIFY(a.env.messages().shown.isEmpty());
    QCOMPARE(a.env.rows(ContasBancarias::table()).first().text(QStringLiteral("nome")), QString());
}

void TstBancos::activationAndListPageFocusTheGrid()
{
    Accounts a;
    a.add("  2", 1, "Um");
    QVERIFY(a.open());

    // Activated again after another window: the grid has the focus back.
    a.w->search()->setFocus();
    // The focus was first moved to the search box, and another window has to be active in between;
    // otherwise showing w again would be no new activation.
    QWidget other;
    QVERIFY(fattest::showActive(&other));
    QVERIFY(fattest::showActive(a.w));
    QVERIFY(a.w->grid()->hasFocus());

    // Entering the list page shows an account another station added meanwhile.
    a.w->pages()->setCurrentIndex(1);
    // Added behind the window's back while the edit page is up, so the row count below reaches 2
    // only if entering the list page reads the table again.
    a.add("  2", 2, "Dois");
    a.w->pages()->setCurrentIndex(0);
    QCOMPARE(a.w->grid()->model()->rowCount(), 2);
    QVERIFY(a.w->grid()->hasFocus());
    // Reading again must not move the user: the current row is still the one from before.
    QCOMPARE(a.w->currentRow()->text(QStringLiteral("nome")), QStringLiteral("Um"));
}

void TstBancos::companyBarChangeShowsAtOnce()
{
    Accounts a;
    a.add("  1", 1, "Do um");
    a.add("  2", 5, "Do dois");
    QVERIFY(a.open());
    QCOMPARE(a.listed().size(), 1);
    QVERIFY(a.listed().first().contains(QStringLiteral("Do dois")));
    // Chosen in the company bar: no refresh tick needed.
    fat::ui::Session::instance().selectCompany(QStringLiteral("  1"));
    QCOMPARE(a.listed().size(), 1);
    QVERIFY(a.listed().first().contains(QStringLiteral("Do um")));
    QCOMPARE(a.w->currentRow()->text(QStringLiteral("nome")), QStringLiteral("Do um"));

    // An inclusion started now goes to the company the list shows.
    a.w->pages()->setCurrentIndex(1);
    click(a.w, "IncluirSalvar");
    typeInto(a.w->keyBox(), QStringLiteral("7"));
    const std::pair<const char *, const char *> typed[] = {{"numero", "341"}, {"nome", "Novo"},
                                                           {"numagen", "12"}, {"nomeagen", "Centro"},
                                                           {"ccorrente", "45"}};
    for (const auto &[field, text] : typed)
        typeInto(a.w->box(QString::fromLatin1(field)), QString::fromLatin1(text));
    click(a.w, "IncluirSalvar");
    // On failure the messages are printed, since a refused save would otherwise not say which
    // field it stopped at.
    QVERIFY2(a.w->browsing(), qPrintable(a.env.messages().texts().join(u'|')));
    QCOMPARE(a.listed().size(), 2);
    int found = 0;
    // Looks through the rows of both companies by name, because the list would show only the
    // selected one. The count also catches a row saved twice or not at all.
    for (const auto &row : a.env.rows(ContasBancarias::table()))
        if (row.text(QStringLiteral("nome")) == u"Novo") {
            QCOMPARE(row.text(QStringLiteral("empresa")), QStringLiteral("  1"));
            ++found;
        }
    QCOMPARE(found, 1);
}

// The moc output is included below because the Q_OBJECT class is declared in a .cpp file; without
// it the class has no meta-object code to link.
FAT_WINDOW_TEST_MAIN(TstBancos)
#include "tst_bancos.moc"
