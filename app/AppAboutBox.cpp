#include "AppAboutBox.h"

#include "AboutWindow.h"
#include "OuterFrame.h"
#include "ProgramNames.h"
#include "Screen.h"

#include <QLabel>

void AppAboutBox::showAbout(QWidget* caller, Caller which)
{
    const Twips twips(m_screen.logicalDpi());
    AboutWindow about(twips, caller);

    // Outer sizes on both sides; the About window gets the frame its caller already has.
    const QRect over = caller ? caller->frameGeometry() : m_screen.geometry();
    const QMargins frame =
        caller && !frameMargins(*caller).isNull() ? frameMargins(*caller) : frameEstimate(about);
    about.move(centredOver(over, outerSize(about, frame)));

    if (which == Caller::Editor)
        about.setTitleLine(ProgramTitle + QStringLiteral(" - Sanastoeditori"), 1200);
    else
        about.setTitleLine(ProgramTitle, 1860);
    about.exec();
}
