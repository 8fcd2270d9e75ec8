#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class Twips;

// Form3, "Tietoja ohjelmasta": the program's name, version, licence and contact text. Made
// afresh for each showing; the caller sets the title line.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(const Twips& twips, QWidget* parent = nullptr);

    // Label1: the caller's title line at its left edge (twips), top 240, 12 point bold.
    void setTitleLine(const QString& text, int leftTwips);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;
    QLabel* Image2 = nullptr;

    static QString contactAddress(); // kept in the build configuration
    static QString contactText();
    static QString licenceNotice();

private:
    const Twips& m_twips;
};
