// The editor's saves and opens when the disk says no: a read-only folder or file, a folder
// that may not be entered, a folder standing where the file should be, a folder that went
// away after the dialog or during the write, a full disk. Whatever fails, the user keeps the
// words on screen, the file they had, and a window that still works. As root the permission
// bits are made to bind (FileAccessAsUser.h).

#include "EditorFixture.h"
#include "Failure.h"
#include "FileAccessAsUser.h"
#include "FullDisk.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>

namespace {

enum Fault {
    ReadOnlyFolder,
    ClosedFolder,
    ReadOnlyFile,
    FolderAsFile,
    FolderVanished,
    FolderVanishedWhileWriting,
    DiskFull
};

const QByteArray EarlierBytes("vanha\r\nlista\r\n");
const QString Caption = QStringLiteral("hyva.sto - Sanastoeditori");

// A scripted dialog that runs a hook once, right after the user has chosen a file: what
// another program does to the disk between the dialog and the write.
class HookedFileDialog : public FakeFileDialog {
public:
    HookedFileDialog(DialogScript& script, QList<DialogUse>& log, std::function<void()>& hook)
        : FakeFileDialog(script, log), m_hook(hook)
    {
    }

protected:
    std::optional<QString> choose(Mode mode, const QString& nameFilters, const QString& initDir,
                                  const QString& fileName) override
    {
        std::optional<QString> chosen =
            FakeFileDialog::choose(mode, nameFilters, initDir, fileName);
        if (chosen && m_hook)
            std::exchange(m_hook, nullptr)();
        return chosen;
    }

private:
    std::function<void()>& m_hook;
};

// The editor fixture with dialogs that run afterDialog.
struct HookedEditor : EditorFixture {
    std::function<void()> afterDialog;

    // With no time between slices, so that a save of a long list lets events run.
    HookedEditor()
    {
        delete editor.data();
        Platform platform = fake.platform();
        platform.makeFileDialog = [this](QWidget*) {
            return std::unique_ptr<FileDialog>(std::make_unique<HookedFileDialog>(
                fake.dialogAnswers, fake.dialogUses, afterDialog));
        };
        editor = EditorWindow::openOver(run, platform, host, 0);
    }

    QStringList counters() const
    {
        return {label("lblSanoja"), label("lblLisätty"), label("lblPoistettu")};
    }
};

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One fault set up in a folder of its own: the name the dialog gives, the file the user
// already had and where it is found afterwards, the folder that must gain no file.
struct Scene {
    QString target;
    QString earlier;     // empty when nothing was there
    QString folder;      // looked at before the command
    QString folderAfter; // the same folder afterwards (moved away, for a vanished one)
    int code = 0;
    std::function<void()> afterDialog;
    bool movedWhileBusy = false;
    std::unique_ptr<FullDisk> disk;
    std::function<void()> restore; // so that the temporary folder can be removed

    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene()
    {
        if (restore)
            restore();
    }
};

// An earlier list Vanha.sto in folder, then the folder's (or, with onFile, the file's)
// permissions set so; the folder is opened again afterwards. An empty answer, or why the
// permissions would not bind here.
QString lockedList(const QString& folder, bool onFile, QFileDevice::Permissions permissions,
                   bool asUser, const QString& whyNotAsUser, Scene& s)
{
    if (!asUser)
        return QStringLiteral("permission bits do not bind this process: ") + whyNotAsUser;
    s.folder = folder;
    QDir().mkpath(s.folder);
    s.target = s.earlier = s.folder + QStringLiteral("/Vanha.sto");
    writeBytes(s.target, EarlierBytes);
    QFile::setPermissions(onFile ? s.target : s.folder, permissions);
    if (!onFile) {
        s.restore = [folder] {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        };
    }
    s.folderAfter = s.folder;
    s.code = FailureCode::PermissionDenied;
    return {};
}

// Sets up fault under base; an empty answer, or why the fault cannot be made here. Timers
// the fault sets go with context.
QString prepare(int fault, const QString& base, QObject* context, bool asUser,
                const QString& whyNotAsUser, Scene& s)
{
    const auto in = [&base](const QString& name) { return QDir(base).filePath(name); };
    switch (fault) {
    case ReadOnlyFolder:
        // Entered and listed, but nothing may be made in it.
        return lockedList(in(QStringLiteral("lukittu")), false,
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                              QFileDevice::ExeGroup,
                          asUser, whyNotAsUser, s);
    case ClosedFolder:
        // Its names may be listed, but nothing in it reached: not even whether the file is
        // there can be told.
        return lockedList(in(QStringLiteral("suljettu")), false,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner, asUser, whyNotAsUser,
                          s);
    case ReadOnlyFile:
        return lockedList(in(QStringLiteral("auki")), true,
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup, asUser, whyNotAsUser, s);
    case FolderAsFile:
        // A folder with the list's name, holding a file of its own that must stay.
        s.folder = in(QStringLiteral("kansio"));
        s.target = s.folder + QStringLiteral("/Sanat.sto");
        QDir().mkpath(s.target);
        s.earlier = s.target + QStringLiteral("/Vanha.sto");
        writeBytes(s.earlier, EarlierBytes);
        s.code = FailureCode::PathFileAccess;
        break;
    case FolderVanished:
    case FolderVanishedWhileWriting:
        // The folder is moved away, file and all: once the dialog has returned its name, or
        // while the list is being written (events run during the save).
        s.folder = in(QStringLiteral("katoava"));
        s.folderAfter = in(QStringLiteral("siirretty"));
        QDir().mkpath(s.folder);
        s.target = s.folder + QStringLiteral("/Vanha.sto");
        writeBytes(s.target, EarlierBytes);
        s.earlier = s.folderAfter + QStringLiteral("/Vanha.sto");
        if (fault == FolderVanished) {
            s.afterDialog = [from = s.folder, to = s.folderAfter] { QDir().rename(from, to); };
        } else {
            s.afterDialog = [&s, context] {
                QTimer::singleShot(0, context, [&s] {
                    s.movedWhileBusy = QApplication::overrideCursor() != nullptr;
                    QDir().rename(s.folder, s.folderAfter);
                });
            };
        }
        s.code = FailureCode::PathNotFound;
        break;
    case DiskFull:
        s.folder = in(QStringLiteral("täysi"));
        s.disk = std::make_unique<FullDisk>(s.folder);
        if (!s.disk->mounted())
            return s.disk->whyNot() +
                   QStringLiteral("; a full disk is also tried with /dev/full (tst_failure) "
                                  "and a file-size limit (tst_wordfile)");
        s.target = s.earlier = s.folder + QStringLiteral("/Vanha.sto");
        writeBytes(s.target, EarlierBytes);
        if (!s.disk->fill())
            return QStringLiteral("the tmpfs on %1 did not fill up").arg(s.folder);
        s.code = FailureCode::DiskFull;
        break;
    }
    if (s.folderAfter.isEmpty())
        s.folderAfter = s.folder;
    return {};
}

QString errorText(int code)
{
    return QStringLiteral("Tapahtui virhe. Virhekoodi on ") + QString::number(code);
}

} // namespace

class TestEditorFailures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void failedSave_data();
    void failedSave();
    void unreadableFileInOpen_data();
    void unreadableFileInOpen();

private:
    bool m_asUser = false;
    QString m_whyNotAsUser;
};

void TestEditorFailures::initTestCase()
{
    m_asUser = fileAccessAsUser(&m_whyNotAsUser);
    if (!m_asUser)
        qInfo("read-only cases will be skipped: %s", qPrintable(m_whyNotAsUser));
}

void TestEditorFailures::cleanup()
{
    // A check that failed half way must not leave the pointer busy for the next test.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TestEditorFailures::failedSave_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("command");
    const std::pair<int, const char*> faults[] = {
        {ReadOnlyFolder, "read-only folder"},
        {ClosedFolder, "folder that may not be entered"},
        {ReadOnlyFile, "read-only file"},
        {FolderAsFile, "folder named as the file"},
        {FolderVanished, "folder gone after the dialog"},
        {FolderVanishedWhileWriting, "folder gone while writing"},
        {DiskFull, "full disk"}};
    const std::pair<const char*, const char*> commands[] = {
        {"mnuTiedostoTallenna", "Save of a list never saved"},
        {"mnuTiedostoNimella", "Save as"},
        {"mnuTiedostoUusi", "New"},
        {"mnuTiedostoAvaa", "Open"},
        {"close", "closing"}};
    for (const auto& [fault, faultName] : faults)
        for (const auto& [command, commandName] : commands)
            QTest::addRow("%s, %s", faultName, commandName)
                << fault << QString::fromLatin1(command);
}

void TestEditorFailures::failedSave()
{
    QFETCH(int, fault);
    QFETCH(QString, command);
    // Save and Save as ask no question; Save asks for a name only for a list never saved.
    const bool asks = command != QLatin1String("mnuTiedostoTallenna") &&
                      command != QLatin1String("mnuTiedostoNimella");
    const bool named = command != QLatin1String("mnuTiedostoTallenna");

    HookedEditor f;
    Scene s;
    const QString whyNot = prepare(fault, f.dir.path(), f.editor, m_asUser, m_whyNotAsUser, s);
    if (!whyNot.isEmpty())
        QSKIP(qPrintable(whyNot));

    // A list saved once, then changed: there is a file whose words must survive. Save's list
    // was never saved, so that Save asks for its name.
    const QString good = f.path("Hyva.sto");
    f.addAll({"kissa", "koira"});
    if (named) {
        f.fake.dialogAnswers = {good};
        f.trigger("mnuTiedostoNimella");
    }
    f.add(QStringLiteral("talo"));
    // Events run during a save only once it has written more than a few words.
    QStringList longer;
    if (fault == FolderVanishedWhileWriting) {
        for (const QString& word : generatedWords(200))
            longer << QStringLiteral("pitka") + word;
        f.addAll(longer);
    }
    const QStringList itemsBefore = f.items();
    QCOMPARE(itemsBefore.size(), 3 + longer.size());
    const QStringList counters = f.counters();
    const QStringList folderBefore = entries(s.folder);
    f.fake.dialogUses.clear();

    // The dialog names the failing target; a second answer catches a dialog that should
    // not have come.
    f.afterDialog = s.afterDialog;
    f.fake.dialogAnswers = {s.target, f.path("ei-kysytty.sto")};
    f.fake.messages.saveAnswers = {true};
    if (command == QLatin1String("close")) {
        QVERIFY(!f.close());
    } else {
        f.trigger(command.toUtf8().constData());
    }

    QVERIFY(f.editor);
    // Every command reports the failed save, Save and Save as as well.
    QCOMPARE(f.fake.messages.informed, QStringList{errorText(s.code)});
    QCOMPARE(f.fake.messages.questions, asks ? 1 : 0);
    QCOMPARE(f.fake.dialogUses.size(), 1); // no Open dialog after the failed save either
    QVERIFY(f.fake.dialogUses.front().save);
    QVERIFY(!QFile::exists(f.path("ei-kysytty.sto")));

    // The file the user had, and the one saved before, are whole; nothing was left beside them.
    // (A folder closed for the test is opened again to look.)
    if (const auto restore = std::exchange(s.restore, nullptr))
        restore();
    QCOMPARE(EditorFixture::read(good),
             named ? QByteArray("kissa\r\nkoira\r\n") : QByteArray("<missing>"));
    if (!s.earlier.isEmpty())
        QCOMPARE(EditorFixture::read(s.earlier), EarlierBytes);
    QCOMPARE(entries(s.folderAfter), folderBefore);
    if (fault == FolderVanished || fault == FolderVanishedWhileWriting)
        QVERIFY(!QFileInfo::exists(s.folder)); // not made again by the save
    if (fault == FolderVanishedWhileWriting)
        QVERIFY(s.movedWhileBusy);

    // The window is as it was, and usable.
    QVERIFY(f.editor->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(f.items(), itemsBefore);
    if (longer.isEmpty())
        QCOMPARE(f.items(), (QStringList{"kissa", "koira", "talo"}));
    QCOMPARE(f.editor->windowTitle(), named ? Caption : EditorCore::UnnamedCaption);
    QCOMPARE(f.counters(), counters);
    QCOMPARE(f.state().EditorDirty, 1);
    QCOMPARE(f.state().EditorNamed, named ? 1 : 0);
    QVERIFY(!f.host.visible);
    QCOMPARE(f.host.resets, 0);

    // A save to a good folder works, and then closing goes through without a question.
    const QString next = f.path("Uusi.sto");
    f.fake.dialogAnswers = {next};
    f.trigger("mnuTiedostoNimella");
    QCOMPARE(EditorFixture::read(next), wordListBytes(itemsBefore));
    if (longer.isEmpty())
        QCOMPARE(EditorFixture::read(next), QByteArray("kissa\r\nkoira\r\ntalo\r\n"));
    QCOMPARE(f.editor->windowTitle(), QStringLiteral("uusi.sto - Sanastoeditori"));
    QCOMPARE(f.state().EditorDirty, 0);
    QCOMPARE(f.fake.messages.informed.size(), 1);
    QVERIFY(f.close());
    QVERIFY(!f.editor);
    QVERIFY(f.host.visible);
    QCOMPARE(f.host.resets, 1);
    QCOMPARE(f.fake.messages.questions, asks ? 1 : 0);
}

void TestEditorFailures::unreadableFileInOpen_data()
{
    QTest::addColumn<bool>("closeFolder"); // else the file itself may not be read
    QTest::newRow("file that may not be read") << false;
    QTest::newRow("file in a folder that may not be entered") << true;
}

void TestEditorFailures::unreadableFileInOpen()
{
    QFETCH(bool, closeFolder);
    if (!m_asUser)
        QSKIP(qPrintable(QStringLiteral("permission bits do not bind this process: ") +
                         m_whyNotAsUser));
    HookedEditor f;
    const QString folder = f.path("suljettu");
    QVERIFY(QDir().mkpath(folder));
    const QString locked = folder + QStringLiteral("/Salainen.sto");
    QVERIFY(writeBytes(locked, EarlierBytes));
    const QString closed = closeFolder ? folder : locked;
    const QFileDevice::Permissions open = QFile::permissions(closed);
    QFile::setPermissions(closed, QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    if (!closeFolder)
        QFile::setPermissions(closed, QFileDevice::WriteOwner);
    const auto reopen = qScopeGuard([&] { QFile::setPermissions(closed, open); });
    f.addAll({"kissa", "koira"});
    f.markSaved();
    f.open(locked);

    // The file is there: no "Tiedostoa ... ei löydy.".
    QCOMPARE(f.fake.messages.informed, QStringList{errorText(FailureCode::PermissionDenied)});
    QCOMPARE(f.items(), (QStringList{"kissa", "koira"}));
    QCOMPARE(f.editor->windowTitle(), EditorCore::UnnamedCaption);
    QCOMPARE(f.label("lblLisätty"), QStringLiteral("2"));
    QVERIFY(f.editor->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!f.list()->isHidden());
    QFile::setPermissions(closed, open);
    QCOMPARE(EditorFixture::read(locked), EarlierBytes);
}

QTEST_MAIN(TestEditorFailures)
#include "tst_editorfailures.moc"
