#include "EditorWindow.h"

#include "AboutBox.h"
#include "AppIcon.h"
#include "EditorHost.h"
#include "EditorText.h"
#include "FileDialog.h"
#include "MessageBoxes.h"
#include "Paths.h"
#include "RunData.h"
#include "Screen.h"
#include "VocabularyModel.h"
#include "WordFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

EditorWindow::EditorWindow(RunData& run, const Platform& platform, EditorHost& host,
                           QWidget* parent)
    : QMainWindow(parent,
                  // CustomizeWindowHint: the window manager shows only the buttons named here.
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                      Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_run(run), m_platform(platform), m_host(host), m_ui(*this, platform.screen.logicalDpi()),
      m_model(new VocabularyModel(this)), m_dialog(platform.makeFileDialog(this))
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(appIcon());
    m_ui.lstSanasto->setModel(m_model);
    setFixedSize(centralWidget()->width(),
                 centralWidget()->height() + menuBar()->sizeHint().height());

    connect(m_ui.cmdLisää, &QPushButton::clicked, this, &EditorWindow::add);
    connect(m_ui.cmdPoista, &QPushButton::clicked, this, &EditorWindow::remove);
    connect(m_ui.mnuTiedostoUusi, &QAction::triggered, this, &EditorWindow::newList);
    connect(m_ui.mnuTiedostoAvaa, &QAction::triggered, this, &EditorWindow::open);
    connect(m_ui.mnuTiedostoTallenna, &QAction::triggered, this, &EditorWindow::save);
    connect(m_ui.mnuTiedostoNimella, &QAction::triggered, this, &EditorWindow::saveAs);
    connect(m_ui.mnuTiedostoLopeta, &QAction::triggered, this, &QWidget::close);
    connect(m_ui.mnuOhjeTietoja, &QAction::triggered, this,
            [this] { m_platform.about.showAbout(this, AboutBox::Caller::Editor); });

    // Load: the start values.
    AddedCount = 0;
    DeletedCount = 0;
    m_file.startUnnamed();
    showCaption();
    m_run.EditorDirty = 0;
    showCounters();
}

EditorWindow::~EditorWindow() = default;

EditorWindow* EditorWindow::openOver(RunData& run, const Platform& platform, EditorHost& host)
{
    run.EditorDirty = 0;
    auto* editor = new EditorWindow(run, platform, host);

    // Centre the outer frames. The editor has no frame until it is shown; its frame is the
    // same kind as the game window's, so the host's frame margins stand in for its own.
    QSize outer = editor->size();
    if (const auto* hostWidget = dynamic_cast<const QWidget*>(&host))
        outer += hostWidget->frameGeometry().size() - hostWidget->geometry().size();
    const QRect hostFrame = host.hostFrameGeometry();
    editor->move(hostFrame.left() + hostFrame.width() / 2 - outer.width() / 2,
                 hostFrame.top() + hostFrame.height() / 2 - outer.height() / 2);

    editor->m_file.startUnnamed();
    editor->showCaption();
    host.hideHost();
    editor->show();
    editor->activateWindow();
    editor->m_ui.txtSana->setFocus();
    return editor;
}

void EditorWindow::add()
{
    m_run.EditorDirty = 1;
    m_ui.lstSanasto->clearSelection();
    QLineEdit* box = m_ui.txtSana;
    const QString text = box->text();
    if (!text.isEmpty()) {
        const QString word = stripBlanks(text.toLower());
        const int n = static_cast<int>(word.size());
        const bool lettersOnly = std::all_of(word.begin(), word.end(), EditorText::isWordLetter);

        setBusy(true);
        if (lettersOnly) {
            // One exact, case-sensitive pass over the list, as the user's duplicates rule says;
            // the collation order may hold items equal to the word apart from each other.
            int found = -1;
            for (int i = 0; i < m_model->size() && found < 0; ++i) {
                if (m_model->at(i) == word)
                    found = i;
                // Events run after every item examined, not in time slices: the search is
                // short enough for it even on a full list (about a microsecond an item).
                letEventsRun();
            }
            setBusy(false);
            if (found >= 0) {
                selectRow(found);
                report(QStringLiteral("Sana löytyy jo sanastosta."));
                box->setFocus();
                box->setSelection(0, static_cast<int>(box->text().size()));
            } else {
                m_model->insertWord(word);
                box->clear();
                ++AddedCount;
                showCounters();
                m_ui.lstSanasto->clearSelection();
            }
        } else {
            setBusy(false);
            report(QStringLiteral("Sanassa saa olla vain kirjaimia."));
            box->setFocus();
            box->setSelection(0, n);
        }
    }
    box->setFocus();
}

void EditorWindow::remove()
{
    m_run.EditorDirty = 1;
    const int row = selectedRow();
    if (!m_model->isEmpty() && row >= 0) {
        m_model->removeWord(row);
        m_ui.lstSanasto->clearSelection();
        ++DeletedCount;
        showCounters();
    }
    m_ui.txtSana->setFocus();
}

void EditorWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter adds the word wherever the focus is, except on a button, which takes Enter itself.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !qobject_cast<QPushButton*>(focusWidget())) {
        if (isEnabled())
            m_ui.cmdLisää->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void EditorWindow::showCounters()
{
    const QLabel* captions[] = {m_ui.Label3, m_ui.Label4, m_ui.Label5};
    QLabel* values[] = {m_ui.lblSanoja, m_ui.lblLisätty, m_ui.lblPoistettu};
    const int numbers[] = {m_model->size(), AddedCount, DeletedCount};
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
    const QModelIndexList selected = m_ui.lstSanasto->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void EditorWindow::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Messages come after the window is enabled again and the pointer restored, so the box is
// never a child of a disabled window and never shows the hourglass.
void EditorWindow::report(const QString& text)
{
    m_platform.messages.inform(this, text);
}

QString EditorWindow::CaptionHead() const
{
    return m_file.CaptionHead();
}

void EditorWindow::showCaption()
{
    setWindowTitle(m_file.caption());
}
