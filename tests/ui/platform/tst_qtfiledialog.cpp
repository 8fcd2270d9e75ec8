// The real file dialog, answered the way a user would: a timer finds the modal dialog, types a
// name and presses Enter, or cancels it.

#include "Failure.h"
#include "QtFileDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// What the dialog looked like when it was answered.
struct Seen {
    // The starting values of found and native are the failing ones, so a dialog that never
    // appeared cannot pass the checks on them.
    bool found = false;
    bool native = true;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QStringList nameFilters;
    QString directory;
    // The proposed name, read before the answer types over it.
    QString fileNameText;
    QString title;
    QStringList buttons;
};

// Calls answer with the first modal widget of type T that appears.
template <typename T> void whenModal(const std::function<void(T*)>& answer)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    // Shared with the lambda, which goes on running after this function has returned.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer] {
        // Polls every 20 ms and gives up at the 251st miss, after about five seconds. The answer
        // is then never called, and the caller notices by what was not recorded.
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped first, because answer can open another modal widget with an event loop of
            // its own, in which this timer would fire again.
            timer->stop();
            timer->deleteLater();
            answer(widget);
        } else if (++*tries > 250) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Arms the answer and returns; the caller then opens the dialog. Everything is recorded before act
// runs, since act usually closes the dialog. seen is held by reference and has to live until the
// dialog has been answered.
void answerWith(Seen& seen, const std::function<void(QFileDialog*, QLineEdit*)>& act)
{
    whenModal<QFileDialog>([&seen, act](QFileDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        seen.found = edit != nullptr;
        seen.native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        seen.acceptMode = dialog->acceptMode();
        seen.nameFilters = dialog->nameFilters();
        seen.directory = dialog->directory().absolutePath();
        seen.fileNameText = edit ? edit->text() : QString();
        seen.title = dialog->windowTitle();
        if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons())
                seen.buttons << button->text();
            // The order of the buttons depends on the platform's style, so they are sorted:
            // "&Avaa" comes before "Peruuta".
            seen.buttons.sort();
        }
        act(dialog, edit);
    });
}

void type(QLineEdit* edit, const QString& name)
{
    if (!edit)
        return;
    // Key clicks take ASCII only; the name goes in whole, then Enter is pressed.
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The QFile closes as it goes out of scope, so the bytes are written before a dialog lists the
// folder.
void touch(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("kissa\r\n");
}

} // namespace

class TestQtFileDialog : public QObject {
    Q_OBJECT

private slots:
    void opensTheNameTyped();
    void opensAMissingNameForTheCallerToReport();
    void savesWithTheFiltersExtension();
    void cancelFailsAndChangesNothing();
    void replacingAsksFirst();
};

void TestQtFileDialog::opensTheNameTyped()
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("eläimet.sto")));
    QtFileDialog dialog(nullptr);
    dialog.Filter = QStringLiteral("Sanasto *.sto|*.sto");
    dialog.InitDir = dir.path();
    dialog.CancelError = true;

    Seen seen;
    // Armed before ShowOpen, which blocks until the dialog is answered.
    answerWith(seen, [](QFileDialog*, QLineEdit* edit) { type(edit, "eläimet.sto"); });
    dialog.ShowOpen();
    QVERIFY(seen.found);
    QVERIFY(!seen.native);
    QCOMPARE(seen.acceptMode, QFileDialog::AcceptOpen);
    // The text before the bar loses its own pattern and gets the one after it in brackets:
    // "Sanasto *.sto|*.sto" becomes "Sanasto (*.sto)".
    QCOMPARE(seen.nameFilters, QStringList{"Sanasto (*.sto)"});
    QCOMPARE(seen.directory, dir.path());
    QCOMPARE(seen.title, QStringLiteral("Avaa"));
    QCOMPARE(seen.buttons, (QStringList{"&Avaa", "Peruuta"}));
    // FileName carries the full path, FileTitle the last part alone.
    QCOMPARE(dialog.FileName, dir.filePath(QStringLiteral("eläimet.sto")));
    QCOMPARE(dialog.FileTitle, QStringLiteral("eläimet.sto"));
}

void TestQtFileDialog::opensAMissingNameForTheCallerToReport()
{
    // Qt's own refusal would be English and keep the dialog up; the command says it in Finnish.
    QTemporaryDir dir;
    QtFileDialog dialog(nullptr);
    dialog.Filter = QStringLiteral("Sanasto *.sto|*.sto");
    dialog.InitDir = dir.path();
    dialog.CancelError = true;

    Seen seen;
    answerWith(seen, [](QFileDialog*, QLineEdit* edit) { type(edit, "puuttuva.sto"); });
    // The file is never made, yet the call has to return normally with the name filled in. A
    // Failure thrown here would end the test.
    dialog.ShowOpen();
    QVERIFY(seen.found);
    QCOMPARE(dialog.FileName, dir.filePath(QStringLiteral("puuttuva.sto")));
    QCOMPARE(dialog.FileTitle, QStringLiteral("puuttuva.sto"));
}

void TestQtFileDialog::savesWithTheFiltersExtension()
{
    QTemporaryDir dir;
    QtFileDialog dialog(nullptr);
    dialog.Filter = QStringLiteral("Sanasto *.sto|*.sto");
    dialog.InitDir = dir.path();
    // Proposed to the user: the edit shows this name until "linnut" is typed over it.
    dialog.FileName = QStringLiteral("omasana.sto");

    Seen seen;
    answerWith(seen, [](QFileDialog*, QLineEdit* edit) { type(edit, "linnut"); });
    dialog.ShowSave();
    QCOMPARE(seen.acceptMode, QFileDialog::AcceptSave);
    QCOMPARE(seen.title, QStringLiteral("Tallenna nimellä"));
    QCOMPARE(seen.buttons, (QStringList{"&Tallenna", "Peruuta"}));
    QCOMPARE(seen.fileNameText, QStringLiteral("omasana.sto"));
    // The name was typed without an extension; ".sto" comes from the filter.
    QCOMPARE(dialog.FileName, dir.filePath(QStringLiteral("linnut.sto")));
    QCOMPARE(dialog.FileTitle, QStringLiteral("linnut.sto"));
}

void TestQtFileDialog::cancelFailsAndChangesNothing()
{
    QTemporaryDir dir;
    QtFileDialog dialog(nullptr);
    dialog.Filter = QStringLiteral("Sanasto *.sto|*.sto");
    dialog.InitDir = dir.path();
    // Both names start with values of their own, in a folder other than InitDir, so that a cancel
    // which overwrote them would show.
    dialog.FileName = QStringLiteral("/a/eka.sto");
    dialog.FileTitle = QStringLiteral("eka.sto");
    dialog.CancelError = true;

    Seen seen;
    answerWith(seen, [](QFileDialog* shown, QLineEdit*) { shown->reject(); });
    try {
        dialog.ShowOpen();
        // Reached if ShowOpen returns normally, which it must not do after a cancel with
        // CancelError set.
        QFAIL("a cancel must fail");
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), FailureCode::DialogCancelled);
    }
    QVERIFY(seen.found);
    QCOMPARE(dialog.FileName, QStringLiteral("/a/eka.sto"));
    QCOMPARE(dialog.FileTitle, QStringLiteral("eka.sto"));
    QCOMPARE(dialog.InitDir, dir.path());
}

// Runs through three modal widgets during a single ShowSave: the dialog, the question about
// "vanha.sto", and the dialog again. Each step arms the answer to the next one before it acts. The
// lambdas hold second and question by reference, which works because ShowSave does not return
// before the last answer.
void TestQtFileDialog::replacingAsksFirst()
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("vanha.sto")));
    QtFileDialog dialog(nullptr);
    dialog.Filter = QStringLiteral("Sanasto *.sto|*.sto");
    dialog.InitDir = dir.path();

    // No to replacing "vanha.sto" brings the dialog back; then a new name is chosen.
    Seen first;
    Seen second;
    QString question;
    answerWith(first, [&](QFileDialog*, QLineEdit* edit) {
        whenModal<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            // Armed before the No button is clicked. While the question is still up the new timer
            // passes over it, as it looks for a QFileDialog.
            answerWith(second, [](QFileDialog*, QLineEdit* again) { type(again, "uusi.sto"); });
            for (QAbstractButton* button : box->buttons()) {
                // Chosen by role, so the test does not depend on the button's text.
                if (box->buttonRole(button) == QMessageBox::NoRole)
                    button->click();
            }
        });
        // Comes after the box answer is armed, because Enter may not return until the question has
        // been dealt with.
        type(edit, "vanha.sto");
    });
    dialog.ShowSave();
    QCOMPARE(question, QStringLiteral("Tiedosto vanha.sto on jo olemassa.\nKorvataanko se?"));
    QVERIFY(second.found);
    // The dialog comes back with the refused name still in its edit.
    QCOMPARE(second.fileNameText, QStringLiteral("vanha.sto"));
    QCOMPARE(dialog.FileName, dir.filePath(QStringLiteral("uusi.sto")));
}

QTEST_MAIN(TestQtFileDialog)
#include "tst_qtfiledialog.moc"
