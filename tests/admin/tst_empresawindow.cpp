#include "admin_fixture.h"

#include "shell/admin/companyrules.h"
#include "shell/admin/empresa.h"
#include "ui/session.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace fat::admin;
using fat::data::Row;

namespace {
void addCompany(AdminInstallation &inst, const char *code, const char *razao)
{
    Row r;
    r.set(QStringLiteral("numero"), CompanyRules::alignCode(QString::fromLatin1(code)));
    r.set(QStringLiteral("razao"), QString::fromUtf8(razao));
    QVERIFY(inst.table(EmpresaTable).insert(r).ok());
}

void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}
} // namespace

class TestEmpresaWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        inst = std::make_unique<AdminInstallation>();
        auto &session = fat::ui::Session::instance();
        session.reset();
        session.setDatabase(inst->db.get());
    }
    void cleanup()
    {
        fat::ui::Session::instance().reset();
        fat::ui::Session::instance().setDatabase(nullptr);
        inst.reset();
    }
    void selectedCompanyFollowsTheRegister();
    void newCompanyCodeRightAligned();
    void requiredFieldsInOrder();
    void codeWithMovementsCannotChange();
    void tabFollowsTheEditPage();
    void sizeHoldsTheEditPage();

private:
    std::unique_ptr<AdminInstallation> inst;
};

void TestEmpresaWindow::selectedCompanyFollowsTheRegister()
{
    addCompany(*inst, "1", "Zeta");
    addCompany(*inst, "2", "Alfa");
    addCompany(*inst, "3", "Beta");
    auto &session = fat::ui::Session::instance();
    session.selectCompany(QStringLiteral("  2"));

    Empresa w;
    w.show();
    QCOMPARE(w.currentRow()->text(QStringLiteral("razao")), QStringLiteral("Alfa"));
    QCOMPARE(session.companyNumero(), QStringLiteral("  2"));
    QStringList headers;
    for (int c = 0; c < w.grid()->model()->columnCount(); ++c)
        headers << w.grid()->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"Empresa", "Razão Social", "Fantasia", "Tipo de Plano"}));
    QCOMPARE(w.grid()->model()->index(1, 0).data().toString(), QStringLiteral("  2"));
    w.posterior();
    QCOMPARE(session.companyNumero(), QStringLiteral("  3"));
    w.primeiro();
    QCOMPARE(session.companyNumero(), QStringLiteral("  1"));

    QTest::keyClicks(w.searchBox(), QStringLiteral("B"));
    QCOMPARE(w.currentRow()->text(QStringLiteral("razao")), QStringLiteral("Beta"));
    QCOMPARE(session.companyNumero(), QStringLiteral("  3"));
    w.searchBox()->clear();
    QTest::keyClicks(w.searchBox(), QStringLiteral("Q"));
    QCOMPARE(session.companyNumero(), QStringLiteral("  1"));
}

void TestEmpresaWindow::newCompanyCodeRightAligned()
{
    Empresa w;
    w.show();
    w.pages()->setCurrentIndex(1);
    w.oitoBotoes(1);
    QVERIFY(w.incluindo());
    type(w.keyBox(), QStringLiteral("7"));
    type(w.nameBox(), QStringLiteral("Sete Comercio"));
    type(w.box(QStringLiteral("Tlogra")), QStringLiteral("Rua A"));
    type(w.box(QStringLiteral("Tbair")), QStringLiteral("Centro"));
    type(w.box(QStringLiteral("Tcida")), QStringLiteral("Lins"));
    type(w.box(QStringLiteral("Testa")), QStringLiteral("sp"));
    type(w.box(QStringLiteral("Tfone")), QStringLiteral("1433221100"));
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QVERIFY2(!w.incluindo(), qPrintable(inst->messages.texts().join(u'|')));

    const auto row = inst->table(EmpresaTable).first();
    QCOMPARE(row->text(QStringLiteral("numero")), QStringLiteral("  7"));
    QCOMPARE(row->text(QStringLiteral("ufempresa")), QStringLiteral("SP"));
    QCOMPARE(row->text(QStringLiteral("fone")), QStringLiteral("  1433221100"));
    QCOMPARE(fat::ui::Session::instance().companyNumero(), QStringLiteral("  7"));

    // The same code again is refused by the window's own test.
    inst->messages.clear();
    w.oitoBotoes(1);
    type(w.keyBox(), QStringLiteral("7"));
    type(w.nameBox(), QStringLiteral("Outra"));
    type(w.box(QStringLiteral("Tlogra")), QStringLiteral("Rua B"));
    type(w.box(QStringLiteral("Tbair")), QStringLiteral("Centro"));
    type(w.box(QStringLiteral("Tcida")), QStringLiteral("Lins"));
    type(w.box(QStringLiteral("Testa")), QStringLiteral("SP"));
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QVERIFY(w.incluindo());
    QCOMPARE(inst->messages.texts(), QStringList{QStringLiteral("Empresa   7 já cadastrado.")});
    w.oitoBotoes(2);
}

void TestEmpresaWindow::requiredFieldsInOrder()
{
    Empresa w;
    w.show();
    w.pages()->setCurrentIndex(1);
    w.oitoBotoes(1);
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QVERIFY(w.incluindo());
    QCOMPARE(inst->messages.texts(),
             (QStringList{QStringLiteral("Empresa - não informada."), QStringLiteral("Razão - não informada."),
                          QStringLiteral("Logradouro - não informado."), QStringLiteral("Bairro - não informado."),
                          QStringLiteral("Cidade - não informada."),
                          QStringLiteral("Unidade Federativa - não informada.")}));
    QVERIFY(inst->table(EmpresaTable).rows().isEmpty());
}

void TestEmpresaWindow::codeWithMovementsCannotChange()
{
    addCompany(*inst, "7", "Sete");
    Row nota = inst->table(QStringLiteral("fatura.nota")).blankRow();
    nota.set(QStringLiteral("empr"), QStringLiteral("  7"));
    nota.set(QStringLiteral("nota"), QStringLiteral("1"));
    QVERIFY(inst->table(QStringLiteral("fatura.nota")).insert(nota).ok());

    Empresa w;
    w.show();
    w.pages()->setCurrentIndex(1);
    w.oitoBotoes(2);
    QVERIFY(w.alterando());
    type(w.keyBox(), QStringLiteral("8"));
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QVERIFY(w.browsing());
    QVERIFY(inst->messages.texts().contains(CompanyRules::codeChangeRefusedText(QStringLiteral("  7"))));
    QCOMPARE(inst->table(EmpresaTable).first()->text(QStringLiteral("numero")), QStringLiteral("  7"));

    // Without movements the code may change.
    QVERIFY(inst->table(QStringLiteral("fatura.nota")).remove(nota.id()).ok());
    inst->messages.clear();
    w.oitoBotoes(2);
    type(w.keyBox(), QStringLiteral("8"));
    QTest::mouseClick(w.button(QStringLiteral("IncluirSalvar")), Qt::LeftButton);
    QCOMPARE(inst->table(EmpresaTable).first()->text(QStringLiteral("numero")), QStringLiteral("  8"));
}

void TestEmpresaWindow::tabFollowsTheEditPage()
{
    Empresa w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages()->setCurrentIndex(1);
    w.oitoBotoes(1);
    QVERIFY(w.keyBox()->hasFocus());
    QTest::keyClicks(w.keyBox(), QStringLiteral("1"));
    QTest::keyClick(w.keyBox(), Qt::Key_Tab);
    QVERIFY(w.nameBox()->hasFocus());
    QTest::keyClicks(w.nameBox(), QStringLiteral("Um Comercio"));
    QTest::keyClick(w.nameBox(), Qt::Key_Tab);
    QLineEdit *fantasia = w.box(QStringLiteral("Tfanta"));
    QVERIFY(fantasia->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Um"));
    QCOMPARE(fantasia->text(), QStringLiteral("Um"));

    // The rest of the page in its order, the type of inscription last.
    const char *order[] = {"Tcgc", "Timuni", "Tiesta", "Tlogra", "Tnume", "Tcompl", "Tbair", "Tcida", "Testa",
                           "Tcep", "Tcodimuni", "Tfone", "Tfax", "Temail", "Thome", "Trespon", "Tcargo", "Tcpf",
                           "Ttipo"};
    for (const char *name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }
    w.oitoBotoes(2);
}

void TestEmpresaWindow::sizeHoldsTheEditPage()
{
    // Inside the work area, as the shell opens it: nothing of the edit page is cut off.
    QMdiArea area;
    area.resize(1024, 900);
    area.show();
    auto *w = new Empresa;
    QMdiSubWindow *sub = area.addSubWindow(w);
    sub->show();
    sub->resize(800, 420);
    QVERIFY(w->height() >= w->minimumSizeHint().height());
    QVERIFY(w->width() >= w->minimumSizeHint().width());
    QVERIFY(w->editPage()->height() >= w->editPage()->minimumSizeHint().height());
}

QTEST_MAIN(TestEmpresaWindow)
#include "tst_empresawindow.moc"
