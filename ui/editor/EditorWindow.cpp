#include "EditorWindow.h"

#include "AboutBox.h"
#include "AppIcon.h"
#include "EditorHost.h"
#include "FileDialog.h"
#include "MessageBoxes.h"
#include "OuterFrame.h"
#include "RunData.h"
#include "Screen.h"
#include "VocabularyModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

EditorWindow::EditorWindow(RunData& run, const Platform& platform, EditorHost& host, int sliceMs,
                           QWidget* parent)
    : QMainWindow(parent,
                  // CustomizeWindowHint: the window manager shows only the buttons named here.
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                      Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_run(run), m_platform(platform), m_host(host), m_ui(*this, platform.screen.logicalDpi()),
      m_dialog(platform.makeFileDialog(this)),
      m_core(*m_dialog, *this, platform.listTasks, sliceMs),
      m_model(std::make_unique<VocabularyModel>(m_core.list())),
      m_guard(m_platform.messages, *this, [this] {
          setReading(false);
          setBusy(false);
      })
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(appIcon());
    m_ui.lstSanasto->setModel(m_model.get());
    m_core.setWatcher(m_model.get());
    m_ui.lstSanasto->installEventFilter(this);
    setFixedSize(centralWidget()->width(),
                 centralWidget()->height() + menuBar()->sizeHint().height());

    const auto on = [this](auto* sender, auto signal, void (EditorWindow::*slot)()) {
        connect(sender, signal, this, [this, slot] { command([this, slot] { (this->*slot)(); }); });
    };
    on(m_ui.cmdLisää, &QPushButton::clicked, &EditorWindow::add);
    on(m_ui.cmdPoista, &QPushButton::clicked, &EditorWindow::remove);
    on(m_ui.mnuTiedostoUusi, &QAction::triggered, &EditorWindow::newList);
    on(m_ui.mnuTiedostoAvaa, &QAction::triggered, &EditorWindow::open);
    on(m_ui.mnuTiedostoTallenna, &QAction::triggered, &EditorWindow::save);
    on(m_ui.mnuTiedostoNimella, &QAction::triggered, &EditorWindow::saveAs);
    // Closing runs its steps, through the guard, in closeEvent.
    connect(m_ui.mnuTiedostoLopeta, &QAction::triggered, this, &QWidget::close);
    connect(m_ui.mnuOhjeTietoja, &QAction::triggered, this, [this] {
        command([this] { m_platform.about.showAbout(this, AboutBox::Caller::Editor); });
    });
    connect(m_ui.chkLataa, &QCheckBox::toggled, this,
            [this](bool ticked) { command([this, ticked] { m_core.setHandOver(ticked); }); });

    // Load: the start values, as the core begins with them.
    showState();
}

// Defaulted here, where VocabularyModel is a complete type, as unique_ptr needs to delete it.
EditorWindow::~EditorWindow() = default;

EditorWindow* EditorWindow::openOver(RunData& run, const Platform& platform, EditorHost& host,
                                     int sliceMs)
{
    auto* editor = new EditorWindow(run, platform, host, sliceMs);

    // Centre the outer frames. The editor has no frame until it is shown; its frame is the
    // same kind as the game window's, so the host's frame margins stand in for its own.
    editor->move(
        centredOver(host.hostFrameGeometry(), outerSize(*editor, host.hostFrameMargins())));

    host.hideHost();
    editor->show();
    editor->activateWindow();
    editor->m_ui.txtSana->setFocus();
    return editor;
}

bool EditorWindow::command(const std::function<void()>& action)
{
    const bool done = m_guard.run(action);
    showState();
    // A command that went busy disabled the window, which took the focus from whatever held
    // it: the keyboard goes back to the word box, where the next word is typed.
    if (!focusWidget() && isVisible() && isEnabled())
        m_ui.txtSana->setFocus();
    return done;
}

void EditorWindow::add()
{
    m_ui.lstSanasto->clearSelection();
    QLineEdit* box = m_ui.txtSana;
    const AddResult result = m_core.add(box->text());
    switch (result.Outcome) {
    case AddOutcome::EmptyText:
        break;
    case AddOutcome::Added:
        box->clear();
        m_ui.lstSanasto->clearSelection();
        break;
    case AddOutcome::Duplicate:
        // Selected first, so the word already in the list is marked when the message appears.
        selectRow(result.Row);
        report(result.Message);
        box->setFocus();
        // With the whole text selected, the next key typed replaces it.
        box->setSelection(0, static_cast<int>(box->text().size()));
        break;
    case AddOutcome::NotLetters:
        report(result.Message);
        box->setFocus();
        box->setSelection(0, result.SelectLength);
        break;
    }
    box->setFocus();
}

void EditorWindow::remove()
{
    // With nothing selected the core gets -1. After a removal, a single-selection view may move on
    // to a neighbouring row; clearing that keeps a second press from taking a word the user did
    // not pick.
    if (m_core.remove(selectedRow()))
        m_ui.lstSanasto->clearSelection();
    m_ui.txtSana->setFocus();
}

void EditorWindow::newList()
{
    m_core.newList();
    m_ui.txtSana->setFocus();
}

void EditorWindow::open()
{
    const OpenResult result = m_core.open();
    if (!result.Message.isEmpty()) {
        // command() refreshes the window only after open() returns, so without this call the
        // message would stand over an old caption and old counts.
        showState();
        report(result.Message);
    }
    if (result.FileChosen)
        m_ui.txtSana->setFocus();
}

void EditorWindow::save()
{
    m_core.save();
    m_ui.txtSana->setFocus();
}

void EditorWindow::saveAs()
{
    m_core.saveAs();
    m_ui.txtSana->setFocus();
}

// A busy window refuses at once, without running any step. Otherwise the core's close() has to
// return before showClosing() touches the game window.
void EditorWindow::closeEvent(QCloseEvent* event)
{
    // A cancelled or failed save after Yes keeps the editor open with its list.
    const bool closing = !m_busy && command([this] { showClosing(m_core.close(m_run.table)); });
    if (closing)
        event->accept();
    else
        event->ignore();
}

void EditorWindow::showClosing(const ClosingResult& result)
{
    if (result.HandedOver) {
        if (!result.Message.isEmpty())
            report(result.Message);
        m_host.setHostCaption(result.GameCaption);
        // One flag serves both arguments: enabling the item also clears its tick, while disabling
        // it leaves the tick alone.
        m_host.setDefaultVocabularyItem(result.DefaultItemEnabled, result.DefaultItemEnabled);
        // Without a path, the one already in RunData stays and is what the settings get at exit.
        if (result.VocabularyPath)
            m_run.VocabularyPath = *result.VocabularyPath;
    }
    if (result.NewGame)
        m_host.resetScoreAndNewWord();
    // Needed on every completed close, handed over or not, because openOver() hid the game window.
    // It comes last, so the new caption and score are in place when it appears.
    m_host.showHostWithFocus();
}

void EditorWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter adds the word wherever the focus is, except on a button, which takes Enter itself.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !qobject_cast<QPushButton*>(focusWidget())) {
        // click() takes the same path as the mouse, so Enter also runs through command().
        if (isEnabled())
            m_ui.cmdLisää->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The Delete key on the list does what the Poista button does.
    if (watched == m_ui.lstSanasto && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            m_ui.cmdPoista->click();
            // The event ends here; the list itself never sees this key press.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void EditorWindow::showState()
{
    const EditorState& state = m_core.state();
    setWindowTitle(state.Caption);
    // The three arrays are matched by position, so a new counter needs an entry in each and a
    // higher loop bound. A total of 12 is read out as "Sanoja yhteensä: 12".
    const QLabel* captions[] = {m_ui.Label3, m_ui.Label4, m_ui.Label5};
    QLabel* values[] = {m_ui.lblSanoja, m_ui.lblLisätty, m_ui.lblPoistettu};
    const int numbers[] = {m_core.list().size(), state.AddedCount, state.DeletedCount};
    for (int i = 0; i < 3; ++i) {
        values[i]->setText(QString::number(numbers[i]));
        // A screen reader reads a label's name instead of its text, so the name holds both.
        values[i]->setAccessibleName(captions[i]->text() + QLatin1Char(' ') + values[i]->text());
    }
}

void EditorWindow::selectRow(int row)
{
    const QModelIndex index = m_model->index(row);
    m_ui.lstSanasto->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_ui.lstSanasto->scrollTo(index);
}

int EditorWindow::selectedRow() const
{
    // The list allows a single selected row, so the first index is the only one.
    const QModelIndexList selected = m_ui.lstSanasto->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// Messages come after the window is enabled again and the pointer restored, so the box is
// never a child of a disabled window and never shows the hourglass.
void EditorWindow::report(const QString& text)
{
    m_platform.messages.inform(this, text);
}

bool EditorWindow::askToSave()
{
    return m_platform.messages.askToSave(this);
}

void EditorWindow::setBusy(bool busy)
{
    // Override cursors stack: a second push would need a second restore, and the hourglass would
    // stay after the first.
    if (busy == m_busy)
        return;
    // Disabling the window stops mouse and keys, but close() still reaches closeEvent(), which
    // checks this flag.
    m_busy = busy;
    setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void EditorWindow::setReading(bool reading)
{
    m_ui.List1->setVisible(reading);
    m_ui.lstSanasto->setVisible(!reading);
}
