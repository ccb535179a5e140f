#pragma once

#include "data/table.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace fat::data {
class Database;
}

namespace fat::ui {

// The eight rights a user row of senhas holds, by name.
struct UserRights
{
    bool notas = false;
    bool pedidos = false;
    bool duplicat = false;
    bool fichas = false;
    bool cadastros = false;
    bool relats = false;
    bool consultas = false;
    bool integra = false;

    static QStringList names(); // notas, pedidos, duplicat, fichas, cadastros, relats, consultas, integra
    bool value(const QString &name) const; // false for an unknown name
    static UserRights fromRow(const fat::data::Row &row);
};

// The public state of one run: the logged-in user, the selected company, the parameter
// records and the run's constant lists. Windows read it; storage access stays behind it.
class Session : public QObject
{
    Q_OBJECT
public:
    static Session &instance();

    // The connection the session reads through (not owned). Without one, every read is empty.
    void setDatabase(fat::data::Database *db);
    fat::data::Database *database() const { return db_; }

    // Forgets the user, the company and the cached parameters (start of a run, tests).
    void reset();

    // --- the logged-in user (the current row of senhas) ---
    bool isLoggedIn() const { return !senhaentrada_.isEmpty(); }
    // The user's login exactly as stored (scrambled).
    QString senhaentrada() const { return senhaentrada_; }
    bool senhamaster() const { return senhamaster_; }
    bool senhasuporte() const { return senhasuporte_; }
    void setLoggedInUser(const QString &storedLogin, bool master, bool suporte);

    // The user's row, read now from senhas (the rights follow changes made during the run).
    std::optional<fat::data::Row> userRow() const;
    // The rights of the current user row, read now; all false with no user.
    UserRights rights() const;
    bool right(const QString &name) const { return rights().value(name); }

    // --- the selected company (the current row of empresa) ---
    bool hasCompany() const { return !companyNumero_.isNull(); }
    // Its code as stored, right-aligned in three ("  7"); null with no company.
    QString companyNumero() const { return companyNumero_; }
    // The company's record read now; nullopt with no company or when it was deleted.
    std::optional<fat::data::Row> company() const;
    // Every company in code order.
    QList<fat::data::Row> companies() const;
    // Selects the company of `numero`; the first company when it is not found, none when
    // there is none. Emits companyChanged when the selection changed.
    void selectCompany(const QString &numero);
    void selectFirstCompany();
    void clearCompany();

    // --- the parameter records (cached; re-read after a save) ---
    fat::data::Row parametr() const;
    fat::data::Row parcomum() const;
    void reloadParameters();

    // An invoice-type window is open.
    bool temnota() const { return temnota_; }
    void setTemnota(bool on) { temnota_ = on; }

    // The run's constant lists and names.
    static QStringList tabbloqueto();
    static QStringList selmeses(); // padded to 9 characters
    static QString titulorel() { return QStringLiteral("FATURAMENTO"); }
    static QString titsistema() { return QStringLiteral("Faturamento"); }

signals:
    void companyChanged(const QString &numero);
    void parametersChanged();

private:
    Session() = default;
    void setCompany(const QString &numero);
    std::optional<fat::data::Row> readFirst(const QString &table, const fat::data::Filter &filter) const;

    fat::data::Database *db_ = nullptr;
    QString senhaentrada_;
    bool senhamaster_ = false;
    bool senhasuporte_ = false;
    QString companyNumero_;
    bool temnota_ = false;
    mutable std::optional<fat::data::Row> parametr_;
    mutable std::optional<fat::data::Row> parcomum_;
};

} // namespace fat::ui
