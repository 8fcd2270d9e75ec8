#pragma once

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMainWindow;
class QPushButton;

// Form2's controls and menus, placed in twips at the screen's logical DPI. Members carry the
// controls' own names, which are also their objectNames.
class EditorLayout {
public:
    EditorLayout(QMainWindow& window, double dpi);

    QFrame* Frame3;
    QGroupBox* Frame1;
    QListWidget* List1;
    QLineEdit* txtSana;
    QListView* lstSanasto;
    QPushButton* cmdLisää;
    QPushButton* cmdPoista;
    QGroupBox* Frame2;
    QLabel* Label3;
    QLabel* lblSanoja;
    QLabel* Label4;
    QLabel* lblLisätty;
    QLabel* Label5;
    QLabel* lblPoistettu;
    QCheckBox* chkLataa;

    QAction* mnuTiedostoUusi;
    QAction* mnuTiedostoAvaa;
    QAction* mnuTiedostoTallenna;
    QAction* mnuTiedostoNimella;
    QAction* mnuTiedostoLopeta;
    QAction* mnuOhjeTietoja;

    static constexpr int ClientWidth = 7140; // twips
    static constexpr int ClientHeight = 3540;
};
