// Every text of the game window and the editor stays readable under the desktop's colour scheme:
// a light one (the layout's black texts) and a dark one, whether the scheme is there when the
// windows are made or the desktop switches to it while they are open.
#include "Contrast.h"
#include "Fakes.h"
#include "GameWindow.h"
#include "RunData.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <memory>

namespace {

// A dark scheme of the kind Breeze Dark and qt6ct's "darker" give.
QPalette darkPalette()
{
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor text(238, 238, 238);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, QColor(35, 35, 35));
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Light, QColor(80, 80, 80));
        dark.setColor(group, QPalette::Midlight, QColor(66, 66, 66));
        dark.setColor(group, QPalette::Mid, QColor(40, 40, 40));
        dark.setColor(group, QPalette::Dark, QColor(30, 30, 30));
        dark.setColor(group, QPalette::Shadow, Qt::black);
    }
    dark.setColor(QPalette::Disabled, QPalette::Window, window);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 150));
    dark.setColor(QPalette::Disabled, QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Disabled, QPalette::Button, window);
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(150, 150, 150));
    return dark;
}

// The colour painted behind a widget: that of the nearest ancestor that fills its background.
QColor backgroundBehind(const QWidget* widget)
{
    const QWidget* filler = widget;
    while (!filler->isWindow() && !filler->autoFillBackground())
        filler = filler->parentWidget();
    return filler->palette().color(filler->backgroundRole());
}

struct Reading {
    QString control;
    double ratio;
};

// The contrast of every label's text and every button's caption in the window.
QList<Reading> readings(const QWidget* window)
{
    QList<Reading> found;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        const QColor text = label->palette().color(QPalette::Active, label->foregroundRole());
        found.push_back({label->objectName(), Contrast::ratio(text, backgroundBehind(label))});
    }
    // A disabled letter is dimmed on purpose; its caption is measured as when it is enabled.
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        const QPalette& p = button->palette();
        found.push_back(
            {button->objectName(), Contrast::ratio(p.color(QPalette::Active, QPalette::ButtonText),
                                                   p.color(QPalette::Active, QPalette::Button))});
    }
    return found;
}

void checkReadable(const QWidget* window)
{
    const QList<Reading> all = readings(window);
    QVERIFY(all.size() > 6);
    for (const Reading& r : all) {
        if (r.ratio < 4.5)
            QFAIL(qPrintable(QStringLiteral("%1 in %2: contrast %3:1")
                                 .arg(r.control, window->objectName())
                                 .arg(r.ratio, 0, 'f', 2)));
    }
}

const char* const BlackTexts[] = {"lblSanat",  "lblArvattu", "lblProsentti", "lblPelattu",
                                  "lblSanoja", "lblLisätty", "lblPoistettu"};

// The texts that the layout makes black, in both windows.
QList<QLabel*> blackTexts(const QList<QWidget*>& windows)
{
    QList<QLabel*> labels;
    for (const QWidget* window : windows)
        for (const char* name : BlackTexts)
            if (auto* label = window->findChild<QLabel*>(QString::fromUtf8(name)))
                labels << label;
    return labels;
}

struct Windows {
    Windows()
    {
        run.table.fill({QStringLiteral("kissa")});
        game = std::make_unique<GameWindow>(run, fakes.platform());
        game->show();
        game->startFirstGame();
        for (const char* letter : {"K", "I", "S", "A"})
            game->findChild<QPushButton*>(QStringLiteral("cmd") + letter)->click();
        game->findChild<QAction*>(QStringLiteral("mnuEditori"))->trigger();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("Form2"))
                editor = top;
    }
    QList<QWidget*> both() const { return {game.get(), editor}; }

    RunData run;
    FakePlatform fakes;
    std::unique_ptr<GameWindow> game;
    QWidget* editor = nullptr;
};

} // namespace

class TestColourScheme : public QObject {
    Q_OBJECT
private slots:
    void init() { QApplication::setPalette(m_light); }
    void cleanup() { QApplication::setPalette(m_light); }
    void contrastByTheDefinition_data();
    void contrastByTheDefinition();
    void everyTextReadable_data();
    void everyTextReadable();

private:
    QPalette m_light = QApplication::style()->standardPalette();
};

void TestColourScheme::contrastByTheDefinition_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(53, 53, 53) << QColor(53, 53, 53) << 1.0;
    QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    // The grey that just passes for body text on white.
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
}

void TestColourScheme::contrastByTheDefinition()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(Contrast::ratio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(Contrast::ratio(a, b))));
}

void TestColourScheme::everyTextReadable_data()
{
    QTest::addColumn<bool>("darkAtStart");
    QTest::addColumn<QList<bool>>("schemesWhileOpen"); // true: dark
    QTest::newRow("light") << false << QList<bool>{};
    QTest::newRow("dark from the start") << true << QList<bool>{};
    QTest::newRow("switched to dark") << false << QList<bool>{true};
    QTest::newRow("switched to dark and back") << false << QList<bool>{true, false};
    QTest::newRow("dark, switched to light") << true << QList<bool>{false};
}

void TestColourScheme::everyTextReadable()
{
    QFETCH(bool, darkAtStart);
    QFETCH(QList<bool>, schemesWhileOpen);
    if (darkAtStart)
        QApplication::setPalette(darkPalette());
    Windows w;
    QVERIFY(w.editor);
    bool dark = darkAtStart;
    for (const bool next : schemesWhileOpen) {
        QApplication::setPalette(next ? darkPalette() : m_light);
        // The windows take a new scheme from the event loop, as they do on the desktop.
        QApplication::processEvents();
        dark = next;
    }
    for (const QWidget* window : w.both())
        checkReadable(window);

    const QList<QLabel*> labels = blackTexts(w.both());
    QCOMPARE(labels.size(), 7);
    for (const QLabel* label : labels) {
        const QColor text = label->palette().color(QPalette::WindowText);
        // Black as laid out on the light window; the scheme's own text colour on the dark one.
        QCOMPARE(text, dark ? darkPalette().color(QPalette::WindowText) : QColor(Qt::black));
    }
    QCOMPARE(w.game->findChild<QLabel*>(QStringLiteral("lblPelattu"))->text(),
             QStringLiteral("Onneksi olkoon!"));
}

QTEST_MAIN(TestColourScheme)
#include "tst_colourscheme.moc"
