#include "Program.h"

#include "AppAboutBox.h"
#include "Platform.h"
#include "QtCuePlayer.h"
#include "QtFileDialog.h"
#include "QtMessageBoxes.h"
#include "QtScreen.h"
#include "RandomSource.h"
#include "RunData.h"
#include "StartUp.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

int runProgram(char* programName, const std::function<void(StartUp&)>& afterStart)
{
    // The program takes no arguments: Qt gets the program name alone.
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};

    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(qtArgc, qtArgv);
    // The exit step alone ends the run, with its own status.
    QApplication::setQuitOnLastWindowClosed(false);
    // Lets docks and task bars match the windows with the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.jorvaste95"));
    // The program's icon also on the windows that set none (splash window, message boxes).
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/jorvaste95.png")));
    // Qt's own texts inside the file dialog (column headers, tooltips) in Finnish too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Finnish, QLocale::Finland), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    QtMessageBoxes messages;
    QtCuePlayer cues;
    ClockRandomSource random;
    QtScreen screen;
    AppAboutBox about(screen);
    const Platform platform{messages, cues, random, screen, about, [](QWidget* parent) {
                                return std::unique_ptr<FileDialog>(
                                    std::make_unique<QtFileDialog>(parent));
                            }};

    RunData run;
    StartUp startUp(run, platform);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &startUp,
                     &StartUp::requestExit);

    if (!startUp.Main())
        return startUp.exitStatus();
    if (afterStart)
        afterStart(startUp);
    QApplication::exec();
    return startUp.exitStatus();
}
