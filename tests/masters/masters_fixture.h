#pragma once

// Driving the master-record windows as the user does, on a fresh installation per test,
// with a user who holds the cadastros right.
#include "masters/masterwindows.h"
#include "shell/windowregistry.h"
#include "support/windowtest.h"
#include "ui/format.h"
#include "ui/recordwindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace masterst {

// Each test runs on SQLite, and on PostgreSQL when FATURAMENTO_TEST_PG names a server: a test
// class gives `void initTestCase_data() { masterst::addBackendRows(); }` and starts its init()
// with MASTERS_BACKEND(); every Env of the test row is then made on that backend.
void addBackendRows();
QString &currentBackend();
#define MASTERS_BACKEND()                                                                      \
    do {                                                                                       \
        QFETCH_GLOBAL(QString, backend);                                                       \
        if (backend == u"postgresql" && qEnvironmentVariableIsEmpty("FATURAMENTO_TEST_PG"))    \
            QSKIP("PostgreSQL run skipped: FATURAMENTO_TEST_PG is not set");                   \
        masterst::currentBackend() = backend;                                                  \
    } while (0)

struct Env
{
    // An empty backend: the one of the test row (sqlite outside a backend-rowed test).
    explicit Env(bool cadastros = true, const QString &backend = QString());
    std::unique_ptr<fattest::WindowTestEnv> env;
    fattest::WindowTestEnv *operator->() { return env.get(); }
};

fat::ui::WorkWindow *create(const char *name);

template <class W>
W *openWindow(const char *name)
{
    auto *w = qobject_cast<W *>(create(name));
    if (w && !fattest::showActive(w)) {
        delete w;
        return nullptr;
    }
    return w;
}

inline void click(fat::ui::TelaCadastro *w, const char *name)
{
    QTest::mouseClick(w->button(QString::fromLatin1(name)), Qt::LeftButton);
}

inline void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// Moves the focus out of a box as Tab does, so its check runs.
inline void leave(QWidget *box)
{
    QTest::keyClick(box, Qt::Key_Tab);
}

// Puts a value in a masked box as a paste would (a blank inside kept), the box entered first.
inline void putMasked(QLineEdit *box, const QString &value, const QString &mask)
{
    box->setFocus(Qt::MouseFocusReason);
    box->setText(fat::ui::applyMask(value, mask));
}

// Presses Salvar: what the window said on the way.
inline QStringList saveMessages(Env &env, fat::ui::TelaCadastro *w)
{
    env->messages().clear();
    click(w, "IncluirSalvar");
    return env->messages().texts();
}

// Another station (a process of its own) holds the row's lock; this one tries once.
fattest::HelperProcess lockElsewhere(Env &env, const QString &table, qint64 id);

inline QVariant dec(qint64 v) { return QVariant::fromValue(fat::Decimal(v)); }

// A valid CPF / CNPJ from its leading digits.
QString cpfFrom(const QString &nine);
QString cnpjFrom(const QString &twelve);

} // namespace masterst
