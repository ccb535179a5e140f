#pragma once

#include "core/decimal.h"
#include "support/windowtest.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <memory>

// Stored rows for the period reports and the fiscal file: companies, partners, natures,
// tax situations, materials, invoices with their lines, agents and commissions.
namespace perfix {

fat::Decimal dec(const char *text);
QDate day(int d, int m, int y = 2026);

// The backend rows of a test class: sqlite always, postgresql when FATURAMENTO_TEST_PG is set.
void addBackendRows();

// One test's installation with the menu bar and toolbar stand-ins registered.
class Env
{
public:
    // Skips the test (QSKIP must be called by the caller) when the backend is not available:
    // check available() first.
    static bool available(const QString &backend);
    explicit Env(const QString &backend);
    ~Env();

    fattest::WindowTestEnv &env() { return *env_; }
    fat::data::Database &db() { return env_->db(); }
    fat::ui::RecordingMessages &messages() { return env_->messages(); }
    QWidget &menuBar() { return menuBar_; }
    QWidget &toolbar() { return toolbar_; }

    qint64 insert(const QString &table, const QList<QPair<QString, QVariant>> &values)
    {
        return env_->insert(table, values);
    }

    void company(const QString &numero, const QList<QPair<QString, QVariant>> &more = {});
    void customer(int clie, const QString &nome, const QString &cgc = {}, const QString &insc = {},
                  const QString &esta = QStringLiteral("SP"));
    void supplier(int forn, const QString &nome, const QString &cgc = {}, const QString &insc = {},
                  const QString &esta = QStringLiteral("RJ"));
    void nature(int nato, const QString &nome, const QString &codtrib = {});
    void treatment(const QString &trib, const QString &ticms, const char *redicms = "0");
    void material(const QString &item, const QString &nome, const QString &cate = {}, const QString &trib = {},
                  const char *ipi = "0", const char *icms = "0", const QString &unid = QStringLiteral("UN"));
    void category(const QString &cate, const QString &nome);

    struct Nota
    {
        QString empr = QStringLiteral("  1");
        QString nota;
        QString entsaida = QStringLiteral("S");
        QDate emissao;
        int nato = 5102;
        int clie = 0;
        int forn = 0;
        const char *totnota = "0";
        const char *totprod = "0";
        const char *baseicms = "0";
        const char *toticms = "0";
        const char *icms = "0";
        QString serie;
        bool cancela = false;
    };
    qint64 nota(const Nota &n);
    // A line of invoice `nota` (typed without its blanks) of company "  1".
    qint64 line(const QString &nota, const QString &item, const char *qtde, const char *punit, const char *ptotal = nullptr,
                const QString &entsaida = QStringLiteral("S"), const char *icms = "0", const char *ipi = "0",
                const char *valodesc = "0", const QString &empr = QStringLiteral("  1"));

    void agent(int vend, const QString &nome, const QString &tipo = {});
    void agentType(const QString &tipo, const QString &nome);
    qint64 commission(const QString &empr, int vend, const QString &nota, int clie, const QDate &emissao,
                      const char *valor, const QDate &datapag = {});

private:
    std::unique_ptr<fattest::WindowTestEnv> env_;
    QWidget menuBar_, toolbar_;
};

} // namespace perfix
