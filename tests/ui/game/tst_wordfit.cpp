// The word display keeps a word of any length inside its frame: the font shrinks down to 7 pt,
// and only a text too wide even then is cut in the middle with an ellipsis. The whole word stays
// the label's text and its accessible name, and fitting even the longest word is quick.
#include "Fakes.h"
#include "FittingLabel.h"
#include "GameWindow.h"
#include "RunData.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

const QString Ellipsis = QString(QChar(0x2026));

// A word of the given length of the letters of "lentokone", which leaves "abcdfgh" to miss.
QString wordOf(int length)
{
    const QString pattern = QStringLiteral("lentokone");
    QString word;
    word.reserve(length);
    while (word.size() < length)
        word += pattern;
    return word.left(length);
}

QFont atPoints(const QFont& font, double points)
{
    QFont sized = font;
    sized.setPointSizeF(points);
    return sized;
}

// Shown as a whole at the largest size that fits, or cut at the floor only when needed.
void checkFits(const FittingLabel* label, const QString& full)
{
    QCOMPARE(label->text(), full);
    const int width = label->contentsRect().width();
    const QFont font = label->shownFont();
    const QString shown = label->shownText();
    QVERIFY(font.pointSizeF() >= FittingLabel::FloorPoints);
    QVERIFY(font.pointSizeF() <= label->font().pointSizeF());
    QVERIFY2(QFontMetricsF(font).horizontalAdvance(shown) <= width,
             qPrintable(QStringLiteral("%1 px wide at %2 pt in %3 px")
                            .arg(QFontMetricsF(font).horizontalAdvance(shown))
                            .arg(font.pointSizeF())
                            .arg(width)));
    const bool fitsAtFloor =
        QFontMetricsF(atPoints(font, FittingLabel::FloorPoints)).horizontalAdvance(full) <= width;
    if (fitsAtFloor) {
        QCOMPARE(shown, full);
        // Shrunk no further than needed.
        if (font.pointSizeF() < label->font().pointSizeF())
            QVERIFY(QFontMetricsF(atPoints(font, font.pointSizeF() + FittingLabel::StepPoints))
                        .horizontalAdvance(full) > width);
    } else {
        QCOMPARE(font.pointSizeF(), FittingLabel::FloorPoints);
        const qsizetype mark = shown.indexOf(Ellipsis);
        QVERIFY2(mark > 0 && mark < shown.size() - 1, qPrintable(shown));
        // The beginning and the end of the text, and about as much of each.
        QVERIFY(full.startsWith(shown.left(mark)));
        QVERIFY(full.endsWith(shown.mid(mark + 1)));
        QVERIFY(qAbs(mark - (shown.size() - mark - 1)) <= 4);
    }
}

} // namespace

class TestWordFit : public QObject {
    Q_OBJECT
private slots:
    void wordOfAnyLengthFits_data();
    void wordOfAnyLengthFits();
    void newTextAndFontAreFittedAgain();
};

void TestWordFit::wordOfAnyLengthFits_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("shrunk"); // the mask at the full 12 pt is too wide
    QTest::newRow("short") << 5 << false;
    QTest::newRow("20 letters") << 20 << false;
    QTest::newRow("40 letters") << 40 << true;
    QTest::newRow("200 letters") << 200 << true;
    QTest::newRow("65,536 letters") << 65536 << true;
}

void TestWordFit::wordOfAnyLengthFits()
{
    QFETCH(int, length);
    QFETCH(bool, shrunk);
    const QString word = wordOf(length);
    RunData run;
    run.table.fill({word});
    FakePlatform fakes;
    GameWindow window(run, fakes.platform());
    auto* label = window.findChild<FittingLabel*>(QStringLiteral("lblSana"));
    QVERIFY(label);

    window.startFirstGame();
    QElapsedTimer timer;
    timer.start();
    label->shownText();
    qint64 elapsed = timer.elapsed();
    const QString mask = QStringLiteral("_ ").repeated(length);
    checkFits(label, mask);
    QCOMPARE(label->shownFont().pointSizeF() < label->font().pointSizeF(), shrunk);

    // Lost: the word is spelled out, and fitted anew.
    for (const char* letter : {"A", "B", "C", "D", "F", "G", "H"})
        window.findChild<QPushButton*>(QStringLiteral("cmd") + letter)->click();
    QString spelled;
    for (const QChar c : word)
        spelled += QString(c) + QLatin1Char(' ');
    timer.start();
    label->shownText();
    elapsed += timer.elapsed();
    checkFits(label, spelled);
    qInfo("%d letters: mask and spelled word at %.2f pt, fitted in %lld ms", length,
          label->shownFont().pointSizeF(), static_cast<long long>(elapsed));
    // Measuring the whole text at each size would take a second or more for the longest words.
    QVERIFY2(elapsed < 250, qPrintable(QString::number(elapsed)));
    // The case: a 40-letter word is shown whole.
    if (length == 40)
        QVERIFY(!label->shownText().contains(Ellipsis));
    // A screen reader gets every letter of the word.
    QCOMPARE(label->accessibleName().count(QStringLiteral(", ")), length - 1);
}

void TestWordFit::newTextAndFontAreFittedAgain()
{
    FittingLabel label;
    label.setFont(atPoints(label.font(), 12));
    label.resize(300, 30);
    label.setText(QStringLiteral("_ ").repeated(40));
    const double shrunk = label.shownFont().pointSizeF();
    QVERIFY(shrunk < 12);
    label.setText(QStringLiteral("kissa"));
    QCOMPARE(label.shownFont().pointSizeF(), 12.0);
    QCOMPARE(label.shownText(), QStringLiteral("kissa"));
    label.resize(30, 30);
    QVERIFY(label.shownFont().pointSizeF() < 12);
    // A word that looks like markup is shown as it is.
    label.setText(QStringLiteral("<b>x</b>"));
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

QTEST_MAIN(TestWordFit)
#include "tst_wordfit.moc"
