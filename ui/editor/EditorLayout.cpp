/*
 * Creates the editor's widgets and menus in the constructor and keeps plain pointers to them for
 * EditorWindow. Each widget hangs from the window, the client area or a group box, and that Qt
 * parent deletes it. Positions are given in twips relative to the parent and turned into pixels by
 * Twips, so the form scales with the DPI. No signal is connected here; the window does that and
 * also fills in the counters.
 */
#include "EditorLayout.h"

#include "Contrast.h"
#include "DerivedColour.h"
#include "FittingLabel.h"
#include "SansFont.h"
#include "Screen.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Returns the widget in its own type, so that creating, placing and storing it fit in one
// statement. At 96 DPI a pixel is 15 twips: left 420 and width 2175 give x = 28 and a right edge
// at 2595 / 15 = 173, so 145 pixels wide.
template <typename W>
W* place(W* widget, const char* name, const Twips& twips, int left, int top, int width, int height)
{
    // UTF-8, because names such as "cmdLisää" hold letters outside ASCII.
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(twips.rect(left, top, width, height));
    return widget;
}

// A counter of a list of a million words has seven digits: its font shrinks to keep them in view.
QLabel* counterLabel(QWidget* parent)
{
    QLabel* label = new FittingLabel(parent);
    label->setText(QStringLiteral("0"));
    label->setFont(SansFont::make(9.75));
    // Black as laid out where the window is light; a dark colour scheme's own text colour where
    // it is dark.
    DerivedColour::attach(label, QPalette::WindowText, &Contrast::blackOnLight);
    return label;
}

// The menu owns the action it creates; the caller only keeps a pointer to it.
QAction* menuItem(QMenu* menu, const char* name, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromUtf8(name));
    return action;
}

} // namespace

// EditorWindow calls this from its initialiser list, while its own later members are not yet
// built, so only the QMainWindow part of the window may be used here.
EditorLayout::EditorLayout(QMainWindow& window, double dpi)
{
    const Twips t(dpi);
    auto* client = new QWidget(&window);
    client->setObjectName(QStringLiteral("Form2Client"));
    // 476 by 236 pixels at 96 DPI. EditorWindow derives its own fixed size from this widget.
    client->setFixedSize(t.px(ClientWidth), t.px(ClientHeight));
    // Child widgets inherit this font unless they set their own, as the counters and their
    // captions do with 9.75 points.
    client->setFont(SansFont::make(8.25));
    window.setCentralWidget(client);

    // Runs from -120 to 7245 twips, past both edges of the 7140 wide client, so neither end of the
    // line shows.
    Frame3 = place(new QFrame(client), "Frame3", t, -120, 0, 7365, 30);
    Frame3->setFrameShape(QFrame::HLine);
    Frame3->setFrameShadow(QFrame::Sunken);

    Frame1 = place(new QGroupBox(QStringLiteral(" Sanasto "), client), "Frame1", t, 180, 120, 3975,
                   3255);
    // A child of Frame1, so its position counts from the frame: 180 + 240 = 420 and 120 + 720 =
    // 840, exactly where lstSanasto stands. Only one of the two lists may be visible at a time;
    // EditorWindow::setReading() swaps them.
    List1 = place(new QListWidget(Frame1), "List1", t, 240, 720, 2175, 2400);
    List1->setFocusPolicy(Qt::NoFocus);
    List1->hide();

    // Created after Frame1 so they stand above it, where the frame's caption leaves room.
    txtSana = place(new QLineEdit(client), "txtSana", t, 420, 420, 2175, 285);
    // The limit also cuts pasted text, so add() never reads more than 23 characters from the box.
    txtSana->setMaxLength(23);
    lstSanasto = place(new QListView(client), "lstSanasto", t, 420, 840, 2175, 2400);
    // The view measures one item and uses its size for the rest, which holds only while the rows
    // are all equally high.
    lstSanasto->setUniformItemSizes(true);
    // A million items take the view some 50-100 ms to lay out in one go; in batches between
    // events (a couple of milliseconds each) the window keeps answering while the list shows.
    lstSanasto->setLayoutMode(QListView::Batched);
    // A million words take 50 batches.
    lstSanasto->setBatchSize(20000);
    lstSanasto->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSanasto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdLisää = place(new QPushButton(QStringLiteral("Lisää &sana"), client), "cmdLisää", t, 2760,
                     420, 1155, 375);
    cmdLisää->setDefault(true);
    // Outside a QDialog this is off unless set. With it, a focused button clicks itself on Enter,
    // which EditorWindow::keyPressEvent() relies on when it leaves Enter to the buttons.
    cmdLisää->setAutoDefault(true);
    cmdPoista = place(new QPushButton(QStringLiteral("&Poista sana"), client), "cmdPoista", t, 2760,
                      900, 1155, 375);
    cmdPoista->setAutoDefault(true);

    Frame2 = place(new QGroupBox(QStringLiteral(" Tietoja sanastosta "), client), "Frame2", t, 4380,
                   240, 2535, 1455);
    Label3 = place(new QLabel(QStringLiteral("Sanoja yhteensä:"), Frame2), "Label3", t, 180, 300,
                   1575, 255);
    lblSanoja = place(counterLabel(Frame2), "lblSanoja", t, 1860, 300, 615, 255);
    Label4 = place(new QLabel(QStringLiteral("Sanoja lisätty:"), Frame2), "Label4", t, 180, 660,
                   1575, 255);
    lblLisätty = place(counterLabel(Frame2), "lblLisätty", t, 1860, 660, 615, 255);
    Label5 = place(new QLabel(QStringLiteral("Sanoja poistettu:"), Frame2), "Label5", t, 180, 1020,
                   1575, 255);
    lblPoistettu = place(counterLabel(Frame2), "lblPoistettu", t, 1860, 1020, 615, 255);
    for (QLabel* label : {Label3, Label4, Label5})
        label->setFont(SansFont::make(9.75));

    chkLataa = place(new QCheckBox(QStringLiteral("&Lataa sanasto peliin"), client), "chkLataa", t,
                     4380, 2880, 2175, 255);

    for (QWidget* passive : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2)})
        passive->setFocusPolicy(Qt::NoFocus);
    // Each call puts its second widget right after its first, so the pairs must follow one another
    // as a chain, from the word box to the check box.
    QWidget::setTabOrder(txtSana, lstSanasto);
    QWidget::setTabOrder(lstSanasto, cmdLisää);
    QWidget::setTabOrder(cmdLisää, cmdPoista);
    QWidget::setTabOrder(cmdPoista, chkLataa);

    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&Tiedosto"));
    file->setObjectName(QStringLiteral("mnuTiedosto"));
    mnuTiedostoUusi = menuItem(file, "mnuTiedostoUusi", QStringLiteral("&Uusi"));
    mnuTiedostoAvaa = menuItem(file, "mnuTiedostoAvaa", QStringLiteral("&Avaa..."));
    mnuTiedostoAvaa->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuTiedostoTallenna = menuItem(file, "mnuTiedostoTallenna", QStringLiteral("&Tallenna"));
    mnuTiedostoTallenna->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuTiedostoNimella =
        menuItem(file, "mnuTiedostoNimella", QStringLiteral("Tallenna &nimellä..."));
    file->addSeparator();
    mnuTiedostoLopeta = menuItem(file, "mnuTiedostoLopeta", QStringLiteral("&Lopeta"));
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Ohje"));
    help->setObjectName(QStringLiteral("mnuOhje"));
    mnuOhjeTietoja = menuItem(help, "mnuOhjeTietoja", QStringLiteral("&Tietoja ohjelmasta..."));

    // Names for screen readers: what each control is for, in the program's language.
    txtSana->setAccessibleName(QStringLiteral("Uusi sana"));
    txtSana->setAccessibleDescription(
        QStringLiteral("Kirjoita sana, enintään 23 kirjainta, ja paina Enter"));
    lstSanasto->setAccessibleName(QStringLiteral("Sanasto"));
    List1->setAccessibleName(QStringLiteral("Sanastoa luetaan"));
    cmdLisää->setAccessibleName(QStringLiteral("Lisää sana"));
    cmdPoista->setAccessibleName(QStringLiteral("Poista valittu sana"));
    Frame1->setAccessibleName(QStringLiteral("Sanasto"));
    Frame2->setAccessibleName(QStringLiteral("Tietoja sanastosta"));
    Frame3->setAccessibleName(QStringLiteral("Erotinviiva"));
    // Without the colon that ends the visible text.
    Label3->setAccessibleName(QStringLiteral("Sanoja yhteensä"));
    Label4->setAccessibleName(QStringLiteral("Sanoja lisätty"));
    Label5->setAccessibleName(QStringLiteral("Sanoja poistettu"));
    // The counters' names carry their numbers; the window sets them with the numbers.
    chkLataa->setAccessibleName(QStringLiteral("Lataa sanasto peliin"));
    client->setAccessibleName(QStringLiteral("Sanastoeditori"));
}
