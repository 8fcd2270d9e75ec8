/*
 * Builds the game window's controls at fixed places given in twips, which the passed converter
 * turns into pixels. The constructor makes the client widget first, because the button and the
 * frames are its children, and then the new-word button, because the pad's tab order starts from
 * it. Small helpers give frames, labels and menu items their names and common settings. The
 * figure's parts are built here but left hidden for the game window to show one by one.
 */
#include "GameWindowLayout.h"

#include "Contrast.h"
#include "DerivedColour.h"
#include "FittingLabel.h"
#include "LineControl.h"
#include "OvalControl.h"
#include "SansFont.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>

namespace {

const QColor GallowsBrown(128, 64, 0);

// A frame without caption: the etched rectangle of the desktop's plain frame.
QFrame* plainFrame(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(geometry);
    return frame;
}

QGroupBox* captionFrame(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& geometry)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    // The blanks around a caption such as " Statistiikka " only keep the text clear of the frame
    // line, so the spoken name goes without them.
    frame->setAccessibleName(caption.trimmed());
    return frame;
}

// Takes a label that already exists, so that a plain QLabel and a FittingLabel are set up by the
// same code. Vertical alignment is fixed to the top; callers choose only the horizontal one.
QLabel* label(QLabel* l, const QString& name, const QString& text, const QRect& geometry,
              Qt::Alignment alignment, const QFont& font)
{
    l->setText(text);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setAlignment(alignment | Qt::AlignTop);
    l->setFont(font);
    return l;
}

// The layout's black text, readable also where a dark colour scheme darkens the window.
void makeBlack(QWidget* widget)
{
    DerivedColour::attach(widget, QPalette::WindowText, &Contrast::blackOnLight);
}

// The buttons' face takes the window-background colour (the palette's Base role), in every
// state, and follows the colour scheme when it changes.
void windowBackgroundFace(QPushButton* button)
{
    DerivedColour::attach(button, QPalette::Button,
                          [](const QPalette& inherited, QPalette::ColorGroup) {
                              // The colour group asked for is ignored and the active one is read
                              // instead, so a letter that has been used and disabled keeps the
                              // same face as the others.
                              return inherited.color(QPalette::Active, QPalette::Base);
                          });
}

QAction* item(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

} // namespace

GameWindowLayout::GameWindowLayout(QMainWindow& window, const Twips& twips)
{
    client = new QWidget(&window);
    client->setObjectName(QStringLiteral("client"));
    // At 96 dpi a pixel is 15 twips, so 7095 by 4515 becomes 473 by 301 pixels. The window takes
    // its own fixed size from this widget.
    client->setFixedSize(twips.px(ClientWidth), twips.px(ClientHeight));
    // The window's own font: what the controls without a font of their own use.
    client->setFont(SansFont::make(8.25));
    window.setCentralWidget(client);

    // Created first, so it is first in the tab order.
    cmdUusiSana = new QPushButton(QStringLiteral("&Uusi sana"), client);
    cmdUusiSana->setObjectName(QStringLiteral("cmdUusiSana"));
    cmdUusiSana->setGeometry(twips.rect(1980, 4020, 1515, 375));
    cmdUusiSana->setAccessibleName(QStringLiteral("Uusi sana"));
    windowBackgroundFace(cmdUusiSana);

    buildPad(twips);
    buildGallows(twips);
    buildScore(twips);
    buildWordFrame(twips);
    buildMenus(window);
}

// Indexes 0 to 25 give "A" to "Z", 26 gives "Ä" and 27 gives "Ö". The caption is also the source
// of the guessed letter, so the order here decides what each button means to the game.
QString GameWindowLayout::letterCaption(int index)
{
    if (index < 26)
        return QString(QChar(u'A' + index));
    return index == 26 ? QStringLiteral("Ä") : QStringLiteral("Ö");
}

void GameWindowLayout::buildPad(const Twips& twips)
{
    // The frame begins 60 twips above the client area, so its top edge is cut off and the pad
    // seems to join the menu bar.
    Frame1 = plainFrame(client, QStringLiteral("Frame1"), twips.rect(120, -60, 3915, 2415));
    Frame1->setAccessibleName(QStringLiteral("Kirjaimet"));
    const QFont font = SansFont::make(12, true);
    QWidget* previous = cmdUusiSana;
    for (int i = 0; i < LetterCount; ++i) {
        const QString caption = letterCaption(i);
        auto* button = new QPushButton(caption, Frame1);
        button->setObjectName(QStringLiteral("cmd") + caption);
        // Seven columns and four rows, 540 twips apart; a button of 435 leaves a gap of 105. Index
        // 26, "Ä", falls in column 5 of row 3, at 120 + 2700 = 2820 and 240 + 1620 = 1860.
        button->setGeometry(twips.rect(120 + 540 * (i % 7), 240 + 540 * (i / 7), 435, 435));
        button->setFont(font);
        button->setAccessibleName(caption);
        windowBackgroundFace(button);
        // Each button is chained to the one before it, so Tab goes from the new-word button to A
        // and on through the pad in caption order.
        QWidget::setTabOrder(previous, button);
        previous = button;
        letters[static_cast<std::size_t>(i)] = button;
    }
}

void GameWindowLayout::buildScore(const Twips& twips)
{
    Frame3 = captionFrame(client, QStringLiteral("Frame3"), QStringLiteral(" Statistiikka "),
                          twips.rect(4200, 0, 2775, 1575));
    const QFont font = SansFont::make(9.75);
    Label1 = label(new QLabel(Frame3), QStringLiteral("Label1"), QStringLiteral("Sanoja yhteensä:"),
                   twips.rect(300, 360, 1695, 255), Qt::AlignRight, font);
    Label3 = label(new QLabel(Frame3), QStringLiteral("Label3"), QStringLiteral("Sanoja arvattu:"),
                   twips.rect(300, 720, 1695, 255), Qt::AlignRight, font);
    // The longest caption starts further left but ends at 120 + 1875 = 1995, the same as 300 +
    // 1695 for the two above, so the right-aligned texts line up before the values at 2160.
    Label4 =
        label(new QLabel(Frame3), QStringLiteral("Label4"), QStringLiteral("Sanoja arvattu %:na:"),
              twips.rect(120, 1080, 1875, 255), Qt::AlignRight, font);
    lblSanat = label(new QLabel(Frame3), QStringLiteral("lblSanat"), QStringLiteral("0"),
                     twips.rect(2160, 360, 495, 255), Qt::AlignLeft, font);
    lblArvattu = label(new QLabel(Frame3), QStringLiteral("lblArvattu"), QStringLiteral("0"),
                       twips.rect(2160, 720, 495, 255), Qt::AlignLeft, font);
    lblProsentti = label(new QLabel(Frame3), QStringLiteral("lblProsentti"), QStringLiteral("0"),
                         twips.rect(2160, 1080, 495, 255), Qt::AlignLeft, font);
    // Only the values get the fixed dark text; the captions keep the colour of the palette.
    for (QLabel* value : {lblSanat, lblArvattu, lblProsentti})
        makeBlack(value);
}

void GameWindowLayout::buildWordFrame(const Twips& twips)
{
    Frame2 = captionFrame(client, QStringLiteral("Frame2"), QStringLiteral(" Sana "),
                          twips.rect(120, 2520, 4875, 1275));
    // A long word shrinks its font, and the longest are cut in the middle, to stay in the frame.
    lblSana = label(new FittingLabel(Frame2), QStringLiteral("lblSana"), QString(),
                    twips.rect(60, 300, 4755, 375), Qt::AlignHCenter, SansFont::make(12));
    lblPelattu = label(new QLabel(Frame2), QStringLiteral("lblPelattu"), QString(),
                       twips.rect(60, 720, 4755, 495), Qt::AlignHCenter, SansFont::make(18, true));
    makeBlack(lblPelattu);
}

void GameWindowLayout::buildGallows(const Twips& twips)
{
    Frame4 = plainFrame(client, QStringLiteral("Frame4"), twips.rect(5160, 1680, 1815, 2655));
    // Points are in twips from the corner of Frame4, not of the window. The gallows lines pass a
    // colour of their own, while the figure's lines pass none and leave the choice to LineControl.
    auto line = [&](const char* name, const char* description, int x1, int y1, int x2, int y2,
                    int width, std::optional<QColor> colour) {
        auto* l = new LineControl(Frame4, twips.point(x1, y1), twips.point(x2, y2), width, colour);
        l->setObjectName(QLatin1String(name));
        // The descriptions hold letters such as "ä", which take two bytes in UTF-8, so they need
        // this decoding. The object names are plain ASCII.
        l->setAccessibleName(QString::fromUtf8(description));
        return l;
    };
    Line1 = line("Line1", "Hirsipuun pylväs", 1560, 2460, 1560, 360, 9, GallowsBrown);
    Line2 = line("Line2", "Hirsipuun orsi", 360, 360, 1560, 360, 9, GallowsBrown);
    Line3 = line("Line3", "Hirsipuun tuki", 1080, 360, 1500, 780, 8, GallowsBrown);

    // The head reaches from 780 down to 1215. The rope therefore ends on its top edge, and the
    // body, which starts at 1200, overlaps its lower edge by 15 twips.
    auto* head = new OvalControl(Frame4, twips.rect(420, 780, 495, 435), 2);
    head->setObjectName(QStringLiteral("shpHead"));
    head->setAccessibleName(QStringLiteral("Pää"));
    // The order is fixed by part(), which takes one off the GallowsPart value: 1 is the rope and 7
    // the right leg. A changed order would show the wrong part for a miss.
    figure = {line("lineRope", "Köysi", 660, 780, 660, 360, 3, std::nullopt),
              head,
              line("lineBody", "Vartalo", 660, 1200, 660, 1680, 2, std::nullopt),
              line("lineLeftHand", "Vasen käsi", 660, 1380, 960, 1620, 2, std::nullopt),
              line("lineRightHand", "Oikea käsi", 660, 1380, 360, 1620, 2, std::nullopt),
              line("lineLeftLeg", "Vasen jalka", 660, 1680, 960, 2040, 2, std::nullopt),
              line("LineRightLeg", "Oikea jalka", 660, 1680, 360, 2040, 2, std::nullopt)};
    // The rope is drawn over the head's top edge, as the figure's parts were stacked.
    figure[0]->raise();
    // A new game starts with bare gallows. showGuess reveals a part when a guess result names one,
    // and newWord hides them all again.
    for (QWidget* part : figure)
        part->hide();
}

void GameWindowLayout::buildMenus(QMainWindow& window)
{
    // menuBar() creates the bar on its first call and the window owns it. It sits above the client
    // widget and takes none of its fixed height.
    QMenuBar* bar = window.menuBar();
    mnuTiedosto = bar->addMenu(QStringLiteral("&Tiedosto"));
    mnuTiedosto->setObjectName(QStringLiteral("mnuTiedosto"));
    mnuUusiSana = item(mnuTiedosto, QStringLiteral("mnuUusiSana"), QStringLiteral("&Uusi sana"));
    mnuTiedosto->addSeparator()->setObjectName(QStringLiteral("mnuViiva"));
    mnuLopeta = item(mnuTiedosto, QStringLiteral("mnuLopeta"), QStringLiteral("&Lopeta"));

    mnuSanasto = bar->addMenu(QStringLiteral("&Sanasto"));
    mnuSanasto->setObjectName(QStringLiteral("mnuSanasto"));
    mnuUusiSanasto =
        item(mnuSanasto, QStringLiteral("mnuUusiSanasto"), QStringLiteral("&Uusi sanasto..."));
    // Starts enabled and without a tick; the game window later changes both, for instance after
    // another vocabulary is loaded.
    mnuOletussanasto = item(mnuSanasto, QStringLiteral("mnuOletussanasto"),
                            QStringLiteral("Käytä &oletussanastona"));
    mnuOletussanasto->setCheckable(true);
    mnuSanasto->addSeparator()->setObjectName(QStringLiteral("mnuViiva2"));
    mnuEditori = item(mnuSanasto, QStringLiteral("mnuEditori"), QStringLiteral("&Editori"));

    mnuOhje = bar->addMenu(QStringLiteral("&Ohje"));
    mnuOhje->setObjectName(QStringLiteral("mnuOhje"));
    mnuTietoja =
        item(mnuOhje, QStringLiteral("mnuTietoja"), QStringLiteral("&Tietoja ohjelmasta..."));
}
