#pragma once

#include "Game.h"
#include "Screen.h"

#include <QString>

#include <array>

class LineControl;
class OvalControl;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMainWindow;
class QMenu;
class QPushButton;
class QWidget;

// The controls of the game window, built at their places in twips. The window owns the widgets
// (Qt parents); this object only holds the pointers under the controls' names.
class GameWindowLayout {
public:
    static constexpr int LetterCount = 28;
    static constexpr int ClientWidth = 7095;
    static constexpr int ClientHeight = 4515;

    GameWindowLayout(QMainWindow& window, const Twips& twips);

    // "A" ... "Z", "Ä", "Ö" in pad order.
    static QString letterCaption(int index);

    QWidget* client = nullptr;
    QPushButton* cmdUusiSana = nullptr;
    QFrame* Frame1 = nullptr;
    std::array<QPushButton*, LetterCount> letters{}; // cmdA ... cmdZ, cmdÄ, cmdÖ
    QFrame* Frame4 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblSanat = nullptr;
    QLabel* lblArvattu = nullptr;
    QLabel* lblProsentti = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* lblSana = nullptr;
    QLabel* lblPelattu = nullptr;

    LineControl* Line1 = nullptr;
    LineControl* Line2 = nullptr;
    LineControl* Line3 = nullptr;
    // The seven figure parts, indexed by GallowsPart - 1: lineRope, shpHead, lineBody,
    // lineLeftHand, lineRightHand, lineLeftLeg, LineRightLeg.
    std::array<QWidget*, 7> figure{};
    QWidget* part(GallowsPart which) const { return figure[static_cast<int>(which) - 1]; }

    QMenu* mnuTiedosto = nullptr;
    QAction* mnuUusiSana = nullptr;
    QAction* mnuLopeta = nullptr;
    QMenu* mnuSanasto = nullptr;
    QAction* mnuUusiSanasto = nullptr;
    QAction* mnuOletussanasto = nullptr;
    QAction* mnuEditori = nullptr;
    QMenu* mnuOhje = nullptr;
    QAction* mnuTietoja = nullptr;

private:
    void buildPad(const Twips& twips);
    void buildScore(const Twips& twips);
    void buildWordFrame(const Twips& twips);
    void buildGallows(const Twips& twips);
    void buildMenus(QMainWindow& window);
};
