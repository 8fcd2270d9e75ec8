// The floor of the start-up rows on a real X server: a plain Qt Widgets program that shows
// the game window's first screen as the player sees it, and does nothing else. The same window
// (title, icon, fixed size), the same menus and items, and the same controls with the same
// texts, fonts, places and sizes; a masked word of nine letters. It reads no file, shows no
// splash window, loads no translation and keeps no words.
//
// --splash: first shows the program's splash window (the same title, icon, size and text,
// painted and handed to the window system) and closes it once the game window is shown, as
// the program does around its reads.
//
// It quits once its window's first frame is painted, reporting that moment (see FirstPaint.h).
// --census prints what the window shows instead (with --splash, the splash window's lines
// first, each beginning "splash "), which the benchmark compares with the program's own
// windows; --hold keeps the window up (to look at it beside the program's).

#include "FirstPaint.h"

#include <QApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Positions are given in twips, as the game window's are, and rounded to pixels the same way.
struct Scale {
    double dpi;
    int px(int twips) const { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }
    QRect rect(int x, int y, int w, int h) const
    {
        return QRect(px(x), px(y), px(x + w) - px(x), px(y + h) - px(y));
    }
};

QFont sans(double points, bool bold = false)
{
    QFont font(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                           QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A straight line or an oval drawn with a pen, as the gallows and the figure are.
class Shape : public QWidget {
public:
    Shape(QWidget* parent, QPoint from, QPoint to, int width, QColor colour, bool oval)
        : QWidget(parent), m_from(from), m_to(to), m_width(width), m_colour(colour), m_oval(oval)
    {
        const int margin = oval ? 0 : width / 2 + 1;
        setGeometry(QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, m_width > 1);
        if (m_oval) {
            p.setPen(QPen(palette().color(QPalette::WindowText), m_width));
            p.setBrush(palette().color(QPalette::Button));
            const qreal inset = m_width / 2.0;
            p.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
            return;
        }
        p.setPen(QPen(m_colour.isValid() ? m_colour : palette().color(QPalette::WindowText),
                      m_width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(m_from - pos(), m_to - pos());
    }

private:
    QPoint m_from, m_to;
    int m_width;
    QColor m_colour;
    bool m_oval;
};

QPushButton* button(QWidget* parent, const QString& text, const QRect& r)
{
    auto* b = new QPushButton(text, parent);
    b->setGeometry(r);
    QPalette palette = b->palette();
    palette.setColor(QPalette::Button, palette.color(QPalette::Base));
    b->setPalette(palette);
    return b;
}

QLabel* label(QWidget* parent, const QString& text, const QRect& r, Qt::Alignment a,
              const QFont& font, bool black = false)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setAlignment(a | Qt::AlignTop);
    l->setFont(font);
    if (black) {
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(palette);
    }
    return l;
}

// The program's icon in all its shipped sizes, which the window manager gets.
QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/floor/jorvaste95-%1.png").arg(size));
    return icon;
}

// The splash window: a line of text in a fixed, titled window without buttons.
std::unique_ptr<QWidget> showSplash(const Scale& s)
{
    auto splash = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::CustomizeWindowHint |
                                                         Qt::WindowTitleHint);
    splash->setObjectName(QStringLiteral("Form4"));
    splash->setWindowTitle(QStringLiteral("Jorvaste 95"));
    splash->setFixedSize(s.px(4875), s.px(900));
    label(splash.get(), QStringLiteral("Odota hetki, luetaan sanastoa..."),
          s.rect(240, 240, 4455, 495), Qt::AlignLeft, sans(13.5, true));
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return splash;
}

void buildWindow(QMainWindow& window, const Scale& s, const QIcon& icon)
{
    window.setObjectName(QStringLiteral("Floor"));
    window.setWindowTitle(QStringLiteral("Jorvaste 95"));
    window.setWindowIcon(icon);
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);

    auto* client = new QWidget(&window);
    client->setFixedSize(s.px(7095), s.px(4515));
    client->setFont(sans(8.25));
    window.setCentralWidget(client);

    button(client, QStringLiteral("&Uusi sana"), s.rect(1980, 4020, 1515, 375))->setFocus();

    auto* pad = new QFrame(client);
    pad->setFrameStyle(QFrame::Box | QFrame::Sunken);
    pad->setGeometry(s.rect(120, -60, 3915, 2415));
    const QFont letterFont = sans(12, true);
    for (int i = 0; i < 28; ++i) {
        const QString caption = i < 26 ? QString(QChar(u'A' + i))
                                       : (i == 26 ? QStringLiteral("Ä") : QStringLiteral("Ö"));
        button(pad, caption, s.rect(120 + 540 * (i % 7), 240 + 540 * (i / 7), 435, 435))
            ->setFont(letterFont);
    }

    auto* score = new QGroupBox(QStringLiteral(" Statistiikka "), client);
    score->setGeometry(s.rect(4200, 0, 2775, 1575));
    const QFont scoreFont = sans(9.75);
    label(score, QStringLiteral("Sanoja yhteensä:"), s.rect(300, 360, 1695, 255), Qt::AlignRight,
          scoreFont);
    label(score, QStringLiteral("Sanoja arvattu:"), s.rect(300, 720, 1695, 255), Qt::AlignRight,
          scoreFont);
    label(score, QStringLiteral("Sanoja arvattu %:na:"), s.rect(120, 1080, 1875, 255),
          Qt::AlignRight, scoreFont);
    for (int top : {360, 720, 1080})
        label(score, QStringLiteral("0"), s.rect(2160, top, 495, 255), Qt::AlignLeft, scoreFont,
              true);

    auto* word = new QGroupBox(QStringLiteral(" Sana "), client);
    word->setGeometry(s.rect(120, 2520, 4875, 1275));
    label(word, QStringLiteral("_ _ _ _ _ _ _ _ _ "), s.rect(60, 300, 4755, 375), Qt::AlignHCenter,
          sans(12));
    label(word, QString(), s.rect(60, 720, 4755, 495), Qt::AlignHCenter, sans(18, true), true);

    auto* gallows = new QFrame(client);
    gallows->setFrameStyle(QFrame::Box | QFrame::Sunken);
    gallows->setGeometry(s.rect(5160, 1680, 1815, 2655));
    const QColor brown(128, 64, 0);
    auto line = [&](int x1, int y1, int x2, int y2, int width, QColor colour) {
        return new Shape(gallows, QPoint(s.px(x1), s.px(y1)), QPoint(s.px(x2), s.px(y2)), width,
                         colour, false);
    };
    line(1560, 2460, 1560, 360, 9, brown);
    line(360, 360, 1560, 360, 9, brown);
    line(1080, 360, 1500, 780, 8, brown);
    // The figure's parts are there from the start, hidden until a miss shows them.
    const QRect head = s.rect(420, 780, 495, 435);
    QWidget* parts[] = {line(660, 780, 660, 360, 3, {}),
                        new Shape(gallows, head.topLeft(), head.bottomRight(), 2, {}, true),
                        line(660, 1200, 660, 1680, 2, {}),
                        line(660, 1380, 960, 1620, 2, {}),
                        line(660, 1380, 360, 1620, 2, {}),
                        line(660, 1680, 960, 2040, 2, {}),
                        line(660, 1680, 360, 2040, 2, {})};
    parts[0]->raise();
    for (QWidget* part : parts)
        part->hide();

    QMenuBar* bar = window.menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&Tiedosto"));
    file->addAction(QStringLiteral("&Uusi sana"));
    file->addSeparator();
    file->addAction(QStringLiteral("&Lopeta"));
    QMenu* words = bar->addMenu(QStringLiteral("&Sanasto"));
    words->addAction(QStringLiteral("&Uusi sanasto..."));
    words->addAction(QStringLiteral("Käytä &oletussanastona"))->setCheckable(true);
    words->addSeparator();
    words->addAction(QStringLiteral("&Editori"));
    bar->addMenu(QStringLiteral("&Ohje"))->addAction(QStringLiteral("&Tietoja ohjelmasta..."));

    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace

int main(int argc, char** argv)
{
    bool census = false, hold = false, withSplash = false;
    for (int i = 1; i < argc; ++i) {
        census = census || std::strcmp(argv[i], "--census") == 0;
        hold = hold || std::strcmp(argv[i], "--hold") == 0;
        withSplash = withSplash || std::strcmp(argv[i], "--splash") == 0;
    }
    QApplication app(argc, argv);
    FirstPaint watch(QStringLiteral("Floor"), [] { QCoreApplication::quit(); });
    if (!census && !hold)
        app.installEventFilter(&watch);
    const Scale scale{QGuiApplication::primaryScreen()->logicalDotsPerInch()};
    const QIcon icon = programIcon();
    std::unique_ptr<QWidget> splash;
    if (withSplash) {
        // As the program does, the icon also on the splash window, which sets none.
        QApplication::setWindowIcon(icon);
        splash = showSplash(scale);
        if (census) {
            for (const QString& line : windowCensus(*splash))
                std::printf("splash %s\n", qPrintable(line));
        }
    }
    QMainWindow window;
    buildWindow(window, scale, icon);
    splash.reset();
    window.show();
    if (census) {
        // Laid out and shown as the program's window is when its census is taken.
        QCoreApplication::processEvents();
        for (const QString& line : windowCensus(window))
            std::printf("%s\n", qPrintable(line));
        return 0;
    }
    return app.exec();
}
