#pragma once

#include "documents/invoice.h"
#include "support/windowtest.h"

#include <QString>

namespace printfix {

// The stored invoice every print test starts from: customer, carrier, agent, three lines
// (two materials sharing a classification, one without a classification name), two
// duplicatas (the first due on the issue date), a two-line message and observations.
struct Fixture
{
    explicit Fixture(fattest::WindowTestEnv &env);

    fattest::WindowTestEnv &env;
    fat::documents::InvoiceKey key{QStringLiteral("  1"), QStringLiteral("S"), QStringLiteral("        57")};

    // The print parameters' record.
    void setPartnota(int nproduto, const QString &cliente);
    // Sets fields of the parameter record.
    void setParametr(const QList<QPair<QString, QVariant>> &values);
    // Rewrites fields of the stored header.
    void setNota(const QList<QPair<QString, QVariant>> &values);
    // Adds one more line of material `item` (made when missing) to the stored invoice.
    void addLine(const QString &item, const QString &nomeitem, const QString &cfis = QString());
    // Rewrites fields of one stored line, and of one duplicata; removes every duplicata.
    void setLine(const QString &item, const QList<QPair<QString, QVariant>> &values);
    void setDuplicata(const QString &dupl, const QList<QPair<QString, QVariant>> &values);
    void removeDuplicatas();
    bool impressa() const;
    QString redfis(const QString &item) const;
};

QVariant dec(const char *plain);

// The folder of the golden pages; with FAT_WRITE_GOLDEN set, the tests write them instead.
QString goldenPath(const QString &name);
// Compares `text` with the golden file `name` (or writes it); empty when equal, else why.
QString compareGolden(const QString &name, const QString &text);

} // namespace printfix
