#pragma once

// A game window stand-in and a fixture that opens one editor window over it.

#include "EditorHost.h"
#include "EditorWindow.h"
#include "Fakes.h"
#include "RunData.h"
#include "VocabularyModel.h"
#include "WordFile.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <optional>
#include <utility>

class FakeHost : public EditorHost {
public:
    QRect hostFrameGeometry() const override { return frame; }
    QMargins hostFrameMargins() const override { return margins; }
    void hideHost() override { visible = false; }
    void setHostCaption(const QString& text) override { caption = text; }
    void setDefaultVocabularyItem(bool enabled, bool clearTick) override
    {
        defaultItem = std::make_pair(enabled, clearTick);
    }
    void resetScoreAndNewWord() override { ++resets; }
    void showHostWithFocus() override
    {
        visible = true;
        ++shown;
    }

    QRect frame{100, 80, 600, 500};
    QMargins margins;
    bool visible = true;
    QString caption = QStringLiteral("jorva95.dic - Jorvaste 95");
    std::optional<std::pair<bool, bool>> defaultItem;
    int resets = 0;
    int shown = 0;
};

struct EditorFixture {
    FakePlatform fake;
    RunData run;
    FakeHost host;
    QPointer<EditorWindow> editor;
    QTemporaryDir dir;

    // sliceMs 0 lets a long loop run events every few items, however fast it is.
    // LongSliceMs lets a short one run none, however busy the machine is.
    static constexpr int LongSliceMs = 60000;
    explicit EditorFixture(int sliceMs = EditorCore::SliceMs)
    {
        editor = EditorWindow::openOver(run, fake.platform(), host, sliceMs);
    }
    ~EditorFixture() { delete editor.data(); }
    EditorFixture(const EditorFixture&) = delete;
    EditorFixture& operator=(const EditorFixture&) = delete;

    template <typename T> T* child(const char* name) const
    {
        return editor->findChild<T*>(QString::fromUtf8(name));
    }
    QLineEdit* box() const { return child<QLineEdit>("txtSana"); }
    QListView* list() const { return child<QListView>("lstSanasto"); }
    QString label(const char* name) const { return child<QLabel>(name)->text(); }
    QStringList items() const { return editor->core().list().words(); }
    const EditorState& state() const { return editor->core().state(); }
    QString selectedItem() const
    {
        const QModelIndexList selected = list()->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? QString() : selected.first().data().toString();
    }
    void trigger(const char* action) { child<QAction>(action)->trigger(); }

    // Types text into the box and presses Add.
    void add(const QString& text)
    {
        box()->setText(text);
        child<QPushButton>("cmdLisää")->click();
    }
    void addAll(const QStringList& words)
    {
        for (const QString& word : words)
            add(word);
    }
    void select(const QString& word)
    {
        const int row = static_cast<int>(items().indexOf(word));
        list()->selectionModel()->select(editor->model().index(row),
                                         QItemSelectionModel::ClearAndSelect);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    // A word-list file in the temporary folder, in the program's format.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path(name);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Opens a file through the Open command with no unsaved words in the way.
    void open(const QString& path)
    {
        fake.dialogAnswers.push_back(path);
        trigger("mnuTiedostoAvaa");
    }
    // Makes the list count as saved, as Open does once past its question: No, if it is
    // asked, then Cancel in the Open dialog. The logs forget the question and the dialog.
    void markSaved()
    {
        const int questions = fake.messages.questions;
        fake.messages.saveAnswers.push_front(false);
        fake.dialogAnswers.push_front(std::nullopt);
        trigger("mnuTiedostoAvaa");
        if (fake.messages.questions == questions)
            fake.messages.saveAnswers.pop_front();
        fake.messages.questions = questions;
        fake.dialogUses.removeLast();
    }
    // Closes the editor as its close box does and lets a deferred deletion happen.
    bool close()
    {
        const bool closed = editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }
};

// count distinct words of letters only, in an order that is not sorted.
inline QStringList generatedWords(int count)
{
    QStringList words;
    words.reserve(count);
    for (int i = 0; i < count; ++i) {
        // A scrambled index spelled in base 26, so consecutive words are far apart.
        int n = static_cast<int>((static_cast<long long>(i) * 7919) % 456976);
        QString word;
        for (int k = 0; k < 4; ++k) {
            word.prepend(QChar(u'a' + n % 26));
            n /= 26;
        }
        words << word;
    }
    return words;
}
