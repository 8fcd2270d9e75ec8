// The floor of the start-up benchmark: the least a Qt Widgets program does to show one window
// of the game window's size and quit. Takes the size as "<width>x<height>".
//
// Two heavier variants explain where the program's start-up goes beyond the floor:
// --text shows a line of text in the window (fonts and text shaping), and the build with
// JORVASTE_MINIMAL_SOUND also plays a WAV file through QSoundEffect (the audio stack).

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#ifdef JORVASTE_MINIMAL_SOUND
#include <QSoundEffect>
#include <QUrl>
#endif

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QSize size(640, 480);
    bool text = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--text") == 0) {
            text = true;
            continue;
        }
        const QStringList parts = QString::fromLocal8Bit(argv[i]).split(QLatin1Char('x'));
        if (parts.size() == 2)
            size = QSize(parts[0].toInt(), parts[1].toInt());
    }
    QWidget window;
    window.resize(size);
    if (text)
        (new QLabel(QStringLiteral("Odota hetki, luetaan sanastoa..."), &window))->move(20, 20);
#ifdef JORVASTE_MINIMAL_SOUND
    QSoundEffect cue;
    cue.setSource(QUrl::fromLocalFile(QStringLiteral("jrvasnd5.wav")));
    cue.play();
#endif
    window.show();
    window.repaint();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
