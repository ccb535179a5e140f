/*
 * Compares button pictures pixel by pixel, so that a greyed or ambiguous icon fails a test instead
 * of being left to the eye. Icons from the main toolbar, a record window and the fallback of
 * commandIcon are rendered through shown() at one size, then measured with difference() and
 * opacity(). The limits are on those scales: above 20 between the enabled and disabled forms of
 * one icon, above 5 between two different pictures.
 */
#include "lookup/pcategor.h"
#include "shell/toolbars.h"
#include "support/windowtest.h"
#include "ui/icons.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {
// How far apart two pictures are: the mean difference of their pixels, alpha included.
double difference(const QImage &a, const QImage &b)
{
    // ARGB32 holds colours not multiplied by alpha, so a picture that merely fades differs mostly
    // in its alpha and hardly in its colours.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    // The second picture is brought to the size of the first, so one pair of coordinates is valid
    // in both.
    const QImage y = b.convertToFormat(QImage::Format_ARGB32).scaled(x.size());
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            // Four channels of 0 to 255 add up to at most 1020 a pixel; opaque black against
            // opaque white gives 3 * 255 = 765.
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))
                   + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (x.width() * x.height());
}

// Mean alpha of the picture, from 0 for fully clear to 255 for fully opaque. A null image gives
// 0.0 / 0, which is NaN and fails any < or > check made on it.
double opacity(const QImage &image)
{
    const QImage x = image.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c)
            sum += qAlpha(x.pixel(c, r));
    return sum / (x.width() * x.height());
}

QImage shown(const QIcon &icon, QIcon::Mode mode)
{
    return icon.pixmap(QSize(32, 32), mode).toImage();
}
} // namespace

// A disabled button looks disabled, and the main toolbar's pictures tell their buttons apart.
class TstIcons : public QObject
{
    Q_OBJECT
private slots:
    void disabledLooksDisabled_data()
    {
        QTest::addColumn<int>("button");
        // Among them those whose two forms looked alike.
        for (const int n : {1, 2, 3, 6, 7, 8, 9, 10, 11})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void disabledLooksDisabled()
    {
        QFETCH(int, button);
        fat::shell::Pmprinci bar;
        QToolButton *b = bar.button(button);
        const QIcon icon = b->icon();
        const QImage normal = shown(icon, QIcon::Normal);
        const QImage disabled = shown(icon, QIcon::Disabled);
        QVERIFY(!normal.isNull());
        QVERIFY2(difference(normal, disabled) > 20, qPrintable(b->toolTip()));
        // Turning grey is not enough, the picture must also fade: with a normal mean alpha of 100
        // the disabled one has to stay below 60.
        QVERIFY2(opacity(disabled) < opacity(normal) * 0.6, qPrintable(b->toolTip()));
    }

    // A record window's buttons greyed by its state look greyed: on an empty table
    // "Altera", "Exclui" and the moves cannot be pressed.
    void recordButtonsLookDisabled()
    {
        fattest::WindowTestEnv env;
        auto *w = new fat::lookup::Pcategor;
        QVERIFY(fattest::showActive(w));
        int checked = 0;
        for (const char *name : {"AlterarDesistir", "Excluir", "Anterior", "Posterior", "Primeiro", "Ultimo"}) {
            QPushButton *b = w->button(QString::fromLatin1(name));
            // The pointer is tested first, so a missing button fails under its name instead of
            // being dereferenced.
            QVERIFY2(b && !b->isEnabled(), name);
            const QIcon icon = b->icon();
            QVERIFY2(difference(shown(icon, QIcon::Normal), shown(icon, QIcon::Disabled)) > 20, name);
            ++checked;
        }
        QCOMPARE(checked, 6);
        w->close();
    }

    void standardPictureFallbackAlsoFades()
    {
        // The icon name is one that no theme should have, which leaves commandIcon with the
        // style's standard picture. That path must give a faded disabled form too.
        const QIcon icon = fat::ui::commandIcon({QStringLiteral("no-such-icon-anywhere")}, QStyle::SP_FileDialogDetailedView);
        QVERIFY(!icon.isNull());
        QVERIFY(difference(shown(icon, QIcon::Normal), shown(icon, QIcon::Disabled)) > 20);
    }

    // "Duplicatas" shows no floppy disk, and no two buttons of the toolbar share a picture.
    void picturesTellButtonsApart()
    {
        fat::shell::Pmprinci bar;
        const QImage floppy = QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(32, 32).toImage();
        QVERIFY(difference(shown(bar.button(9)->icon(), QIcon::Normal), floppy) > 5);
        const QList<int> numbers = bar.numbers();
        // Starting j at i + 1 compares each pair once and never a button with itself; four buttons
        // would make six comparisons. A failure names both tooltips.
        for (int i = 0; i < numbers.size(); ++i)
            for (int j = i + 1; j < numbers.size(); ++j)
                QVERIFY2(difference(shown(bar.button(numbers[i])->icon(), QIcon::Normal),
                                    shown(bar.button(numbers[j])->icon(), QIcon::Normal))
                             > 5,
                         qPrintable(bar.button(numbers[i])->toolTip() + QStringLiteral(" / ")
                                    + bar.button(numbers[j])->toolTip()));
    }
};

FAT_WINDOW_TEST_MAIN(TstIcons)
#include "tst_icons.moc"
