/*
 * Exercises ParameterRecord and the option-letter mapping without opening a window. A record goes
 * through beginEdit, setValue and then save or cancel, and the outcome is read back from the
 * tables or from a second record, so a value held only in memory cannot pass. The central rule is
 * that a save writes just the fields the user changed, which lets counters advanced by other
 * stations survive. Tests that need a database build their own AdminInstallation and so do not
 * depend on the order they run in.
 */
#include "admin_fixture.h"

#include "data/counters.h"
#include "data/lockmanager.h"
#include "shell/admin/parametermodel.h"

#include <QtTest>

using namespace fat::admin;

class TestParameters : public QObject
{
    Q_OBJECT
private slots:
    void letters_data();
    void letters();
    void unknownLetterShowsFirstOption();
    void counterAdvancedElsewhereSurvives();
    void counterChangedByUserIsWritten();
    void alignmentWrittenOnlyBySave();
    void lockOnlyInNetworkMode();
    void absentSiblingDatabases();
};

void TestParameters::letters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("option");
    // Options count from 1 and a letter has meaning only within its field: "M" is option 2 of
    // calc_icms but option 3 of desconto. The cases are spelled out by hand, so a letter moved
    // within its group fails here.
    const QList<std::tuple<const char *, const char *, int>> cases = {
        {"calc_icms", "E", 1}, {"calc_icms", "M", 2}, {"codtrib", "N", 1}, {"codtrib", "M", 2},
        {"desconto", "S", 1},  {"desconto", "N", 2},  {"desconto", "M", 3}, {"mododesc", "P", 1},
        {"mododesc", "V", 2},  {"alinhamat", "D", 1}, {"alinhamat", "E", 2}, {"precomat", "N", 1},
        {"precomat", "A", 2},  {"precomat", "V", 3},
    };
    for (const auto &[field, letter, option] : cases)
        QTest::addRow("%s %s", field, letter) << QString::fromLatin1(field) << QString::fromLatin1(letter) << option;
}

// Each option, saved, is shown again when the record is read anew.
void TestParameters::letters()
{
    QFETCH(QString, field);
    QFETCH(QString, letter);
    QFETCH(int, option);
    const OptionGroup *group = optionGroupForField(field);
    // QVERIFY leaves the test on a null group, which the lines below would dereference.
    QVERIFY(group);
    QCOMPARE(optionLetter(*group, option), letter);

    AdminInstallation inst;
    ParameterRecord record(*inst.db);
    QVERIFY(record.beginEdit());
    // Start from another option so the save really writes the letter.
    record.setValue(field, optionLetter(*group, option == 1 ? 2 : 1));
    QVERIFY(record.save().ok());
    // The first save ended the edit, so a new one has to begin. For desconto option 3 the first
    // save stores "S" and this one "M".
    QVERIFY(record.beginEdit());
    record.setValue(field, optionLetter(*group, option));
    QVERIFY(record.save().ok());

    ParameterRecord reopened(*inst.db);
    QCOMPARE(optionIndex(*group, reopened.value(field).toString()), option);
}

void TestParameters::unknownLetterShowsFirstOption()
{
    for (const OptionGroup &g : optionGroups()) {
        QCOMPARE(optionIndex(g, QStringLiteral("X")), 1);
        QCOMPARE(optionIndex(g, QString()), 1);
        // Option 0 lies outside the 1-based range, as when no button is checked, and gives the
        // first letter.
        QCOMPARE(optionLetter(g, 0), g.letters.first());
    }
}

void TestParameters::counterAdvancedElsewhereSurvives()
{
    AdminInstallation inst;
    ParameterRecord record(*inst.db);
    QVERIFY(record.beginEdit());
    record.setValue(QStringLiteral("calc_icms"), QStringLiteral("M"));
    record.setValue(QStringLiteral("nparcela"), QVariant::fromValue(fat::Decimal(6)));

    // Another workstation takes two invoice numbers meanwhile.
    fat::data::takeNext(*inst.db, ParametrTable, QStringLiteral("numerosai"));
    fat::data::takeNext(*inst.db, ParametrTable, QStringLiteral("numerosai"));

    // The counter is not listed although its stored value has moved on, because setValue was not
    // called for it in this edit.
    QCOMPARE(record.changedFields(), (QStringList{QStringLiteral("calc_icms"), QStringLiteral("nparcela")}));
    QVERIFY(record.save().ok());
    QVERIFY(!record.editing());
    const auto row = inst.parametr();
    // The counter starts at 1 and two takes bring it to 3. A save that wrote the whole record as
    // loaded would put 1 back and hand out the same numbers twice.
    QCOMPARE(row.decimal(QStringLiteral("numerosai")), fat::Decimal(3));
    QCOMPARE(row.text(QStringLiteral("calc_icms")), QStringLiteral("M"));
    QCOMPARE(row.decimal(QStringLiteral("nparcela")), fat::Decimal(6));
    // The record loaded 1 but shows 3, so a save also refreshes its fields that were not written.
    QCOMPARE(record.value(QStringLiteral("numerosai")).value<fat::Decimal>(), fat::Decimal(3));
}

void TestParameters::counterChangedByUserIsWritten()
{
    AdminInstallation inst;
    ParameterRecord record(*inst.db);
    QVERIFY(record.beginEdit());
    record.setValue(QStringLiteral("numerosai"), QVariant::fromValue(fat::Decimal(500)));
    // The counter moves after the user has typed 500, and the typed value still wins over it.
    fat::data::takeNext(*inst.db, ParametrTable, QStringLiteral("numerosai"));
    QVERIFY(record.save().ok());
    QCOMPARE(inst.parametr().decimal(QStringLiteral("numerosai")), fat::Decimal(500));

    // Typing the stored value back is no change.
    QVERIFY(record.beginEdit());
    record.setValue(QStringLiteral("numerosai"), QVariant::fromValue(fat::Decimal(500)));
    QVERIFY(!record.isChanged());
    record.cancel();
}

void TestParameters::alignmentWrittenOnlyBySave()
{
    AdminInstallation inst;
    // Reads the table at each call, not the record, so a pending value in the record is not seen
    // here.
    auto alinhamat = [&] {
        return inst.table(ParcomumTable).first()->text(QStringLiteral("alinhamat"));
    };
    ParameterRecord record(*inst.db);
    QVERIFY(record.beginEdit());
    record.setValue(QStringLiteral("alinhamat"), QStringLiteral("D"));
    QCOMPARE(alinhamat(), QStringLiteral("E"));
    record.cancel();
    QCOMPARE(alinhamat(), QStringLiteral("E"));
    QCOMPARE(record.value(QStringLiteral("alinhamat")).toString(), QStringLiteral("E"));

    QVERIFY(record.beginEdit());
    record.setValue(QStringLiteral("alinhamat"), QStringLiteral("D"));
    QVERIFY(record.save().ok());
    QCOMPARE(alinhamat(), QStringLiteral("D"));
}

void TestParameters::lockOnlyInNetworkMode()
{
    AdminInstallation inst;
    {
        // The block ends this record's life before network mode is switched on. With the mode off,
        // an edit takes no lock at all.
        ParameterRecord record(*inst.db);
        QVERIFY(!record.locksRecord());
        QVERIFY(record.beginEdit());
        QVERIFY(!inst.db->locks().holdsRow(ParametrTable, record.parametrId()));
        record.cancel();
    }
    // "S" in redemono turns locking on; it is stored before the next record is built. The lock is
    // then held from beginEdit until save gives it back.
    inst.setParametr(QStringLiteral("redemono"), QStringLiteral("S"));
    ParameterRecord record(*inst.db);
    QVERIFY(record.locksRecord());
    QVERIFY(record.beginEdit());
    QVERIFY(inst.db->locks().holdsRow(ParametrTable, record.parametrId()));
    record.setValue(QStringLiteral("codtrib"), QStringLiteral("M"));
    QVERIFY(record.save().ok());
    QVERIFY(!inst.db->locks().holdsRow(ParametrTable, record.parametrId()));
}

void TestParameters::absentSiblingDatabases()
{
    {
        AdminInstallation all;
        const auto s = SiblingAvailability::of(*all.db);
        QVERIFY(s.stock);
        QVERIFY(s.accounts);
    }
    // With only these two databases present, both flags must turn false; the full installation
    // above gives true for both.
    AdminInstallation own({fat::data::DbGeral, fat::data::DbFatura});
    const auto s = SiblingAvailability::of(*own.db);
    QVERIFY(!s.stock);
    QVERIFY(!s.accounts);
}

QTEST_MAIN(TestParameters)
#include "tst_parameters.moc"
