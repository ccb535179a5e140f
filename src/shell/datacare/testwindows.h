#pragma once

#include "data/installation.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class QComboBox;
class QListWidget;

namespace fat::data {
class Database;
}

namespace fat::datacare {

// The installation's external command "COMPRIME": a program named by its absolute path with
// its arguments, in manutencao.ini of the program's folder ([comprime] programa=...,
// argumentos=...). Started with an argument list, never through a shell.
struct ExternalCommand
{
    QString program;
    QStringList arguments;

    static QString settingsFile(const fat::data::Installation &inst);
    // nullopt with `why` when nothing is configured or the program is not a plain executable.
    static std::optional<ExternalCommand> configured(const fat::data::Installation &inst, QString *why);
    // Runs it to its end; false with `why` when it could not start or failed.
    bool run(QString *why) const;
};

// teste: a window without title bar; "Comprime" runs the configured command and prints one
// fixed line at row 1, column 1 on the default printer; the second button closes it.
class Teste : public QDialog
{
    Q_OBJECT
public:
    explicit Teste(const fat::data::Installation &inst, QWidget *parent = nullptr);
    static QString fixedLine();

signals:
    void reported(const QString &text);

private:
    void comprime();
    fat::data::Installation inst_;
};

// teste3: "Form1", the orders in a combo box for picking into a list beside it.
class Teste3 : public QDialog
{
    Q_OBJECT
public:
    Teste3(fat::data::Database &db, QWidget *parent = nullptr);
    QComboBox *orders() const { return combo_; }
    QListWidget *picked() const { return list_; }

private:
    fat::data::Database &db_;
    QComboBox *combo_ = nullptr;
    QListWidget *list_ = nullptr;
};

} // namespace fat::datacare
