// A manual look at the game window on a real screen: a word in play with two misses, with
// "loss" as argument a lost game, with "minimise" the outer position in twips printed before
// and after minimising; a second argument ends it after that many milliseconds.
// Not a test; run it under an X server and take a screenshot.
#include "AboutBox.h"
#include "GameWindow.h"
#include "QtCuePlayer.h"
#include "QtFileDialog.h"
#include "QtMessageBoxes.h"
#include "QtScreen.h"
#include "RandomSource.h"
#include "RunData.h"

#include <QApplication>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>

namespace {

class Middle : public RandomSource {
public:
    double draw() override { return 0.5; }
};

class NoAbout : public AboutBox {
public:
    void showAbout(QWidget*, Caller) override {}
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool loss = argc > 1 && QByteArray(argv[1]) == "loss";

    RunData run;
    run.table.fill({QStringLiteral("sauna"), QStringLiteral("hiihtäjä"), QStringLiteral("talo")});
    QtMessageBoxes messages;
    // The sound module is built beside the program, not beside this preview.
    QtCuePlayer cues(QStringLiteral(JORVASTE_SOUND_DIR));
    Middle random;
    QtScreen screen;
    NoAbout about;
    QThreadPool listTasks;
    const Platform platform{messages, cues, random, screen, about, listTasks, [](QWidget* parent) {
                                return std::unique_ptr<FileDialog>(
                                    std::make_unique<QtFileDialog>(parent));
                            }};

    GameWindow window(run, platform);
    window.moveOuterTwips(3000, 2000);
    window.show();
    window.startFirstGame();
    const QString letters = loss ? QStringLiteral("HBCDEFGK") : QStringLiteral("HÄOS");
    for (const QChar letter : letters)
        window.findChild<QPushButton*>(QStringLiteral("cmd") + letter)->click();

    if (argc > 1 && QByteArray(argv[1]) == "minimise") {
        auto report = [&window](const char* when) {
            std::printf("%s: left %g, top %g\n", when, window.outerLeftTwips(),
                        window.outerTopTwips());
            std::fflush(stdout);
        };
        QTimer::singleShot(1000, &window, [&window, report] {
            report("shown");
            window.showMinimized();
            QTimer::singleShot(1000, &window, [report] { report("minimised"); });
        });
    }
    if (argc > 2)
        QTimer::singleShot(QByteArray(argv[2]).toInt(), &app, &QApplication::quit);
    return app.exec();
}
