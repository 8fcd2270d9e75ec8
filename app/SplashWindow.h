#pragma once

#include <QWidget>

class QLabel;
class Twips;

// Form4: "Odota hetki, luetaan sanastoa..." while start-up reads the settings and the
// vocabulary. It has nothing to press and no close box.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(const Twips& twips, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;

protected:
    // Start-up destroys the window itself; a window manager that offers a close box anyway
    // gets no say.
    void closeEvent(QCloseEvent* event) override;
};
