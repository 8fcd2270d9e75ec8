// The floor of the start-up benchmark: the least a Qt Widgets program does to show one window
// of the game window's size and quit. Takes the size as "<width>x<height>".

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QSize size(640, 480);
    if (argc > 1) {
        const QStringList parts = QString::fromLocal8Bit(argv[1]).split(QLatin1Char('x'));
        if (parts.size() == 2)
            size = QSize(parts[0].toInt(), parts[1].toInt());
    }
    QWidget window;
    window.resize(size);
    window.show();
    window.repaint();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
