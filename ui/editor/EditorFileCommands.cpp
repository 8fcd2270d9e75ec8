// The editor's file commands and its closing steps (members of EditorWindow, kept apart from
// the window's layout and word entry).
#include "EditorWindow.h"

#include "EditorHost.h"
#include "EditorText.h"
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

using EditorText::CaptionTail;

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

void EditorWindow::newList()
{
    try {
        if (!m_model->isEmpty()) {
            if (offerToSave()) {
                prepareDialog(false);
                m_dialog->ShowSave();
                EditorFileTitle = m_dialog->FileTitle;
                EditorFilePath = m_dialog->FileName;
                if (!EditorFileTitle.isEmpty())
                    SaveFile();
            }
            m_model->clear();
        }
    } catch (const Failure& failure) {
        // Yes and then Cancel means the user still wants the words: New stops, keeping them.
        if (!isCancel(failure))
            report(failure.message());
        return;
    }
    EditorNamed = 0;
    m_run.EditorDirty = 0;
    setWindowTitle(UnnamedCaption);
    AddedCount = 0;
    DeletedCount = 0;
    showCounters();
    m_ui.txtSana->setFocus();
}

void EditorWindow::open()
{
    try {
        if (offerToSave()) {
            prepareDialog(false);
            m_dialog->ShowSave();
            EditorFileTitle = m_dialog->FileTitle;
            EditorFilePath = m_dialog->FileName;
            if (!EditorFileTitle.isEmpty())
                SaveFile();
        }
    } catch (const Failure& failure) {
        // A cancelled save keeps the list: no Open dialog follows.
        if (!isCancel(failure)) {
            report(failure.message());
            showCounters();
        }
        return;
    }
    EditorNamed = 1;
    m_run.EditorDirty = 0;
    try {
        prepareDialog(false);
        m_dialog->ShowOpen();
        if (!m_dialog->FileName.isEmpty()) {
            EditorFilePath = m_dialog->FileName;
            EditorFileTitle = m_dialog->FileTitle;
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
        const QString head = EditorText::stripBlanks(CaptionHead()).toLower();
        // A list still counts as unnamed when no file was ever chosen in this window's
        // dialog, so Save never ends without writing and without asking.
        if ((head == QLatin1String("omasana.sto") && EditorNamed == 0) ||
            m_dialog->FileName.isEmpty()) {
            prepareDialog(true);
            m_dialog->ShowSave();
        }
        EditorFileTitle = m_dialog->FileTitle;
        EditorFilePath = m_dialog->FileName;
        if (EditorFilePath.isEmpty())
            return;
        SaveFile();
        EditorNamed = 1;
        m_run.EditorDirty = 0;
    } catch (const Failure&) {
        // Save ends silently; the list stays unsaved (EditorDirty), so closing still asks.
    }
}

void EditorWindow::saveAs()
{
    try {
        prepareDialog(true);
        m_dialog->ShowSave();
        EditorFileTitle = m_dialog->FileTitle;
        EditorFilePath = m_dialog->FileName;
        if (EditorFilePath.isEmpty())
            return;
        SaveFile();
        EditorNamed = 1;
        m_run.EditorDirty = 0;
    } catch (const Failure&) {
        // As Save: silently, with the list still counted as unsaved.
    }
}

void EditorWindow::SaveFile()
{
    setBusy(true);
    try {
        // Written atomically: a failure leaves the previous file whole.
        saveWordListFile(EditorFilePath, m_model->words(), letEventsRun);
    } catch (...) {
        setBusy(false);
        throw;
    }
    if (!m_model->isEmpty())
        setWindowTitle(EditorFileTitle.toLower() + CaptionTail);
    setBusy(false);
}

void EditorWindow::OpenFile()
{
    const QString remembered = EditorText::stripBlanks(CaptionHead());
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
        const QStringList words = readWordListFile(EditorFilePath, &busy, letEventsRun);
        m_model->setWords(words);
        setWindowTitle(EditorFileTitle + CaptionTail);
        AddedCount = 0;
        DeletedCount = 0;
    } catch (const Failure& failure) {
        setWindowTitle(remembered + CaptionTail);
        endOpenBusy();
        report(Failure(failure.code(), EditorFilePath).message());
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
                EditorFileTitle = m_dialog->FileTitle;
                EditorFilePath = m_dialog->FileName;
                SaveFile();
                EditorNamed = 1;
                m_run.EditorDirty = 0;
                setWindowTitle(EditorFileTitle + CaptionTail);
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

    // Unstripped on purpose: a caption the editor built ends in the blank before its dash.
    const QString head = CaptionHead();
    m_host.setHostCaption(head + QStringLiteral(" - Jorvaste 95"));
    if (EditorNamed > 0) {
        m_host.setDefaultVocabularyItem(true, true);
        m_run.VocabularyPath = head;
    } else {
        m_host.setDefaultVocabularyItem(false, false);
    }
}
