#include "AboutWindow.h"
#include "AppIcon.h"
#include "Fakes.h"
#include "GameWindow.h"
#include "RunData.h"
#include "Screen.h"

#include <QtTest>

namespace {

// The theme sizes of data/icons, which packaging/ installs into the hicolor theme too.
const QList<int> ShippedSizes = {16, 22, 24, 32, 48, 64, 128, 256};

QList<int> sides(const QIcon& icon)
{
    QList<int> found;
    for (const QSize& size : icon.availableSizes()) {
        if (size.width() != size.height())
            return {-1};
        found.append(size.width());
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

class TestAppIcon : public QObject {
    Q_OBJECT
private slots:
    void everyShippedSize();
    void windowsCarryEverySize();
};

void TestAppIcon::everyShippedSize()
{
    const QIcon icon = appIcon();
    QCOMPARE(sides(icon), ShippedSizes);
    // Each size is its own picture, not another one scaled (compared premultiplied, as a
    // pixmap holds it).
    for (int side : ShippedSizes) {
        const QImage shipped(
            QStringLiteral(JORVASTE_SOURCE_DIR "/data/icons/jorvaste95-%1.png").arg(side));
        QVERIFY2(!shipped.isNull(), qPrintable(QString::number(side)));
        const QImage drawn = icon.pixmap(side, side).toImage();
        QCOMPARE(drawn.size(), QSize(side, side));
        QVERIFY2(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                     shipped.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 qPrintable(QString::number(side)));
    }
}

void TestAppIcon::windowsCarryEverySize()
{
    // Each window sets the icon itself, so it holds every size even where the application
    // sets none (as in this test).
    RunData run;
    FakePlatform fakes;
    GameWindow game(run, fakes.platform());
    QCOMPARE(sides(game.windowIcon()), ShippedSizes);
    AboutWindow about{Twips(96)};
    QCOMPARE(sides(about.windowIcon()), ShippedSizes);
}

QTEST_MAIN(TestAppIcon)
#include "tst_appicon.moc"
