/*
 * Checks the rules of the company register: alignment of codes and phones, the messages for
 * missing fields, the quick search, the movements that refuse a deletion, and the one-line
 * address. The quick search and movement tests each build their own AdminInstallation, so their
 * rows do not reach another test; the others work on rows in memory or on the built-in dictionary.
 * That last check compares the tables' company code fields with the delete rules, so it also
 * covers tables added later.
 */
#include "admin_fixture.h"

#include "shell/admin/companyrules.h"
#include "shell/admin/userrules.h"

#include <QtTest>

using namespace fat::admin;
using fat::data::Row;

namespace {
// Fills the fields that presalva requires of a new company, so a test can leave one out by passing
// it empty. The code is aligned here, and "7" becomes "  7".
Row company(const QString &code, const QString &razao)
{
    Row r;
    r.set(QStringLiteral("numero"), CompanyRules::alignCode(code));
    r.set(QStringLiteral("razao"), razao);
    r.set(QStringLiteral("logradouro"), QStringLiteral("Rua A"));
    r.set(QStringLiteral("bairro"), QStringLiteral("Centro"));
    r.set(QStringLiteral("cidade"), QStringLiteral("Lins"));
    r.set(QStringLiteral("ufempresa"), QStringLiteral("SP"));
    return r;
}

// Keeps the order of the messages, so comparing the lists also checks their sequence.
QStringList texts(const QList<CheckMessage> &messages)
{
    QStringList out;
    for (const auto &m : messages)
        out << m.text;
    return out;
}
} // namespace

class TestCompany : public QObject
{
    Q_OBJECT
private slots:
    void alignment();
    void presalvaInOrder();
    void emptiedOnEdit();
    void quickSearch();
    void everyCompanyCodeHolderIsARule();
    void movementsKeepTheCode();
    void endereco();
};

void TestCompany::alignment()
{
    QCOMPARE(CompanyRules::alignCode(QStringLiteral("7")), QStringLiteral("  7"));
    // Trailing blanks are removed before the code is right-aligned in three. "A B" already fills
    // the width and keeps its inner blank.
    QCOMPARE(CompanyRules::alignCode(QStringLiteral("7  ")), QStringLiteral("  7"));
    QCOMPARE(CompanyRules::alignCode(QStringLiteral("A B")), QStringLiteral("A B"));
    // Ten digits get two leading blanks, which makes a width of twelve.
    QCOMPARE(CompanyRules::alignPhone(QStringLiteral("1433221100")), QStringLiteral("  1433221100"));
}

void TestCompany::presalvaInOrder()
{
    // An empty row must yield all six messages at once: the check collects them and does not stop
    // at the first.
    const auto all = CompanyRules::presalva(Row(), false);
    QCOMPARE(texts(all), (QStringList{QStringLiteral("Empresa - não informada."), QStringLiteral("Razão - não informada."),
                                      QStringLiteral("Logradouro - não informado."), QStringLiteral("Bairro - não informado."),
                                      QStringLiteral("Cidade - não informada."),
                                      QStringLiteral("Unidade Federativa - não informada.")}));
    for (const auto &m : all)
        QCOMPARE(m.title, QStringLiteral("Atenção ..."));

    // Passing true reports the code as already registered. The text has three spaces before the 7:
    // one separates the words and two belong to the aligned code.
    Row dup = company(QStringLiteral("7"), QString());
    QCOMPARE(texts(CompanyRules::presalva(dup, true)),
             (QStringList{QStringLiteral("Empresa   7 já cadastrado."), QStringLiteral("Razão - não informada.")}));
    // Trade name, number and phone are not required for a new company.
    QVERIFY(CompanyRules::presalva(company(QStringLiteral("7"), QStringLiteral("X")), false).isEmpty());
}

void TestCompany::emptiedOnEdit()
{
    QCOMPARE(CompanyRules::emptiedMessage(QStringLiteral("razao")), QStringLiteral("Razão Social - não informado."));
    QCOMPARE(CompanyRules::emptiedMessage(QStringLiteral("fone")), QStringLiteral("Telefone - não informado."));
    QCOMPARE(CompanyRules::emptiedMessage(QStringLiteral("tipoinscr")),
             QStringLiteral("Tipo de inscrição não informado."));
    QVERIFY(CompanyRules::emptiedMessage(QStringLiteral("email")).isEmpty());
    // A field added to requiredOnEdit without a message of its own fails here.
    for (const QString &f : CompanyRules::requiredOnEdit())
        QVERIFY2(!CompanyRules::emptiedMessage(f).isEmpty(), qPrintable(f));
}

void TestCompany::quickSearch()
{
    AdminInstallation inst;
    auto empresa = inst.table(EmpresaTable);
    // The first company by code, "Zeta", is the last by name, so a fallback in code order cannot
    // be mistaken for one in name order. The two spellings of "alfa" show whether case counts.
    for (auto [code, name] : {std::pair{"1", "Zeta"}, std::pair{"2", "alfa minúscula"}, std::pair{"3", "Beta"},
                              std::pair{"4", "Alfa"}, std::pair{"5", "Abaco"}}) {
        Row r = company(QString::fromLatin1(code), QString::fromUtf8(name));
        QVERIFY(empresa.insert(r).ok());
    }
    // Dereferences the result directly, which relies on quickSearch falling back to a company when
    // nothing matches.
    auto found = [&](const char *text) {
        return CompanyRules::quickSearch(*inst.db, QString::fromUtf8(text))->text(QStringLiteral("razao"));
    };
    QCOMPARE(found("A"), QStringLiteral("Abaco"));
    QCOMPARE(found("Al"), QStringLiteral("Alfa"));
    QCOMPARE(found(" Be "), QStringLiteral("Beta"));
    // Case is respected: "Al" finds "Alfa", while "alf" finds the lower-case name.
    QCOMPARE(found("alf"), QStringLiteral("alfa minúscula"));
    // Nothing begins with it: the first company in code order.
    QCOMPARE(found("Q"), QStringLiteral("Zeta"));
    QCOMPARE(found(""), QStringLiteral("Abaco"));
}

void TestCompany::movementsKeepTheCode()
{
    AdminInstallation inst;
    Row r = company(QStringLiteral("7"), QStringLiteral("Sete"));
    QVERIFY(inst.table(EmpresaTable).insert(r).ok());
    // The insert has set the id on r, which lets the row be read back to show that the leading
    // blanks were stored.
    QCOMPARE(inst.table(EmpresaTable).byId(r.id())->text(QStringLiteral("numero")), QStringLiteral("  7"));
    QVERIFY(!CompanyRules::hasMovements(*inst.db, QStringLiteral("7")));

    // Any table that stamps the company on its rows counts as movement.
    QString movementTable;
    for (const QString &name : inst.db->dictionary().tableNames())
        if (name != EmpresaTable && inst.db->dictionary().table(name)->field(QStringLiteral("empr")))
            if (name == u"fatura.nota" || movementTable.isEmpty())
                movementTable = name;
    QVERIFY(!movementTable.isEmpty());
    auto table = inst.table(movementTable);
    Row m = table.blankRow();
    m.set(QStringLiteral("empr"), QStringLiteral("  7"));
    QVERIFY2(table.insert(m).ok(), qPrintable(movementTable));
    // The code is accepted both bare and aligned, and "8" shows that rows of another company do
    // not count.
    QVERIFY(CompanyRules::hasMovements(*inst.db, QStringLiteral("7")));
    QVERIFY(CompanyRules::hasMovements(*inst.db, QStringLiteral("  7")));
    QVERIFY(!CompanyRules::hasMovements(*inst.db, QStringLiteral("8")));
    // The message trims the code and puts it in upper case, so "  a" appears as "A".
    QCOMPARE(CompanyRules::deleteRefusedText(QStringLiteral("  a")),
             QStringLiteral("Empresa A não pode ser excluida. A mesma possui movimentação."));
}

void TestCompany::endereco()
{
    Row e;
    e.set(QStringLiteral("logradouro"), QStringLiteral(" Rua das Flores "));
    e.set(QStringLiteral("nume"), QStringLiteral("12"));
    e.set(QStringLiteral("bairro"), QStringLiteral("Centro"));
    e.set(QStringLiteral("cidade"), QStringLiteral("Bauru"));
    e.set(QStringLiteral("ufempresa"), QStringLiteral("SP"));
    e.set(QStringLiteral("cep"), QStringLiteral("17012345"));
    // The street is trimmed and the CEP gets its hyphen after the fifth digit. Without a
    // complement there is no slash after the number.
    QCOMPARE(Endereco(e), QStringLiteral("Endereço: Rua das Flores, 12 - Centro - Bauru - SP     CEP: 17012-345"));
    e.set(QStringLiteral("compl"), QStringLiteral(" sala 3"));
    QCOMPARE(Endereco(e), QStringLiteral("Endereço: Rua das Flores, 12/sala 3 - Centro - Bauru - SP     CEP: 17012-345"));
}

void TestCompany::everyCompanyCodeHolderIsARule()
{
    // A table that stamps a company code (named empr, or empresa on the bank accounts) must be
    // among the register's delete rules, or deleting a company leaves its rows orphaned.
    const auto &dict = fat::data::Dictionary::builtin();
    QStringList held;
    // Each rule becomes a key such as "geral.bancos:empresa". The fields of a longer rule are
    // joined by commas, so only a rule on the company field alone matches below.
    for (const auto &rule : dict.require(EmpresaTable).deleteRules)
        held << rule.table + u':' + rule.fields.join(u',');
    for (const QString &name : dict.tableNames()) {
        if (name == EmpresaTable)
            continue;
        const auto *def = dict.table(name);
        // A table that has both fields needs a rule for each.
        for (const char *field : {"empr", "empresa"})
            if (def->field(QString::fromLatin1(field)))
                QVERIFY2(held.contains(name + u':' + QString::fromLatin1(field)), qPrintable(name));
    }
    // The loop checks only fields that exist, so it would pass if the bank accounts lost theirs;
    // this line names that rule outright.
    QVERIFY(held.contains(QStringLiteral("geral.bancos:empresa")));
}

// The moc output is included below because a class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestCompany)
#include "tst_company.moc"
