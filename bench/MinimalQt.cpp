// The floor of the start-up benchmark: the least a Qt Widgets program does to show one window
// of the game window's size and quit. Takes the size as "<width>x<height>".
//
// With --text it also shows a line of text, for a reference row: the fonts and the text shaping
// that any window with text pays for.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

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
    window.show();
    window.repaint();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
