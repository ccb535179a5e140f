/*
 * Keeps the state of one run in a single shared object: who is logged in, which company is
 * selected, and two cached parameter rows. The user and the company are held only as keys, and
 * their rows are read from storage at each request, while the parameter rows stay cached until a
 * reload, a reset or a change of database. Single rows are read through readFirst, which turns a
 * missing connection or a data error into an empty result. Changes of company pass through
 * setCompany, which signals only a real change.
 */
#include "ui/session.h"

#include "data/database.h"
#include "data/error.h"
#include "data/refreshtimer.h"

namespace fat::ui {

using fat::data::Filter;
using fat::data::Row;
using fat::data::Table;

namespace {
const QString SenhasTable = QStringLiteral("fatura.senhas");
const QString EmpresaTable = QStringLiteral("geral.empresa");
const QString ParametrTable = QStringLiteral("fatura.parametr");
const QString ParcomumTable = QStringLiteral("geral.parcomum");
} // namespace

QStringList UserRights::names()
{
    return {QStringLiteral("notas"),     QStringLiteral("pedidos"), QStringLiteral("duplicat"),
            QStringLiteral("fichas"),    QStringLiteral("cadastros"), QStringLiteral("relats"),
            QStringLiteral("consultas"), QStringLiteral("integra")};
}

// The comparison is case-sensitive, so "Notas" gives false. A right added to names() also needs a
// branch here and a line in fromRow, or it stays false.
bool UserRights::value(const QString &name) const
{
    if (name == QLatin1String("notas")) return notas;
    if (name == QLatin1String("pedidos")) return pedidos;
    if (name == QLatin1String("duplicat")) return duplicat;
    if (name == QLatin1String("fichas")) return fichas;
    if (name == QLatin1String("cadastros")) return cadastros;
    if (name == QLatin1String("relats")) return relats;
    if (name == QLatin1String("consultas")) return consultas;
    if (name == QLatin1String("integra")) return integra;
    return false;
}

UserRights UserRights::fromRow(const Row &row)
{
    UserRights r;
    r.notas = row.logical(QStringLiteral("notas"));
    r.pedidos = row.logical(QStringLiteral("pedidos"));
    r.duplicat = row.logical(QStringLiteral("duplicat"));
    r.fichas = row.logical(QStringLiteral("fichas"));
    r.cadastros = row.logical(QStringLiteral("cadastros"));
    r.relats = row.logical(QStringLiteral("relats"));
    r.consultas = row.logical(QStringLiteral("consultas"));
    r.integra = row.logical(QStringLiteral("integra"));
    return r;
}

Session &Session::instance()
{
    // The lambda runs once, at the first call, so the timer is connected a single time. The object
    // is held by a plain pointer, so no static destructor ends it while the program shuts down.
    static Session *session = [] {
        auto *s = new Session;
        // Other stations' saves of the parameters (and the maintenance command's) show at the
        // next tick, not only at the next start.
        QObject::connect(&fat::data::RefreshTimer::instance(), &fat::data::RefreshTimer::refresh, s,
                         [s] { s->reloadParameters(); });
        return s;
    }();
    return *session;
}

void Session::setDatabase(fat::data::Database *db)
{
    db_ = db;
    // The cached rows came from the former connection; dropping them makes the next read use the
    // new one. The user and company keys are kept, and no signal is emitted.
    parametr_.reset();
    parcomum_.reset();
}

void Session::reset()
{
    senhaentrada_.clear();
    senhamaster_ = false;
    senhasuporte_ = false;
    temnota_ = false;
    parametr_.reset();
    parcomum_.reset();
    // Comes last, so that a slot of companyChanged already finds the user and the caches cleared.
    // The database connection survives a reset.
    setCompany(QString());
}

void Session::setLoggedInUser(const QString &storedLogin, bool master, bool suporte)
{
    senhaentrada_ = storedLogin;
    senhamaster_ = master;
    senhasuporte_ = suporte;
}

std::optional<Row> Session::readFirst(const QString &table, const Filter &filter) const
{
    if (!db_)
        return std::nullopt;
    try {
        // A failed read looks the same to the callers as no matching row, so an empty result does
        // not prove that the record is absent.
        return Table(*db_, table).first(filter);
    } catch (const fat::data::DataError &) {
        // A table missing from this installation reads as empty.
        return std::nullopt;
    }
}

std::optional<Row> Session::userRow() const
{
    // With no user the query is skipped, so a row with a blank login cannot be taken for the
    // user's.
    if (senhaentrada_.isEmpty())
        return std::nullopt;
    std::optional<Row> row = readFirst(SenhasTable, Filter().equal(QStringLiteral("login"), senhaentrada_));
    // The filter compares as stored; keep the exact test here too.
    if (row && row->text(QStringLiteral("login")) != senhaentrada_)
        return std::nullopt;
    return row;
}

UserRights Session::rights() const
{
    const std::optional<Row> row = userRow();
    // A deleted user or a failed read ends with every right false. Since right() reads the row at
    // each call, code that tests several rights does better to keep one result of rights().
    return row ? UserRights::fromRow(*row) : UserRights();
}

std::optional<Row> Session::company() const
{
    if (companyNumero_.isNull())
        return std::nullopt;
    return readFirst(EmpresaTable, Filter().equal(QStringLiteral("numero"), companyNumero_));
}

QList<Row> Session::companies() const
{
    if (!db_)
        return {};
    try {
        return Table(*db_, EmpresaTable).rows(Filter().orderBy({QStringLiteral("numero")}));
    } catch (const fat::data::DataError &) {
        return {};
    }
}

void Session::selectCompany(const QString &numero)
{
    std::optional<Row> row = readFirst(EmpresaTable, Filter().equal(QStringLiteral("numero"), numero));
    // With companies "  1" and "  7", asking for "  9" selects "  1". When the second read gives
    // nothing either, the selection is cleared.
    if (!row)
        row = readFirst(EmpresaTable, Filter().orderBy({QStringLiteral("numero")}));
    setCompany(row ? row->text(QStringLiteral("numero")) : QString());
}

void Session::selectFirstCompany()
{
    const std::optional<Row> row = readFirst(EmpresaTable, Filter().orderBy({QStringLiteral("numero")}));
    setCompany(row ? row->text(QStringLiteral("numero")) : QString());
}

void Session::clearCompany()
{
    setCompany(QString());
}

void Session::setCompany(const QString &numero)
{
    // A selected company keeps a non-null code even when it is blank.
    const QString next = numero.isNull() ? QString() : QString(numero);
    // QString treats null and empty as equal, so isNull is compared as well: going from no company
    // to a blank code is a change and must be signalled.
    if (next.isNull() == companyNumero_.isNull() && next == companyNumero_)
        return;
    // Stored before the signal, so that a slot calling company() reads the new selection.
    companyNumero_ = next;
    emit companyChanged(companyNumero_);
}

Row Session::parametr() const
{
    // The members are mutable so that this const getter can fill them. An empty Row is cached too,
    // so a read that found nothing is not repeated until the cache is dropped.
    if (!parametr_) {
        std::optional<Row> row = readFirst(ParametrTable, Filter());
        parametr_ = row ? *row : Row();
    }
    return *parametr_;
}

Row Session::parcomum() const
{
    if (!parcomum_) {
        std::optional<Row> row = readFirst(ParcomumTable, Filter());
        parcomum_ = row ? *row : Row();
    }
    return *parcomum_;
}

void Session::reloadParameters()
{
    // Only drops the rows; the next parametr() or parcomum() call reads them again. This must
    // precede the signal, or its slots would get the old values.
    parametr_.reset();
    parcomum_.reset();
    emit parametersChanged();
}

QStringList Session::tabbloqueto()
{
    return {QStringLiteral("Banco do Brasil"), QStringLiteral("Bandeirantes"), QStringLiteral("Banerj"),
            QStringLiteral("BCN"),             QStringLiteral("Bradesco"),     QStringLiteral("Caixa Econômica"),
            QStringLiteral("HSBC"),            QStringLiteral("Itaú"),         QStringLiteral("Real"),
            QStringLiteral("Santander"),       QStringLiteral("Unibanco")};
}

QStringList Session::selmeses()
{
    static const char *const names[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    QStringList list;
    // Nine is the length of "Fevereiro", so "Maio" gets five trailing spaces. Decoding comes
    // before padding, so "Março" counts as five characters and not as six bytes.
    for (const char *n : names)
        list.append(QString::fromUtf8(n).leftJustified(9, u' '));
    return list;
}

} // namespace fat::ui
