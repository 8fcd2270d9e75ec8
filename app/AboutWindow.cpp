/*
 * Builds the about dialog from positions given in twips, which the Twips object turns into pixels
 * for the screen's DPI. The constructor creates every label and frame but leaves Label1 empty, so
 * setTitleLine has to run before the dialog is shown. Qt's parent links own the widgets, and the
 * pointers in the class only refer to them.
 */
#include "AboutWindow.h"

#include "AppIcon.h"
#include "SansFont.h"
#include "Screen.h"

#include <QFrame>
#include <QLabel>

namespace {

// The geometry is in pixels and relative to parent, so a label placed in a frame counts from that
// frame's corner. The parent deletes the label.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QFrame* makeFrame(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(geometry);
    return frame;
}

} // namespace

QString AboutWindow::contactAddress()
{
    // The macro must expand to a string literal, since QStringLiteral joins it to a literal prefix
    // at compile time.
    return QStringLiteral(JORVASTE_CONTACT_EMAIL);
}

QString AboutWindow::contactText()
{
    return QStringLiteral("Jos pelin kanssa tulee ongelmia tai haluat muuten vaan kehua/haukkua  "
                          "peliä  niin  lähetä   mulle   sähköpostia osoitteeseen: ") +
           contactAddress();
}

QString AboutWindow::licenceNotice()
{
    return QStringLiteral("Vapaa ohjelma, GPL-3.0-or-later");
}

// Keeps a reference to twips, not a copy, so the caller's Twips must outlive the window.
// Qt::CustomizeWindowHint drops the default decorations, leaving just the hints listed here.
AboutWindow::AboutWindow(const Twips& twips, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_twips(twips)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Tietoja ohjelmasta"));
    setWindowIcon(appIcon());
    // The window's own font, a shade under the game window's 8.25 points: at 8.25 "Versio 1.0"
    // runs a pixel or two past its label at 110 to 144 DPI.
    setFont(SansFont::make(8, false));
    // At 96 DPI a pixel is 15 twips, so this is 326 by 178 pixels.
    setFixedSize(twips.px(4890), twips.px(2670));
    setSizeGripEnabled(false);

    Label1 = makeLabel(this, "Label1", QString(), twips.rect(1200, 240, 3435, 315));
    Label1->setFont(SansFont::make(12, true));
    Label3 =
        makeLabel(this, "Label3", QStringLiteral("Versio 1.0"), twips.rect(2160, 600, 735, 195));
    Label4 = makeLabel(this, "Label4", licenceNotice(), twips.rect(1320, 960, 2835, 255));

    Frame1 = makeFrame(this, "Frame1", twips.rect(180, 180, 795, 855));
    Frame1->setAccessibleName(QStringLiteral("Kuvake"));
    Image2 = makeLabel(Frame1, "Image2", QString(), twips.rect(180, 240, 480, 480));
    // Reads back the icon set above, so setWindowIcon has to come first.
    Image2->setPixmap(windowIcon().pixmap(Image2->size()));
    Image2->setAccessibleName(QStringLiteral("Ohjelman kuvake: hirsipuu ja ukko"));

    Frame2 = makeFrame(this, "Frame2", twips.rect(300, 1380, 4275, 975));
    Frame2->setAccessibleName(QStringLiteral("Yhteystiedot"));
    Label2 = makeLabel(Frame2, "Label2", contactText(), twips.rect(180, 240, 3975, 675));
    Label2->setWordWrap(true);
    // The address is there to be used: let it be selected and copied.
    Label2->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

// Moves the label without resizing it: a left edge of 1860 twips is 124 pixels at 96 DPI.
void AboutWindow::setTitleLine(const QString& text, int leftTwips)
{
    Label1->move(m_twips.point(leftTwips, 240));
    Label1->setText(text);
    Label1->setFont(SansFont::make(12, true));
}
