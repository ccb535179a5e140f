/*
 * Runs the material listing (Rmateria) and the customer and supplier listings (Prelcli) and checks
 * the pages they send out. init() installs a recording output; a test then inserts rows, opens the
 * window, sets its choices and runs it, and the pages come back in out.sent. They are compared in
 * two ways: listedItems() takes out just which records were printed and in what order, while
 * pageLines() sets a whole page against a golden text. Those texts fit the fixture rows exactly,
 * so changing a row means changing its page too.
 */
#include "masters/prelcli.h"
#include "masters/rmateria.h"
#include "masters_fixture.h"

#include "reports/output.h"
#include "reports/registry.h"
#include "core/text.h"

#include <QButtonGroup>
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

using fat::masters::MaterialSelection;
using fat::masters::Prelcli;
using fat::masters::Rmateria;
using fat::reports::RecordingReportOutput;
using namespace masterst;

// One printed page of each layout, as the engine lays it out from the fixtures below.
const QString GOLDEN_Rcliente = QStringLiteral(R"(FATURAMENTO                                                                            Página 1 de 1
                                                                                          29/12/2026
                                  Cadastro de Clientes - Completo
====================================================================================================
Código Razão social                                       Nome fantasia        Tipo
----------------------------------------------------------------------------------------------------
     7 Jose da Silva                                      Jose
       Santos-SP
       CPF 123.456.789-09

123456 Comercial Alfa Ltda                                Alfa                 Atacado
       Rua das Flores, 10, Centro / Campinas-SP / 13010-000
       CNPJ 11.222.333/0001-81
       Fone (  19)-3333.4444  Contato Maria
       Ramo Comercio


Total de clientes: 2)");
// The stored phone "  1933334444" is cut after four and eight characters, its leading blanks kept,
// which gives (  19)-3333.4444. Customer 7 has no phone, and the column stays blank instead of
// showing an empty mask.
const QString GOLDEN_Rclientr = QStringLiteral(R"(FATURAMENTO                                                                            Página 1 de 1
                                                                                          29/12/2026
                                  Cadastro de Clientes - Resumido
====================================================================================================
Código Razão social                             Telefone         Contato         Cidade/UF
----------------------------------------------------------------------------------------------------
     7 Jose da Silva                                                             Santos/SP
123456 Comercial Alfa Ltda                      (  19)-3333.4444 Maria           Campinas/SP

Total de clientes: 2)");
const QString GOLDEN_Rclients = QStringLiteral(R"(FATURAMENTO                                                                            Página 1 de 1
                                                                                          29/12/2026
                                  Cadastro de Clientes - Sintético
====================================================================================================
Código Razão social                                       Nome fantasia
----------------------------------------------------------------------------------------------------
     7 Jose da Silva                                      Jose
123456 Comercial Alfa Ltda                                Alfa

Total de clientes: 2)");
// The supplier's phone has only ten digits, "8133330000", and is cut at the same places as a
// customer's: 8133, 3300, 00. The fixture gives no street, tax number or contact, and the parts
// for them are left out, not printed empty.
const QString GOLDEN_Rfornec = QStringLiteral(R"(FATURAMENTO                                                                            Página 1 de 1
                                                                                          29/12/2026
                                Cadastro de Fornecedores - Completo
====================================================================================================
Código Razão social                                       Nome fantasia        Tipo
----------------------------------------------------------------------------------------------------
     5 Fornecedora Beta SA                                Beta                 Atacado
       Recife-PE
       Fone (8133)-3300.00


Total de fornecedores: 1)");
const QString GOLDEN_Rfornecr = QStringLiteral(R"(FATURAMENTO                                                                            Página 1 de 1
                                                                                          29/12/2026
                                Cadastro de Fornecedores - Resumido
====================================================================================================
Código Razão social                             Telefone         Contato         Cidade/UF
----------------------------------------------------------------------------------------------------
     5 Fornecedora Beta SA                      (8133)-3300.00                   Recife/PE

Total de fornecedores: 1)");
// Materials in code order. F6 and G7 are missing because the window opens on active materials; D4
// has no class and keeps an empty column. The last column is the unit's description, found through
// UN in geral.unidade.
const QString GOLDEN_Lmateria = QStringLiteral(R"(FATURAMENTO                                                                            Página 1 de 1
                                                                                          29/12/2026
                                  Relação de Materiais por Código
====================================================================================================
Código          Descrição                                     Un. Categ. Classif. Unidade
----------------------------------------------------------------------------------------------------
A1              Parafuso                                      UN  CAT1   K1       Unidade
B2              Arruela                                       UN  CAT2   K2       Unidade
C3              Porca                                         UN  CAT1   K3       Unidade
D4              Sem classe                                    UN  CAT1            Unidade
E5              Categoria minuscula                           UN  cat9   K1       Unidade

Total de materiais: 5)");
const QString GOLDEN_Lmatnome = QStringLiteral(R"(FATURAMENTO                                                                            Página 1 de 1
                                                                                          29/12/2026
                                   Relação de Materiais por Nome
====================================================================================================
Descrição                                     Código          Un. Categ. Classif. Unidade
----------------------------------------------------------------------------------------------------
Arruela                                       B2              UN  CAT2   K2       Unidade
Categoria minuscula                           E5              UN  cat9   K1       Unidade
Parafuso                                      A1              UN  CAT1   K1       Unidade
Porca                                         C3              UN  CAT1   K3       Unidade
Sem classe                                    D4              UN  CAT1            Unidade

Total de materiais: 5)");
// The category moves from a column into a heading above each group. cat9 has no row in
// geral.categori, so its heading is the bare code, and its material is still listed. Group counts
// add up to the total: 3 + 1 + 1 = 5.
const QString GOLDEN_Lmatcat = QStringLiteral(R"(FATURAMENTO                                                                            Página 1 de 1
                                                                                          29/12/2026
                                 Relação de Materiais por Categoria
====================================================================================================
Código          Descrição                                     Un. Classif. Unidade
----------------------------------------------------------------------------------------------------

Categoria: CAT1 - Ferragens
A1              Parafuso                                      UN  K1       Unidade
C3              Porca                                         UN  K3       Unidade
D4              Sem classe                                    UN           Unidade
  Materiais no grupo: 3

Categoria: CAT2 - Tintas
B2              Arruela                                       UN  K2       Unidade
  Materiais no grupo: 1

Categoria: cat9
E5              Categoria minuscula                           UN  K1       Unidade
  Materiais no grupo: 1

Total de materiais: 5)");
// Materials without a class form a group of their own, ahead of K1, under a wording that stands in
// for the empty code. Inside a group the items run by code, A1 before E5.
const QString GOLDEN_Lmatclas = QStringLiteral(R"(FATURAMENTO                                                                            Página 1 de 1
                                                                                          29/12/2026
                               Relação de Materiais por Classificação
====================================================================================================
Código          Descrição                                     Un. Categ. Unidade
----------------------------------------------------------------------------------------------------

Classificação: (sem código)
D4              Sem classe                                    UN  CAT1   Unidade
  Materiais no grupo: 1

Classificação: K1 - Primeira
A1              Parafuso                                      UN  CAT1   Unidade
E5              Categoria minuscula                           UN  cat9   Unidade
  Materiais no grupo: 2

Classificação: K2 - Segunda
B2              Arruela                                       UN  CAT2   Unidade
  Materiais no grupo: 1

Classificação: K3 - Terceira
C3              Porca                                         UN  CAT1   Unidade
  Materiais no grupo: 1

Total de materiais: 5)");

class TstListings : public QObject
{
    Q_OBJECT
    std::unique_ptr<Env> env;
    // Lent by address to ReportOutput in init(), so it has to outlive that loan: cleanup()
    // uninstalls it before the object can go.
    RecordingReportOutput out;
    QPointer<Rmateria> rm;
    QPointer<Prelcli> pl;

    // ativo 1 is active and 2 inactive; materials() also uses 0, which is neither. The unit
    // defaults to UN, the only one materials() registers, so its items find a unit description.
    void material(const char *item, const char *nome, const char *cate, const char *clas, int ativo, const char *unid = "UN")
    {
        (*env)->insert(QStringLiteral("geral.material"),
                       {{"item", QString::fromUtf8(item)}, {"nome", QString::fromUtf8(nome)}, {"cate", QString::fromUtf8(cate)},
                        {"clas", QString::fromUtf8(clas)}, {"unid", QString::fromUtf8(unid)}, {"ativo", dec(ativo)}});
    }
    // Fits only tables whose description field is called nome; geral.tipocf and geral.ramoativ use
    // descr and are filled directly by the tests.
    void code(const char *table, const char *field, const char *value, const char *nome)
    {
        (*env)->insert(QString::fromLatin1(table), {{QString::fromLatin1(field), QString::fromUtf8(value)}, {"nome", QString::fromUtf8(nome)}});
    }
    // The common stock of the material tests. The first three are plain, and the other four each
    // cover a special case. The golden pages and the expected item lists rest on these rows.
    void materials()
    {
        code("geral.categori", "cate", "CAT1", "Ferragens");
        code("geral.categori", "cate", "CAT2", "Tintas");
        code("geral.classifi", "clas", "K1", "Primeira");
        code("geral.classifi", "clas", "K2", "Segunda");
        code("geral.classifi", "clas", "K3", "Terceira");
        code("geral.unidade", "unid", "UN", "Unidade");
        material("A1", "Parafuso", "CAT1", "K1", 1);
        material("B2", "Arruela", "CAT2", "K2", 1);
        material("C3", "Porca", "CAT1", "K3", 1);
        // No class: it has to survive the class bounds the window opens with, which run from K1 to
        // K3.
        material("D4", "Sem classe", "CAT1", "", 1);
        material("E5", "Categoria minuscula", "cat9", "K1", 1);
        material("F6", "Inativo", "CAT2", "K2", 2);
        // Neither active nor inactive, so it appears only when the window is asked for every
        // material.
        material("G7", "Situacao zero", "CAT2", "K2", 0);
    }
    // Reads the item codes back from the last report sent, line by line, so the result keeps the
    // printed order and would show a code twice if it were printed twice. A line is split at
    // blanks and a code must match a whole word, wherever it stands: the line for C3 holds C3,
    // Porca, UN, CAT1, K3 and Unidade, and yields C3 alone.
    QStringList listedItems()
    {
        QStringList items;
        if (out.sent.isEmpty())
            return items;
        // The item codes as the detail lines begin with them (or hold them, by name).
        for (const QStringList &page : out.sent.last().pages.pages)
            for (const QString &line : page)
                for (const char *c : {"A1", "B2", "C3", "D4", "E5", "F6", "G7"})
                    if (line.split(u' ', Qt::SkipEmptyParts).contains(QString::fromLatin1(c)))
                        items << QString::fromLatin1(c);
        return items;
    }
    // The trade name is the first ten characters of the name: "Tres Atacado segundo" gives "Tres
    // Ataca". Customers made here are active.
    void customer(qint64 clie, const char *nome, const char *tipo)
    {
        (*env)->insert(QStringLiteral("geral.clientes"), {{"clie", dec(clie)}, {"nome", QString::fromUtf8(nome)},
                                                          {"fanta", QString::fromUtf8(nome).left(10)}, {"tipo", QString::fromLatin1(tipo)},
                                                          {"ativo", dec(1)}});
    }

    // The page as printed, line by line without trailing blanks; dumped when asked, to
    // review a changed layout.
    static QStringList pageLines(const fat::reports::ReportPages &pages)
    {
        QStringList lines;
        // Only the first page is compared. value(0) yields an empty page when the report has none,
        // so the comparison fails and the access does not.
        for (const QString &l : pages.pages.value(0))
            lines << fat::rtrim(l);
        // Blank lines at the foot go, since the golden texts end on their total line; blank lines
        // inside the page stay and are compared.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (qEnvironmentVariableIsSet("FAT_DUMP_GOLDEN"))
            qInfo().noquote() << "\n" << lines.join(u'\n');
        return lines;
    }

private slots:
    // Qt Test calls this before every data row, so each row gets a new database. The record of
    // sent reports is emptied too, because out lives as long as the test object does.
    void init()
    {
        env = std::make_unique<Env>();
        out.sent.clear();
        fat::reports::ReportOutput::install(&out);
        delete create("pcomissi"); // registers the layouts
    }
    // Runs after every data row, also when the test returned early. The windows go first, while
    // the output and the database they may use still exist.
    void cleanup()
    {
        delete rm;
        delete pl;
        fat::reports::ReportOutput::install(nullptr);
        env.reset();
    }

    // An empty text means that the bound stays as the window opened it.
    void materialSelections_data()
    {
        QTest::addColumn<int>("category");  // entry of Tcate
        QTest::addColumn<QString>("classFrom");
        QTest::addColumn<QString>("classTo");
        QTest::addColumn<QString>("itemFrom");
        QTest::addColumn<QString>("itemTo");
        QTest::addColumn<int>("situation");
        QTest::addColumn<QStringList>("items");
        // D4 has no class, and yet it is listed under bounds that read K1 to K3: bounds left as
        // opened do not filter it out.
        QTest::newRow("as opened: open bounds") << 0 << "" << "" << "" << "" << 0 << QStringList{"A1", "B2", "C3", "D4", "E5"};
        QTest::newRow("inactive") << 0 << "" << "" << "" << "" << 1 << QStringList{"F6"};
        QTest::newRow("every material, status 0 too") << 0 << "" << "" << "" << "" << 2
                                                     << QStringList{"A1", "B2", "C3", "D4", "E5", "F6", "G7"};
        // Entry 0 stands for all categories, so CAT1 is entry 1 and CAT2 entry 2.
        QTest::newRow("one category") << 1 << "" << "" << "" << "" << 0 << QStringList{"A1", "C3", "D4"};
        QTest::newRow("classes narrowed") << 0 << "K2" << "K2" << "" << "" << 0 << QStringList{"B2"};
        // The full entry text is taken like the bare code above. The upper bound stays at K3,
        // which lets in C3; D4, without a class, drops out now that the range is narrowed.
        QTest::newRow("from a class on") << 0 << "K2       - Segunda" << "" << "" << "" << 0 << QStringList{"B2", "C3"};
        // Both ends are included. The class bounds are untouched, so D4 stays in.
        QTest::newRow("materials narrowed") << 0 << "" << "" << "B2" << "D4" << 0 << QStringList{"B2", "C3", "D4"};
        // CAT2 holds only K2 materials, so asking for K3 within it leaves nothing.
        QTest::newRow("nothing selected") << 2 << "K3" << "K3" << "" << "" << 0 << QStringList();
    }
    void materialSelections()
    {
        QFETCH(int, category);
        QFETCH(QString, classFrom);
        QFETCH(QString, classTo);
        QFETCH(QString, itemFrom);
        QFETCH(QString, itemTo);
        QFETCH(int, situation);
        QFETCH(QStringList, items);
        materials();
        // The highest code on file. Though inactive, it sets the upper item bound the window opens
        // with, as checked below.
        material("H8", "Outra tinta", "CAT2", "K2", 2);
        rm = openWindow<Rmateria>("rmateria");
        QVERIFY(rm);
        // The opening state has to be checked here, before the row's choices change it. A bound
        // shows the code filled up with blanks, then a dash and the description.
        QCOMPARE(rm->category()->currentText(), QStringLiteral("<Todas as categorias>"));
        QCOMPARE(rm->classFrom()->currentText(), QStringLiteral("K1       - Primeira"));
        QCOMPARE(rm->classTo()->currentText(), QStringLiteral("K3       - Terceira"));
        QCOMPARE(rm->itemFrom()->currentText(), QStringLiteral("A1              - Parafuso"));
        QCOMPARE(rm->itemTo()->currentText(), QStringLiteral("H8              - Outra tinta"));
        QCOMPARE(rm->situation()->currentText(), QStringLiteral("Ativos"));
        rm->category()->setCurrentIndex(category);
        if (!classFrom.isEmpty())
            rm->classFrom()->setEditText(classFrom);
        if (!classTo.isEmpty())
            rm->classTo()->setEditText(classTo);
        if (!itemFrom.isEmpty())
            rm->itemFrom()->setEditText(itemFrom);
        if (!itemTo.isEmpty())
            rm->itemTo()->setEditText(itemTo);
        rm->situation()->setCurrentIndex(situation);
        (*env)->messages().clear();
        // The button itself is pressed, found by its object name, so its wiring to the preview is
        // covered as well.
        QTest::mouseClick(rm->findChild<QAbstractButton *>(QStringLiteral("Video")), Qt::LeftButton);
        // An empty selection must send no report at all and must warn the user instead.
        if (items.isEmpty()) {
            QVERIFY(out.sent.isEmpty());
            QCOMPARE((*env)->messages().lastText(), QStringLiteral("Não foi selecionado nenhum registro."));
            QCOMPARE((*env)->messages().shown.last().title, QStringLiteral("Atenção!!!"));
            return;
        }
        QCOMPARE(out.sent.size(), 1);
        QCOMPARE(out.sent.first().kind, RecordingReportOutput::Kind::Preview);
        QStringList got = listedItems();
        got.removeAll(QStringLiteral("H8"));
        QCOMPARE(got, items);
    }

    // The lists follow from the rows of materials(). By name: Arruela, Categoria minuscula,
    // Parafuso, Porca, Sem classe, hence B2, E5, A1, C3, D4. By classification the empty class
    // comes first, then K1 with A1 and E5, K2 with B2 and K3 with C3.
    void eachOrderItsLayout_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("code") << 0 << "Lmateria" << QStringList{"A1", "B2", "C3", "D4", "E5"};
        QTest::newRow("name") << 1 << "Lmatnome" << QStringList{"B2", "E5", "A1", "C3", "D4"};
        QTest::newRow("category") << 2 << "Lmatcat" << QStringList{"A1", "C3", "D4", "B2", "E5"};
        QTest::newRow("classification") << 3 << "Lmatclas" << QStringList{"D4", "A1", "E5", "B2", "C3"};
    }
    void eachOrderItsLayout()
    {
        QFETCH(int, order);
        QFETCH(QString, layout);
        QFETCH(QStringList, items);
        materials();
        rm = openWindow<Rmateria>("rmateria");
        QVERIFY(rm);
        rm->order()->setCurrentIndex(order);
        QVERIFY(rm->run(false));
        QCOMPARE(out.sent.last().kind, RecordingReportOutput::Kind::Print);
        // The combo index is cast straight to the enumeration, so the combo entries and the values
        // of MaterialSelection::Order have to keep the same sequence.
        QCOMPARE(fat::masters::materialLayout(static_cast<MaterialSelection::Order>(order)), layout);
        QCOMPARE(out.sent.last().pages.title, fat::reports::ReportRegistry::instance().find(layout)->title);
        QCOMPARE(listedItems(), items);
    }

    void materialGoldenPages_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("page");
        QTest::newRow("Lmateria") << 0 << GOLDEN_Lmateria;
        QTest::newRow("Lmatnome") << 1 << GOLDEN_Lmatnome;
        QTest::newRow("Lmatcat") << 2 << GOLDEN_Lmatcat;
        QTest::newRow("Lmatclas") << 3 << GOLDEN_Lmatclas;
    }
    void materialGoldenPages()
    {
        QFETCH(int, order);
        QFETCH(QString, page);
        materials();
        rm = openWindow<Rmateria>("rmateria");
        QVERIFY(rm);
        // The date is printed in the page heading, so it has to be fixed before the run, or the
        // golden text would match on one day only.
        rm->setReportDate(QDate(2026, 12, 29));
        rm->order()->setCurrentIndex(order);
        QVERIFY(rm->run(true));
        QCOMPARE(pageLines(out.sent.last().pages), page.split(u'\n'));
    }

    // Five customer types cover the odd cases: T1 and T3 share a description, T4 has an empty one
    // and T5 has no customers.
    void typeFilter()
    {
        (*env)->insert(QStringLiteral("geral.tipocf"), {{"codigo", "T1"}, {"descr", "Atacado"}});
        (*env)->insert(QStringLiteral("geral.tipocf"), {{"codigo", "T2"}, {"descr", "Varejo"}});
        (*env)->insert(QStringLiteral("geral.tipocf"), {{"codigo", "T3"}, {"descr", "Atacado"}});
        (*env)->insert(QStringLiteral("geral.tipocf"), {{"codigo", "T4"}, {"descr", ""}});
        (*env)->insert(QStringLiteral("geral.tipocf"), {{"codigo", "T5"}, {"descr", "Sem clientes"}});
        customer(1, "Um Atacado", "T1");
        customer(2, "Dois Varejo", "T2");
        customer(3, "Tres Atacado segundo", "T3");
        customer(4, "Quatro sem descricao", "T4");
        pl = openWindow<Prelcli>("prelcli");
        QVERIFY(pl);
        QStringList entries;
        for (int i = 0; i < pl->types()->count(); ++i)
            entries << pl->types()->itemText(i);
        // Types are offered by description: the shared one appears once, the empty one not at all,
        // and the unused one is kept.
        QCOMPARE(entries, (QStringList{"<Todos>", "Atacado", "Varejo", "Sem clientes"}));
        QCOMPARE(pl->kinds()->buttons().size(), 3);
        QCOMPARE(pl->kinds()->button(2)->text(), QStringLiteral("Sintetico"));
        QCOMPARE(pl->kinds()->checkedId(), 0);
        QCOMPARE(pl->orders()->checkedId(), 0);
        // Names are looked for with a blank after them, on lines that begin with a blank. Customer
        // lines do, because a one-digit code is set to the right of its column: "     1 Um
        // Atacado".
        const auto listed = [this] {
            QStringList names;
            for (const QStringList &page : out.sent.last().pages.pages)
                for (const QString &line : page)
                    for (const char *n : {"Um", "Dois", "Tres", "Quatro"})
                        if (line.contains(QStringLiteral("%1 ").arg(QString::fromLatin1(n))) && line.startsWith(u' '))
                            names << QString::fromLatin1(n);
            return names;
        };
        pl->kinds()->button(2)->setChecked(true);
        pl->types()->setCurrentIndex(1);
        QVERIFY(pl->run(true));
        QCOMPARE(out.sent.last().pages.title, fat::reports::ReportRegistry::instance().find(QStringLiteral("Rclients"))->title);
        // The first type of a shared description.
        QCOMPARE(listed(), QStringList{"Um"});
        pl->types()->setCurrentIndex(3);
        // A type without customers still yields a report. If none were sent, last() would be the
        // previous one and listed() would return Um again.
        QVERIFY(pl->run(true));
        QCOMPARE(listed(), QStringList());
        pl->types()->setCurrentIndex(0);
        pl->orders()->button(1)->setChecked(true);
        QVERIFY(pl->run(true));
        QCOMPARE(listed(), (QStringList{"Dois", "Quatro", "Tres", "Um"}));
    }

    void kindsPickTheirLayouts_data()
    {
        QTest::addColumn<bool>("suppliers");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("page");
        QTest::newRow("Rcliente") << false << 0 << "Rcliente" << GOLDEN_Rcliente;
        QTest::newRow("Rclientr") << false << 1 << "Rclientr" << GOLDEN_Rclientr;
        QTest::newRow("Rclients") << false << 2 << "Rclients" << GOLDEN_Rclients;
        QTest::newRow("Rfornec") << true << 0 << "Rfornec" << GOLDEN_Rfornec;
        QTest::newRow("Rfornecr") << true << 1 << "Rfornecr" << GOLDEN_Rfornecr;
    }
    // Customer 123456 has address, phone, contact and line of business, and customer 7 lacks most
    // of these, so the pages show lines both present and left out. The higher code is inserted
    // first, which proves the sorting. cnpjFrom() and cpfFrom() add the check digits seen on the
    // page: 112223330001 becomes 11.222.333/0001-81.
    void kindsPickTheirLayouts()
    {
        QFETCH(bool, suppliers);
        QFETCH(int, kind);
        QFETCH(QString, layout);
        (*env)->insert(QStringLiteral("geral.tipocf"), {{"codigo", "T1"}, {"descr", "Atacado"}});
        (*env)->insert(QStringLiteral("geral.ramoativ"), {{"codigo", "R1"}, {"descr", "Comercio"}});
        (*env)->insert(QStringLiteral("geral.clientes"),
                       {{"clie", dec(123456)}, {"nome", "Comercial Alfa Ltda"}, {"fanta", "Alfa"}, {"tipo", "T1"}, {"ramo", "R1"},
                        {"logra", "Rua das Flores"}, {"nume", "10"}, {"bair", "Centro"}, {"cida", "Campinas"}, {"esta", "SP"},
                        {"cep", "13010000"}, {"cgc", cnpjFrom(QStringLiteral("112223330001"))}, {"fone1", "  1933334444"},
                        {"contato", "Maria"}, {"ativo", dec(1)}});
        (*env)->insert(QStringLiteral("geral.clientes"),
                       {{"clie", dec(7)}, {"nome", "Jose da Silva"}, {"fanta", "Jose"}, {"cpf", cpfFrom(QStringLiteral("123456789"))},
                        {"cida", "Santos"}, {"esta", "SP"}, {"ativo", dec(1)}});
        (*env)->insert(QStringLiteral("geral.forneced"),
                       {{"forn", dec(5)}, {"nome", "Fornecedora Beta SA"}, {"fanta", "Beta"}, {"tipo", "T1"}, {"cida", "Recife"},
                        {"esta", "PE"}, {"fone1", "8133330000"}});
        // One class serves both registers; the window name decides which, and the supplier one
        // offers no third kind.
        pl = openWindow<Prelcli>(suppliers ? "prelfor" : "prelcli");
        QVERIFY(pl);
        QCOMPARE(pl->kinds()->buttons().size(), suppliers ? 2 : 3);
        pl->setReportDate(QDate(2026, 12, 29));
        pl->kinds()->button(kind)->setChecked(true);
        QVERIFY(pl->run(true));
        QCOMPARE(out.sent.last().pages.title, fat::reports::ReportRegistry::instance().find(layout)->title);
        QFETCH(QString, page);
        QCOMPARE(pageLines(out.sent.last().pages), page.split(u'\n'));
    }
};

FAT_WINDOW_TEST_MAIN(TstListings)
#include "tst_listings.moc"
