#pragma once

// The complementary invoice windows and prints on a fresh installation per test: a user with
// the notas right, companies "  1" and "  2" (the first selected), a customer, a supplier, a
// nature of operation, a carrier and an agent.
#include "complementary/compwindow.h"
#include "documents/invoice.h"
#include "support/windowtest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace compt {

struct InvoiceSpec
{
    QString empr = QStringLiteral("  1");
    QString nota;
    QString entsaida = QStringLiteral("S");
    QString origem = QStringLiteral("pnotainf");
    bool impressa = false;
    bool cancela = false;
    int lines = 0;
};

struct Env
{
    // On SQLite, or on PostgreSQL with "postgresql" (FATURAMENTO_TEST_PG set).
    explicit Env(const QString &backend = QStringLiteral("sqlite"));
    ~Env();
    std::unique_ptr<fattest::WindowTestEnv> env;
    fattest::WindowTestEnv *operator->() { return env.get(); }
    fat::data::Database &db() { return env->db(); }
    fat::ui::RecordingMessages &messages() { return env->messages(); }

    qint64 addInvoice(const InvoiceSpec &wanted);
    qint64 count(const QString &table) { return db().table(table).count(); }
    void setParam(const QString &field, const QVariant &value);
    QVariant param(const QString &field);
    // The stored header of `nota` (company "  1") in `entsaida`.
    std::optional<fat::documents::Nota> stored(const QString &nota, const QString &entsaida);
};

// Opens "pnotainf" or "pnotinfe" through the window registry, shown and active.
fat::complementary::ComplementaryWindow *openWindow(const QString &name);

inline void click(fat::complementary::ComplementaryWindow *w, const char *name)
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

inline QVariant dec(qint64 v) { return QVariant::fromValue(fat::Decimal(v)); }
QVariant dec(const char *plain);

// The complementary invoice the print tests start from: number 1234 of company "  1" in the
// direction given, every typed field filled, partner, natures and carrier on file.
fat::documents::InvoiceKey addPrintedInvoice(Env &env, const QString &entsaida);
// The print parameters' firm layout.
void setPartnota(Env &env, const QString &cliente);

// Compares `text` with tests/complementary/golden/<name> line by line (FAT_WRITE_GOLDEN set:
// writes it); empty when equal, else where it differs.
QString compareGolden(const QString &name, const QString &text);

} // namespace compt
