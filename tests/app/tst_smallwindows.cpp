/*
 * Tests the About window and the start-up splash window: their texts, fonts, sizes, window flags
 * and position. The About window is opened through its box object, which blocks while the window
 * is up, so a timer queued beforehand copies what is to be checked into a plain record and closes
 * the window. The tests then compare that record after the window has gone. Other tests build the
 * windows directly at 96 dpi and check the layout without showing them.
 */
#include "AboutWindow.h"
#include "AppAboutBox.h"
#include "Fakes.h"
#include "SplashWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {

// What the About window looked like while it was open, seen from a timer.
struct Seen {
    // The defaults stay if the timer finds no About window, so the check of this flag then fails
    // first.
    bool modal = false;
    QString title;
    QString line;
    QPoint linePos;
    QRect frame;
    // Compared as an address with the caller.
    QWidget* parent = nullptr;
};

// Opens the About window over caller and records it, closing it from a timer.
Seen showAndClose(AppAboutBox& box, QWidget* caller, AboutBox::Caller which)
{
    Seen seen;
    // Queued before the window opens, it fires in the event loop that runs while the window is up.
    // It writes to the local record by reference, which holds because showAbout does not return
    // until the window is closed.
    QTimer::singleShot(0, [&seen] {
        // The cast gives null for another kind of modal window or for none.
        auto* about = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
        if (!about)
            return;
        seen.modal = about->isModal();
        seen.title = about->windowTitle();
        seen.line = about->Label1->text();
        seen.linePos = about->Label1->pos();
        seen.frame = about->frameGeometry();
        seen.parent = about->parentWidget();
        // Closing comes last, as it ends the modal loop and the window does not outlive it.
        about->close();
    });
    box.showAbout(caller, which);
    return seen;
}

// Whether a label's text stands inside the label as laid out.
bool textFits(const QLabel& label)
{
    // Measured with the label's own font, so a bold or larger title is judged at its real width.
    const QFontMetrics metrics(label.font());
    // A wrapped text has no single width: the question is whether the lines it takes at the
    // label's width fit its height.
    if (label.wordWrap())
        return label.heightForWidth(label.width()) <= label.height();
    return metrics.horizontalAdvance(label.text()) <= label.width() &&
           metrics.height() <= label.height();
}

} // namespace

// Lets the enum be a column type in the test data, to be stored and fetched by QFETCH.
Q_DECLARE_METATYPE(AboutBox::Caller)

class TestSmallWindows : public QObject {
    Q_OBJECT
private slots:
    void aboutTitleLineAndCentring_data();
    void aboutTitleLineAndCentring();
    void aboutKeepsNothingBetweenShowings();
    void aboutTextsFit();
    void splashWindow();
};

void TestSmallWindows::aboutTitleLineAndCentring_data()
{
    QTest::addColumn<AboutBox::Caller>("which");
    QTest::addColumn<QRect>("callerGeometry");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lineLeft"); // twips

    // At 96 dpi a pixel is 15 twips (1440 to the inch), so the left edge of 1860 is 124 pixels;
    // the longer editor line starts further left, at 1200 or 80 pixels.
    QTest::newRow("game window") << AboutBox::Caller::GameWindow << QRect(100, 80, 473, 330)
                                 << "Jorvaste 95" << 1860;
    QTest::newRow("editor") << AboutBox::Caller::Editor << QRect(400, 300, 600, 420)
                            << "Jorvaste 95 - Sanastoeditori" << 1200;
    // Not kept inside the screen: over a caller at the edge it may reach past it.
    QTest::newRow("caller at the screen's edge")
        << AboutBox::Caller::GameWindow << QRect(-200, -100, 300, 150) << "Jorvaste 95" << 1860;
}

void TestSmallWindows::aboutTitleLineAndCentring()
{
    QFETCH(AboutBox::Caller, which);
    QFETCH(QRect, callerGeometry);
    QFETCH(QString, line);
    QFETCH(int, lineLeft);

    FakeScreen screen;
    AppAboutBox box(screen);
    QWidget caller;
    caller.setGeometry(callerGeometry);
    caller.show();
    // The caller must be on screen before its frame is measured, since the centring is compared
    // with its frame and not with its inner area.
    QVERIFY(QTest::qWaitForWindowExposed(&caller));

    const Seen seen = showAndClose(box, &caller, which);
    QVERIFY(seen.modal);
    QCOMPARE(seen.parent, &caller);
    QCOMPARE(seen.title, QStringLiteral("Tietoja ohjelmasta"));
    QCOMPARE(seen.line, line);
    // The expected position uses the fake screen's own dpi, the one the box was given.
    const Twips twips(screen.dpi);
    QCOMPARE(seen.linePos, twips.point(lineLeft, 240));
    const QPoint callerCentre = caller.frameGeometry().center();
    // Centres are whole pixels, so an odd or even size can shift each axis by one; the limit of 2
    // is the sum of both axes.
    QVERIFY2((seen.frame.center() - callerCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                            .arg(seen.frame.center().x())
                            .arg(seen.frame.center().y())
                            .arg(callerCentre.x())
                            .arg(callerCentre.y())));
    // Destroyed on closing.
    QVERIFY(!caller.findChild<AboutWindow*>());
}

void TestSmallWindows::aboutKeepsNothingBetweenShowings()
{
    FakeScreen screen;
    AppAboutBox box(screen);
    QWidget caller;
    caller.setGeometry(50, 50, 400, 300);
    caller.show();
    // The editor goes first because its line is longer and starts elsewhere: a text or position
    // left over from it would show in the second record.
    const Seen fromEditor = showAndClose(box, &caller, AboutBox::Caller::Editor);
    const Seen fromGame = showAndClose(box, &caller, AboutBox::Caller::GameWindow);
    QCOMPARE(fromEditor.line, QStringLiteral("Jorvaste 95 - Sanastoeditori"));
    QCOMPARE(fromGame.line, QStringLiteral("Jorvaste 95"));
    QCOMPARE(fromGame.linePos, Twips(screen.dpi).point(1860, 240));
}

void TestSmallWindows::aboutTextsFit()
{
    const Twips twips(96);
    AboutWindow about(twips);
    about.setTitleLine(QStringLiteral("Jorvaste 95 - Sanastoeditori"), 1200);
    // 4890 by 2670 twips come to 326 by 178 pixels at 96 dpi.
    QCOMPARE(about.size(), QSize(twips.px(4890), twips.px(2670)));
    QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(about.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(AboutWindow::contactAddress().contains(QLatin1Char('@')));
    // The address is taken from the window class, so the test holds for whichever one is
    // configured.
    QVERIFY(about.Label2->text().endsWith(" osoitteeseen: " + AboutWindow::contactAddress()));
    QVERIFY(about.Label2->text().contains(
        QStringLiteral("haukkua  peliä  niin  lähetä   mulle   sähköpostia")));
    QVERIFY(!about.Image2->pixmap().isNull());
    // Every text fits at its own size: the title line at 12 point bold, the others at the
    // window's font. A contact address configured too long for Label2 fails here.
    QCOMPARE(about.Label1->font().pointSizeF(), 12.0);
    QVERIFY(about.Label1->font().bold());
    // Equality with the window's font shows that these labels set none of their own.
    for (const QLabel* label : {about.Label2, about.Label3, about.Label4})
        QCOMPARE(label->font(), about.font());
    for (const QLabel* label : {about.Label1, about.Label2, about.Label3, about.Label4})
        QVERIFY2(textFits(*label), qPrintable(label->objectName()));
    // Every control has a name a screen reader can say.
    for (QWidget* child : about.findChildren<QWidget*>())
        QVERIFY2(!QAccessible::queryAccessibleInterface(child)->text(QAccessible::Name).isEmpty(),
                 qPrintable(child->objectName()));
}

void TestSmallWindows::splashWindow()
{
    const Twips twips(96);
    SplashWindow splash(twips);
    QCOMPARE(splash.objectName(), QStringLiteral("Form4"));
    QCOMPARE(splash.windowTitle(), QStringLiteral("Jorvaste 95"));
    QCOMPARE(splash.size(), QSize(twips.px(4875), twips.px(900)));
    // With CustomizeWindowHint set, Qt adds no default title bar buttons, so the flags tested
    // below are absent unless asked for.
    const Qt::WindowFlags flags = splash.windowFlags();
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(splash.Label1->text(), QStringLiteral("Odota hetki, luetaan sanastoa..."));
    // In pixels at 96 dpi: 16, 16, 297 and 33, inside a window of 325 by 60.
    QCOMPARE(splash.Label1->geometry(), twips.rect(240, 240, 4455, 495));
    QVERIFY(splash.Label1->font().bold());
    QCOMPARE(splash.Label1->font().pointSizeF(), 13.5);
    // Run after the font checks, so the fit is judged at 13.5 point bold.
    QVERIFY(textFits(*splash.Label1));
}

QTEST_MAIN(TestSmallWindows)
#include "tst_smallwindows.moc"
