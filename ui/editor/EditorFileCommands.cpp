// The editor's file commands and its closing steps: members of EditorWindow kept apart from
// its opening and word entry. What they do to the file's name, flags and caption is
// EditorFileState's; what is left here drives the dialog, the messages, the list and the busy
// state, which are the window's.
#include "EditorWindow.h"

#include "EditorHost.h"
#include "EventSlices.h"
#include "Failure.h"
#include "FileDialog.h"
#include "MessageBoxes.h"
#include "RunData.h"
#include "VocabularyModel.h"
#include "WordFile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>

#include <functional>
#include <utility>

namespace {

const QString WordListFilter = QStringLiteral("Sanasto *.sto|*.sto");

class CallbackBusy : public BusyWindow {
public:
    CallbackBusy(std::function<void()> begin, std::function<void()> end)
        : m_begin(std::move(begin)), m_end(std::move(end))
    {
    }
    void beginBusy() override { m_begin(); }
    void endBusy() override { m_end(); }

private:
    std::function<void()> m_begin;
    std::function<void()> m_end;
};

bool isCancel(const Failure& failure)
{
    return failure.code() == FailureCode::DialogCancelled;
}

} // namespace

void EditorWindow::prepareDialog(bool setInitDir)
{
    m_dialog->Filter = WordListFilter;
    m_dialog->CancelError = true;
    if (setInitDir)
        m_dialog->InitDir = QDir::currentPath();
}

bool EditorWindow::offerToSave()
{
    return !m_model->isEmpty() && m_run.EditorDirty > 0 && m_platform.messages.askToSave(this);
}

void EditorWindow::saveOffered()
{
    prepareDialog(false);
    m_dialog->ShowSave();
    m_file.takeName(*m_dialog);
    if (!m_file.EditorFileTitle.isEmpty())
        SaveFile();
}

void EditorWindow::saveUnderChosenName()
{
    m_file.takeName(*m_dialog);
    if (m_file.EditorFilePath.isEmpty())
        return;
    SaveFile();
    m_file.EditorNamed = 1;
    m_run.EditorDirty = 0;
}

void EditorWindow::newList()
{
    try {
        if (!m_model->isEmpty()) {
            if (offerToSave())
                saveOffered();
            m_model->clear();
        }
    } catch (const Failure& failure) {
        // Yes and then Cancel means the user still wants the words: New stops, keeping them.
        if (!isCancel(failure))
            report(failure.message());
        return;
    }
    m_file.startUnnamed();
    m_run.EditorDirty = 0;
    showCaption();
    AddedCount = 0;
    DeletedCount = 0;
    showCounters();
    m_ui.txtSana->setFocus();
}

void EditorWindow::open()
{
    try {
        if (offerToSave())
            saveOffered();
    } catch (const Failure& failure) {
        // A cancelled save keeps the list: no Open dialog follows.
        if (!isCancel(failure)) {
            report(failure.message());
            showCounters();
        }
        return;
    }
    m_file.EditorNamed = 1;
    m_run.EditorDirty = 0;
    try {
        prepareDialog(false);
        m_dialog->ShowOpen();
        if (!m_dialog->FileName.isEmpty()) {
            m_file.takeName(*m_dialog);
            OpenFile();
            m_ui.txtSana->setFocus();
        }
    } catch (const Failure& failure) {
        if (!isCancel(failure))
            report(failure.message());
    }
    showCounters();
}

void EditorWindow::save()
{
    try {
        if (m_file.saveAsksForName(*m_dialog)) {
            prepareDialog(true);
            m_dialog->ShowSave();
        }
        saveUnderChosenName();
    } catch (const Failure&) {
        // Save ends silently; the list stays unsaved (EditorDirty), so closing still asks.
    }
}

void EditorWindow::saveAs()
{
    try {
        prepareDialog(true);
        m_dialog->ShowSave();
        saveUnderChosenName();
    } catch (const Failure&) {
        // As Save: silently, with the list still counted as unsaved.
    }
}

void EditorWindow::SaveFile()
{
    setBusy(true);
    try {
        // Written atomically: a failure leaves the previous file whole.
        saveWordListFile(m_file.EditorFilePath, m_model->words(), letEventsRun);
    } catch (...) {
        setBusy(false);
        throw;
    }
    if (!m_model->isEmpty()) {
        m_file.showSavedName();
        showCaption();
    }
    setBusy(false);
}

void EditorWindow::OpenFile()
{
    const QString remembered = m_file.rememberedName();
    auto endOpenBusy = [this] {
        m_ui.lstSanasto->show();
        m_ui.List1->hide();
        setBusy(false);
    };
    CallbackBusy busy(
        [this] {
            setBusy(true);
            m_ui.List1->show();
            m_ui.lstSanasto->hide();
        },
        endOpenBusy);
    try {
        // Read whole into a staging list: a read that fails part-way leaves the list as it
        // was, so a later Save cannot put a partial list over the file.
        const QStringList words = readWordListFile(m_file.EditorFilePath, &busy, letEventsRun);
        m_model->setWords(words);
        m_file.showOwnName();
        showCaption();
        AddedCount = 0;
        DeletedCount = 0;
    } catch (const Failure& failure) {
        m_file.showName(remembered);
        showCaption();
        endOpenBusy();
        report(Failure(failure.code(), m_file.EditorFilePath).message());
    }
    endOpenBusy();
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    if (m_busy || !closingSteps()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool EditorWindow::closingSteps()
{
    if (!m_model->isEmpty()) {
        if (offerToSave()) {
            try {
                prepareDialog(true);
                m_dialog->ShowSave();
                m_file.takeName(*m_dialog);
                SaveFile();
                m_file.EditorNamed = 1;
                m_run.EditorDirty = 0;
                m_file.showOwnName();
                showCaption();
            } catch (const Failure& failure) {
                // The user asked to keep the words: after a cancel or a failed save the editor
                // stays open with its list, so it can be saved elsewhere.
                if (!isCancel(failure))
                    report(failure.message());
                return false;
            }
        }
        if (m_ui.chkLataa->isChecked())
            handOver();
        m_host.resetScoreAndNewWord();
    }
    m_host.showHostWithFocus();
    return true;
}

void EditorWindow::handOver()
{
    const QStringList words = m_model->words();
    m_run.table.WordIndex = 0;
    m_run.table.WordCount = 0;
    // Copying a word costs far less than an event-loop pass, so events run in time slices
    // rather than after every word. The window goes busy (disabled, hourglass) before events
    // first run; a hand-over done within one slice lets none run, so none can reach it.
    EventSlices events([this] { setBusy(true); });
    const int stored = m_run.table.fill(words, [&events] { events(); });
    setBusy(false);

    // The table holds 32,767 words; the rest of a longer list is left out, and the user told.
    const auto leftOut = words.size() - stored;
    if (leftOut > 0) {
        const QString tail = leftOut == 1 ? QStringLiteral("1 sana jäi pois.")
                                          : QStringLiteral("%1 sanaa jäi pois.").arg(leftOut);
        report(QStringLiteral("Sanastossa on %1 sanaa; peliin mahtuu %2. ")
                   .arg(words.size())
                   .arg(WordTable::Capacity) +
               tail);
    }

    m_host.setHostCaption(m_file.gameCaption());
    if (m_file.EditorNamed > 0) {
        m_host.setDefaultVocabularyItem(true, true);
        // Unstripped, as the game caption: normally the file name and one trailing blank.
        m_run.VocabularyPath = m_file.CaptionHead();
    } else {
        m_host.setDefaultVocabularyItem(false, false);
    }
}
