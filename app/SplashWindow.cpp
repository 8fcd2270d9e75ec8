/*
 * Shows a fixed-size waiting notice that the user cannot close. The window flags ask for a title
 * bar without a close button, and closeEvent turns down close requests that arrive anyway.
 */
#include "SplashWindow.h"

#include "ProgramNames.h"
#include "SansFont.h"
#include "Screen.h"

#include <QCloseEvent>
#include <QLabel>

SplashWindow::SplashWindow(const Twips& twips, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(ProgramTitle);
    setFixedSize(twips.px(4875), twips.px(900));

    Label1 = new QLabel(QStringLiteral("Odota hetki, luetaan sanastoa..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips.rect(240, 240, 4455, 495));
    Label1->setFont(SansFont::make(13.5, true));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setForegroundRole(QPalette::WindowText);
}

void SplashWindow::closeEvent(QCloseEvent* event)
{
    // An ignored close event leaves the window open; deleting the object still removes it.
    event->ignore();
}
