#include "lookup/pcategor.h"
#include "record_fixture.h"

#include "ui/session.h"

#include <QPointer>

using namespace fattest;
using fat::lookup::Pcategor;
using Kind = fat::ui::RecordingMessages::Kind;

// The record-window protocol on its reference member, the categories window.
class TestRecordWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> env;
    QPointer<Pcategor> w;

    void openWindow()
    {
        w = new Pcategor;
        QVERIFY(showActive(w));
    }
    void categories(const QStringList &keys)
    {
        for (const QString &k : keys)
            env->insert(QStringLiteral("geral.categori"),
                        {{QStringLiteral("cate"), k}, {QStringLiteral("nome"), QStringLiteral("Nome ") + k}});
    }
    QStringList storedKeys()
    {
        QStringList out;
        for (const auto &r : env->rows(QStringLiteral("geral.categori")))
            out << r.text(QStringLiteral("cate")) + u'=' + r.text(QStringLiteral("nome"));
        return out;
    }
    void toEditPage() { w->pages()->setCurrentIndex(1); }

private slots:
    void init() { env = std::make_unique<WindowTestEnv>(); }
    void cleanup()
    {
        delete w;
        env.reset();
    }

    void includesAndSaves()
    {
        categories({QStringLiteral("B")});
        openWindow();
        toEditPage();
        click(w, "IncluirSalvar");
        QVERIFY(w->incluindo());
        QVERIFY(w->keyBox()->hasFocus());
        typeInto(w->keyBox(), QStringLiteral("A"));
        typeInto(w->nameBox(), QStringLiteral("Primeira"));
        click(w, "IncluirSalvar");
        QVERIFY(w->browsing());
        QCOMPARE(env->messages().shown.size(), 0);
        QCOMPARE(storedKeys(), (QStringList{QStringLiteral("A=Primeira"), QStringLiteral("B=Nome B")}));
        QCOMPARE(w->currentRow()->text(QStringLiteral("cate")), QStringLiteral("A"));
        QCOMPARE(w->currentIndex(), 0);
    }
};

FAT_WINDOW_TEST_MAIN(TestRecordWindow)
#include "tst_recordwindow.moc"
