#pragma once

#include <QString>
#include <QStringList>

namespace fat::data {

// The folders of an installation. The program's folder is FATURA under the installation
// root; every other folder is composed from the root, never by editing text of a path.
class Installation
{
public:
    Installation() = default;
    // The program's folder is `programFolder` (the current directory by default), a folder
    // named FATURA; the installation root is its parent. Throws DataError for another name.
    static Installation fromProgramFolder(const QString &programFolder = QString());
    static Installation atRoot(const QString &root);
    // The installation whose program folder is exactly `folder`: an existing folder named
    // FATURA (links resolved) whose installation's databases are there. Null, with why in
    // `why`, for anything else: a missing name, a copy beside it, a folder of another name.
    static Installation ofProgramFolder(const QString &folder, QString *why);

    // Makes the folders, the databases and every declared table of a fresh installation at
    // `root`, then seeds it (seedFreshInstallation). `databases` chooses which databases get
    // created (the sibling systems' may be left out). When the program's folder already holds
    // a connection settings file, the tables go to that PostgreSQL database instead.
    // Throws DataError.
    static Installation create(const QString &root, const QStringList &databases = allDatabases());

    // Only the folders and the databases with their stored dictionaries, no tables, no seed.
    static Installation createEmpty(const QString &root, const QStringList &databases = allDatabases());

    static QStringList allDatabases(); // geral, fatura, estoque, contasbd, escrita

    bool isNull() const { return root_.isEmpty(); }
    QString root() const { return root_; }
    QString programFolder() const;  // FATURA
    QString dataFolder() const;     // FATURA/DADOS
    QString commonFolder() const;   // COMUM
    QString stockFolder() const;    // ESTOQUE/DADOS
    QString accountsFolder() const; // CONTAS/DADOS
    QString booksFolder() const;    // ESCRITA

    // Folder and SQLite file of one database (geral, fatura, estoque, contasbd, escrita).
    QString folderOf(const QString &database) const;
    QString databaseFile(const QString &database) const;
    // The SQLite file that the connection opens as its main database; it holds no tables,
    // the others are attached to it (its folder keeps the cross-file commit journal).
    QString mainFile() const;
    // PostgreSQL connection settings in the program's folder; absent means SQLite.
    QString connectionSettingsFile() const;
    bool usesPostgres() const;

    // The program's databases exist (SQLite files, or a settings file for PostgreSQL).
    bool isInstalled() const;

private:
    explicit Installation(const QString &root) : root_(root) {}
    QString path(const QStringList &parts) const;
    QString root_;
};

} // namespace fat::data
