#pragma once

// Driving the outgoing invoice window as the user does, on a fresh installation per test:
// a user with the notas right, companies "  1" and "  2", the first selected.
#include "documents/invoice.h"
#include "invoices_out/pnota.h"
#include "support/windowtest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace pnotat {

struct InvoiceSpec
{
    QString empr = QStringLiteral("  1");
    QString nota;
    QString entsaida = QStringLiteral("S");
    QString origem = QStringLiteral("pnota");
    bool impressa = false;
    bool cancela = false;
    int lines = 0;
    int clie = 0;
};

struct Env
{
    // On SQLite, or on PostgreSQL with "postgresql" (FATURAMENTO_TEST_PG set).
    explicit Env(const QString &backend = QStringLiteral("sqlite"));
    ~Env();
    std::unique_ptr<fattest::WindowTestEnv> env;
    fattest::WindowTestEnv *operator->() { return env.get(); }
    fat::data::Database &db() { return env->db(); }

    // Stores an invoice through the invoice model; returns its id.
    qint64 addInvoice(const InvoiceSpec &wanted);
    qint64 addInvoice(const QString &nota) { InvoiceSpec s; s.nota = nota; return addInvoice(s); }
    qint64 count(const QString &table) { return db().table(table).count(); }
    // A parameter of parametr, as the session reads it.
    void setParam(const QString &field, const QVariant &value);
    // A field of the installation's print parameters record.
    void setPartnotaField(const QString &field, const QVariant &value);
    // The customer's billing defaults and the usual materials, declared when the customer
    // register has not declared them yet.
    void declareCustomerTables();
    void addCustomer(int clie, const QString &nome, int vend = 0);
    void setCustomerDefaults(int clie, int nparc, int ndias, int modopag, bool avista, int nato, int transp);
    void addUsual(int clie, const QString &item);
    void addMaterial(const QString &item, const QString &nome, const QString &unid);
    void addAgent(int vend, const QString &nome, const QString &perc);
};

fat::invoices_out::Pnota *openPnota();

inline void click(fat::invoices_out::Pnota *w, const char *name)
{
    QPushButton *b = w->button(QString::fromLatin1(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

inline void leave(QWidget *box) { QTest::keyClick(box, Qt::Key_Tab); }

inline QVariant dec(qint64 v) { return QVariant::fromValue(fat::Decimal(v)); }

} // namespace pnotat
