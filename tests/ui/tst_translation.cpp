/*
 * Checks the button and context menu texts that Qt itself supplies; Qt Test runs initTestCase
 * first, and the later slots rely on the translation it installs.
 */
#include "ui/translation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>

// Qt's own texts read in Portuguese once the programs have loaded the translation, even
// under an English locale.
class TstTranslation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Pins the default locale so the host's settings cannot decide the result; the Cancel
        // check then shows the text is English before the install.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
                 QStringLiteral("Cancel"));
        QVERIFY2(fat::ui::installQtTranslation(*qApp), "qtbase_pt_BR is not installed (qt6-translations-l10n)");
    }

    void standardButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Cancelar");
        QTest::newRow("close") << int(QDialogButtonBox::Close) << QStringLiteral("Fechar");
        QTest::newRow("yes") << int(QDialogButtonBox::Yes) << QStringLiteral("Sim");
        QTest::newRow("no") << int(QDialogButtonBox::No) << QStringLiteral("Não");
    }
    void standardButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        const auto which = QDialogButtonBox::StandardButton(button);
        QDialogButtonBox box(which);
        // Strips the mnemonic marker, so "&Sim" would compare equal to "Sim".
        QCOMPARE(box.button(which)->text().remove(u'&'), text);
    }

    void textBoxMenu()
    {
        QLineEdit box;
        // The caller must delete this menu; being declared after box, it is destroyed first.
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QStringList texts;
        for (const QAction *a : menu->actions())
            if (!a->isSeparator())
                texts << a->text().remove(u'&').section(u'\t', 0, 0);
        QVERIFY2(texts.contains(QStringLiteral("Desfazer")), qPrintable(texts.join(u',')));
        QVERIFY2(!texts.contains(QStringLiteral("Undo")), qPrintable(texts.join(u',')));
    }
};

QTEST_MAIN(TstTranslation)
#include "tst_translation.moc"
