/*
 * Maps an installation's root folder to the folders and database files under it, and creates new
 * installations. The root is the one piece of state: each path is composed from it on demand.
 * fromProgramFolder and ofProgramFolder start from the FATURA folder and take its parent as root,
 * while atRoot takes the root itself. A settings file in the program folder decides between
 * PostgreSQL and SQLite files, and both creating and recognising an installation depend on it.
 */
#include "data/installation.h"

#include "data/database.h"
#include "data/defaults.h"
#include "data/error.h"
#include "data/schema.h"
#include "data/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fat::data {

Installation Installation::fromProgramFolder(const QString &programFolder)
{
    // An empty argument means the current folder. Cleaning drops a trailing slash, without which
    // the last part would be empty: C:/SIS/FATURA/ becomes C:/SIS/FATURA, the name checked is
    // FATURA and the root is C:/SIS.
    const QString folder = QDir::cleanPath(QDir(programFolder.isEmpty() ? QDir::currentPath() : programFolder).absolutePath());
    // The other folders are composed from FATURA's parent: from a folder of another name
    // they would be another installation's.
    if (QFileInfo(folder).fileName() != u"FATURA")
        throw DataError(QStringLiteral("A pasta %1 não é a pasta do programa (FATURA) de uma instalação.")
                            .arg(QDir::toNativeSeparators(folder)));
    const QString parent = QFileInfo(folder).path();
    if (parent == folder)
        throw DataError(QStringLiteral("A pasta do programa não tem pasta acima: %1").arg(folder));
    return Installation(parent);
}

Installation Installation::atRoot(const QString &root)
{
    // Checks nothing about the folder, which may not exist yet. The path is made absolute now, so
    // a later change of the current folder does not move the installation.
    return Installation(QDir(root).absolutePath());
}

// Unlike fromProgramFolder, it demands an existing folder with an installation in it, and answers
// a refusal with a null Installation and a text in why instead of an exception.
Installation Installation::ofProgramFolder(const QString &folder, QString *why)
{
    const auto refuse = [&](const QString &text) {
        // The caller may pass no string and test the result alone.
        if (why)
            *why = text + QStringLiteral(" Nada foi alterado.");
        return Installation();
    };
    if (folder.trimmed().isEmpty())
        return refuse(QStringLiteral("A pasta do programa não foi informada."));
    const QFileInfo info(QDir::cleanPath(QDir(folder).absolutePath()));
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    // Must come before the canonical path is taken, which Qt gives as empty for a path that does
    // not exist.
    if (!info.exists())
        return refuse(QStringLiteral("A pasta %1 não existe.").arg(shown));
    if (!info.isDir())
        return refuse(QStringLiteral("%1 não é uma pasta.").arg(shown));
    // Every other folder of the installation is composed from FATURA's parent, so a folder
    // of another name would stand for the FATURA beside it.
    const QFileInfo real(info.canonicalFilePath());
    // The name tested is that of the folder with links resolved: a link of another name that leads
    // to a FATURA folder is accepted, and a link called FATURA that leads elsewhere is refused.
    // Messages still show the path as given.
    if (real.fileName() != u"FATURA")
        return refuse(QStringLiteral("A pasta %1 não é a pasta do programa (FATURA) de uma instalação.").arg(shown));
    const QString parent = real.path();
    if (parent == real.absoluteFilePath())
        return refuse(QStringLiteral("A pasta do programa não tem pasta acima: %1").arg(shown));
    const Installation inst(parent);
    if (!inst.isInstalled())
        return refuse(QStringLiteral("Instalação não encontrada: a pasta %1 não tem os bancos de dados de uma "
                                     "instalação.")
                          .arg(shown));
    return inst;
}

QStringList Installation::allDatabases()
{
    return {DbGeral, DbFatura, DbEstoque, DbContas, DbEscrita};
}

QString Installation::path(const QStringList &parts) const
{
    QString p = root_;
    for (const QString &part : parts)
        p = QDir(p).filePath(part);
    return p;
}

QString Installation::programFolder() const { return path({QStringLiteral("FATURA")}); }
QString Installation::dataFolder() const { return path({QStringLiteral("FATURA"), QStringLiteral("DADOS")}); }
QString Installation::commonFolder() const { return path({QStringLiteral("COMUM")}); }
QString Installation::stockFolder() const { return path({QStringLiteral("ESTOQUE"), QStringLiteral("DADOS")}); }
QString Installation::accountsFolder() const { return path({QStringLiteral("CONTAS"), QStringLiteral("DADOS")}); }
QString Installation::booksFolder() const { return path({QStringLiteral("ESCRITA")}); }

// Every database name needs a branch here, and one in allDatabases to be created by default; an
// unknown name throws and gets no folder.
QString Installation::folderOf(const QString &database) const
{
    if (database == DbGeral)
        return commonFolder();
    if (database == DbFatura)
        return dataFolder();
    if (database == DbEstoque)
        return stockFolder();
    if (database == DbContas)
        return accountsFolder();
    if (database == DbEscrita)
        return booksFolder();
    throw DataError(QStringLiteral("Base de dados desconhecida: %1").arg(database));
}

QString Installation::databaseFile(const QString &database) const
{
    return QDir(folderOf(database)).filePath(checkedIdentifier(database) + QStringLiteral(".db"));
}

QString Installation::mainFile() const
{
    // Not one of allDatabases, so the loops of createEmpty that check and create files do not
    // cover it.
    return QDir(dataFolder()).filePath(QStringLiteral("conexao.db"));
}

QString Installation::connectionSettingsFile() const
{
    return QDir(programFolder()).filePath(QStringLiteral("conexao.ini"));
}

bool Installation::usesPostgres() const
{
    // Only the presence of the file counts here, not its contents. It must be in place before
    // create or createEmpty runs, or SQLite files are made.
    return !isNull() && QFileInfo::exists(connectionSettingsFile());
}

bool Installation::isInstalled() const
{
    if (isNull())
        return false;
    // With PostgreSQL the settings file is taken as proof, and no server is asked.
    if (usesPostgres())
        return true;
    // The same two databases that createEmpty insists on; the other three may be absent.
    return QFileInfo::exists(databaseFile(DbGeral)) && QFileInfo::exists(databaseFile(DbFatura));
}

// Adds tables and first rows to what createEmpty prepared. Tables go in by the built-in
// dictionary, limited to the databases asked for.
Installation Installation::create(const QString &root, const QStringList &databases)
{
    Installation inst = createEmpty(root, databases);
    const QStringList wanted = databases.isEmpty() ? allDatabases() : databases;
    Database db(inst, wanted);
    Schema schema(db);
    const Dictionary &builtin = Dictionary::builtin();
    {
        // Tables and seed rows share one transaction, so an exception or a failed commit leaves no
        // half-filled schema.
        Transaction t(db);
        for (const QString &name : builtin.tableNames()) {
            const TableDef &def = builtin.require(name);
            // On PostgreSQL the tables may exist beforehand, since createEmpty looks only for
            // files; those are kept as they are.
            if (db.hasDatabase(def.database) && !schema.tableExists(name))
                schema.createTable(def);
        }
        // Follows the loop because the rows need their tables.
        seedFreshInstallation(db);
        if (!t.commit())
            throw DataError(QStringLiteral("Não foi possível criar a instalação: %1").arg(t.error()));
    }
    return inst;
}

Installation Installation::createEmpty(const QString &root, const QStringList &databases)
{
    Installation inst = atRoot(root);
    const QStringList wanted = databases.isEmpty() ? allDatabases() : databases;
    // Checked before the disk is touched. An empty list stands for all five databases and passes.
    if (!wanted.contains(DbGeral) || !wanted.contains(DbFatura))
        throw DataError(QStringLiteral("Uma instalação precisa das bases geral e fatura"));
    // A database already there belongs to someone: a new installation never writes into it.
    if (!inst.usesPostgres())
        for (const QString &db : wanted)
            if (QFileInfo::exists(inst.databaseFile(db)))
                throw DataError(QStringLiteral("Já existe um banco de dados em %1: uma instalação nova só é criada "
                                               "onde não há nenhum.")
                                    .arg(QDir::toNativeSeparators(inst.databaseFile(db))));
    // The loop above has looked at every file by now, so a refusal over an existing database comes
    // before any folder is made.
    for (const QString &db : wanted) {
        if (!QDir().mkpath(inst.folderOf(db)))
            throw DataError(QStringLiteral("Não foi possível criar a pasta %1").arg(inst.folderOf(db)));
    }
    // Made separately because the databases' folders need not include it; when the data folder
    // below it was made, this call just succeeds.
    if (!QDir().mkpath(inst.programFolder()))
        throw DataError(QStringLiteral("Não foi possível criar a pasta %1").arg(inst.programFolder()));
    if (!inst.usesPostgres()) {
        for (const QString &db : wanted) {
            QFile f(inst.databaseFile(db));
            // Opening for writing creates an empty file, which SQLite takes as a new database. The
            // existence test keeps a file already there from being truncated.
            if (!f.exists() && !f.open(QIODevice::WriteOnly))
                throw DataError(QStringLiteral("Não foi possível criar %1").arg(f.fileName()));
        }
    }

    Database db(inst, wanted);
    return inst;
}

} // namespace fat::data
