#pragma once

#include "support/windowtest.h"

#include <QDate>
#include <QString>

// Orders, their lines and customers for the order-view tests.
namespace orderfix {

QDate day(int d, int m, int y = 2026);
QVariant num(const char *text);
QVariant num(int v);

struct Order
{
    QString empr = QStringLiteral("  1");
    QString nped;       // as typed: stored right-aligned in ten
    QDate emissao;
    int clie = 0;
    const char *totpedi = "0";
    QString situacao = QStringLiteral("N");
    bool bloq = false;
    int vend = 0;
    int nato = 0;
    int transp = 0;
    int rfret = 0;
};

void addCustomer(fattest::WindowTestEnv &env, int clie, const QString &nome, const QString &fanta = QString());
qint64 addOrder(fattest::WindowTestEnv &env, const Order &o);
qint64 addLine(fattest::WindowTestEnv &env, const QString &empr, const QString &nped, const QString &item,
               const QString &nomeitem, const char *qtde = "1", const char *punit = "1", const char *qtda = "0");
void setNproduto(fattest::WindowTestEnv &env, int n);
QString stored(const QString &nped);

// The expected text kept in golden/<name>; with FAT_WRITE_GOLDEN set the file is written
// instead. Empty when equal, else what differs.
QString compareGolden(const QString &name, const QString &actual);

} // namespace orderfix
