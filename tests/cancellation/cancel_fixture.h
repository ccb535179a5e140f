#pragma once

// A fresh installation per test for the cancellation and the invoice viewers: a user with
// the invoices right, companies "  1" and "  2" (the first selected), and a hand-off that
// records what the cancellation asks of the sibling systems (or refuses it when told).
#include "core/decimal.h"
#include "data/table.h"
#include "documents/handoff.h"
#include "support/windowtest.h"

#include <QPushButton>
#include <QTest>
#include <memory>

namespace canceltest {

inline QVariant dec(qint64 v) { return QVariant::fromValue(fat::Decimal(v)); }
inline QVariant dec(const char *v) { return QVariant::fromValue(*fat::Decimal::parse(QString::fromLatin1(v))); }

struct RecordingHandoff : fat::documents::Handoff
{
    QStringList calls;
    QString refuseTitles; // non-empty: the titles removal is refused with this detail
    QString refuseStock;
    fat::data::WriteResult invoiceRemoving(fat::data::Database &, const QString &entsaida, const QString &empr,
                                           qint64 nsaida) override;
    fat::data::WriteResult invoiceTitlesRemoving(fat::data::Database &, const QString &entsaida, const QString &empr,
                                                 const QString &nota) override;
};

struct Sample
{
    QString empr = QStringLiteral("  1");
    QString nota;
    QString entsaida = QStringLiteral("S");
    bool impressa = true;
    bool cancela = false;
    int clie = 0;
    int forn = 0;
    int vend = 0;
    int nsaida = 0;
    int lines = 0;
    int duplicatas = 0;
    int fichas = 0;
    QDate emissao = QDate(2026, 12, 10);
    int nato = 5102;
    QString totnota = QStringLiteral("150.00");
    QString nped; // the order the invoice bills, blank for none
};

struct Env
{
    // On SQLite, or on a PostgreSQL database of its own ("postgresql", FATURAMENTO_TEST_PG set).
    explicit Env(const QString &backend = QStringLiteral("sqlite"));
    ~Env();
    std::unique_ptr<fattest::WindowTestEnv> env;
    RecordingHandoff handoff;
    fattest::WindowTestEnv *operator->() { return env.get(); }
    fat::data::Database &db() { return env->db(); }

    // An invoice with its lines, titles and (with an agent) commission row; returns its id.
    qint64 add(const Sample &s);
    qint64 add(const QString &nota) { Sample s; s.nota = nota; return add(s); }
    qint64 count(const QString &table) { return db().table(table).count(); }
    qint64 countOf(const QString &table, const QString &empr, const QString &nota);
    std::optional<fat::data::Row> header(const QString &empr, const QString &nota, const QString &entsaida = QStringLiteral("S"));
    void setParam(const QString &field, const QVariant &value);
    void addCustomer(int clie, const QString &nome, const QString &cgc = QStringLiteral("12345678000195"));
    void addSupplier(int forn, const QString &nome);
    // Everything the cancellation may touch, as text: what "nothing changed" is compared with.
    QStringList snapshot();
};

// A second workstation: its own connection to the installation.
std::unique_ptr<fat::data::Database> secondStation(Env &env);

inline void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    QVERIFY2(b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace canceltest

namespace canceltest {
// Compares `text` with tests/cancellation/golden/<name>; with FAT_WRITE_GOLDEN set, writes it.
// Empty when they agree, else the first row that differs.
QString compareGolden(const QString &name, const QString &text);
} // namespace canceltest
