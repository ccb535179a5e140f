#pragma once

// Driving the incoming invoice windows as the user does, on a fresh installation per test: a
// user with the notas right, companies "  1" and "  2", the first selected.
#include "documents/handoff.h"
#include "documents/invoice.h"
#include "invoices_in/cancentr.h"
#include "invoices_in/pnotaent.h"
#include "support/windowtest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace pnotaentt {

struct InvoiceSpec
{
    QString empr = QStringLiteral("  1");
    QString nota;
    QString entsaida = QStringLiteral("E");
    QString origem = QStringLiteral("pnotaent");
    bool impressa = false;
    bool cancela = false;
    int forn = 0;
    int nsaida = 0;
    int lines = 0;
};

struct Env
{
    explicit Env(const QString &backend = QStringLiteral("sqlite"));
    ~Env();
    std::unique_ptr<fattest::WindowTestEnv> env;
    fattest::WindowTestEnv *operator->() { return env.get(); }
    fat::data::Database &db() { return env->db(); }

    qint64 addInvoice(const InvoiceSpec &wanted);
    qint64 addInvoice(const QString &nota) { InvoiceSpec s; s.nota = nota; return addInvoice(s); }
    qint64 count(const QString &table) { return db().table(table).count(); }
    void setParam(const QString &field, const QVariant &value);
    qint64 counter(const char *field);
    void addSupplier(int forn, const QString &nome, const QString &esta = QStringLiteral("SP"), const char *vmco = "0");
    fat::data::Row supplierRow(int forn);
    // A taxed material "A1" (IPI 10, ICMS 18, unit UN multiplying the quantity, tax row T1
    // taxed for IPI and ICMS), nature 5 of tax row T1, states SP 12 and RJ 19.
    void addTaxRows();
};

fat::invoices_in::Pnotaent *openPnotaent();
fat::invoices_in::Cancentr *openCancentr();

// Stands in for the integration: records the calls, in order, with what was committed then.
class RecordingHandoff : public fat::documents::Handoff
{
public:
    explicit RecordingHandoff(fat::data::Database &db) : db_(db) {}
    QStringList calls;
    qint64 posted = 0;
    qint64 afterInvoiceIncluded(QWidget *, const QString &caller, const fat::data::StockDocument &doc,
                                const QString &partner) override;
    void afterInvoiceAccounts(QWidget *, const QString &caller, qint64, const QString &kind) override;
    fat::data::WriteResult invoiceRemoving(fat::data::Database &, const QString &entsaida, const QString &empr,
                                           qint64 nsaida) override;
    fat::data::WriteResult invoiceTitlesRemoving(fat::data::Database &, const QString &entsaida,
                                                 const QString &empr, const QString &nota) override;

private:
    fat::data::Database &db_;
};

// Installs a hand-off for the scope.
struct Installed
{
    explicit Installed(fat::documents::Handoff *h) { fat::documents::Handoff::install(h); }
    ~Installed() { fat::documents::Handoff::install(nullptr); }
};

template <typename W>
inline void click(W *w, const char *name)
{
    QPushButton *b = w->template findChild<QPushButton *>(QString::fromLatin1(name));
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

inline QVariant dec(qint64 v) { return QVariant::fromValue(fat::Decimal(v)); }
inline QVariant money(const char *v) { return QVariant::fromValue(*fat::Decimal::parse(QString::fromLatin1(v))); }
inline fat::Decimal decimal(const char *v) { return *fat::Decimal::parse(QString::fromLatin1(v)); }

} // namespace pnotaentt
