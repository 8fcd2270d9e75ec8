// The real file dialog as a Finnish user meets it: a side bar of the home folder, the documents
// folder of the desktop's user directories and the game folder; every text in Finnish under
// fi_FI, with columns wide enough for the Finnish names and dates.

#include "Failure.h"
#include "QtFileDialog.h"
#include "QtFinnishTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <clocale>
#include <functional>
#include <memory>

namespace {

// Made before the application, which reads the home folder and the locale from them.
QTemporaryDir* home = nullptr;
// Set once in main from the result of setlocale. When it is false, wholeDialogInFinnish skips
// itself, while the side bar test runs in any locale.
bool finnishLocale = false;

// Resolves symbolic links in the temporary home folder, so that expected paths have one spelling.
// The name is appended as it stands and need not exist: "Puuttuva" would still give a full path.
QString homePath(const QString& name = QString())
{
    return name.isEmpty() ? QDir(home->path()).canonicalPath()
                          : QDir(home->path()).canonicalPath() + QLatin1Char('/') + name;
}

// Writes the user directories file into the folder that main names in XDG_CONFIG_HOME. The text
// goes between the quotes unexpanded, so "$HOME/Puuttuva" is stored with its literal $HOME and
// whoever reads the file has to expand it.
void writeUserDirs(const QString& documents)
{
    QDir().mkpath(homePath(QStringLiteral(".config")));
    // Truncating drops the line of the previous data row, so the file holds one XDG_DOCUMENTS_DIR
    // entry at a time.
    QFile file(homePath(QStringLiteral(".config/user-dirs.dirs")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("# written by the test\nXDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
}

// Runs answer on the real dialog once it is up, then cancels it.
void whileShown(QtFileDialog& dialog, const std::function<void(QFileDialog*)>& answer)
{
    bool seen = false;
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, answer] {
        // A tick that finds no modal file dialog does nothing, and the next one looks again 20 ms
        // later.
        if (auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            // Stopped before answer runs: answer may process events itself, as
            // wholeDialogInFinnish does while it waits for rows, and a live timer would then enter
            // this lambda a second time.
            timer->stop();
            timer->deleteLater();
            seen = true;
            answer(shown);
            // Ends the modal dialog so that ShowOpen can return. Both callers set CancelError, so
            // the cancel may come back as the Failure caught below.
            shown->reject();
        }
    });
    // Has to be running before ShowOpen, which does not return until the dialog is closed.
    timer->start();
    try {
        dialog.ShowOpen();
    } catch (const Failure&) {
    }
    // The checks inside answer are skipped altogether if no dialog came up; this turns that case
    // into a failure.
    QVERIFY(seen);
}

// Keeps the order of the paths, so comparing the result with the side bar checks the order of its
// entries as well as their targets.
QList<QUrl> urls(const QStringList& paths)
{
    QList<QUrl> list;
    for (const QString& path : paths)
        list << QUrl::fromLocalFile(path);
    return list;
}

// Every text the dialog shows or offers: labels, buttons, tool tips, menu items, column names.
QStringList textsOf(const QFileDialog* dialog)
{
    QStringList texts;
    // The search is recursive and takes hidden widgets too, so a text counts even if it is not in
    // view at the moment. Mnemonic marks stay in: the open button is "&Avaa" here.
    for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        texts << widget->toolTip() << widget->accessibleName();
    }
    // Actions are not widgets, so the loop above does not meet them.
    for (const QAction* action : dialog->findChildren<QAction*>())
        texts << action->text();
    texts.removeAll(QString());
    return texts;
}

} // namespace

class TestFinnishFileDialog : public QObject {
    Q_OBJECT
private slots:
    void sideBarHoldsThePlacesOfWordLists_data();
    void sideBarHoldsThePlacesOfWordLists();
    void wholeDialogInFinnish();
};

void TestFinnishFileDialog::sideBarHoldsThePlacesOfWordLists_data()
{
    QTest::addColumn<QString>("documents"); // XDG_DOCUMENTS_DIR, under $HOME
    QTest::addColumn<QString>("gameFolder");
    QTest::addColumn<QStringList>("expected");
    // Both folders are made before any row runs, since the test changes into the game folder and
    // expects the documents folder in the side bar.
    QDir().mkpath(homePath(QStringLiteral("Asiakirjat")));
    QDir().mkpath(homePath(QStringLiteral("peli")));
    const QString docs = homePath(QStringLiteral("Asiakirjat"));
    const QString game = homePath(QStringLiteral("peli"));
    QTest::newRow("home, documents, game")
        << "$HOME/Asiakirjat" << game << QStringList{homePath(), docs, game};
    // This folder is never made, and the side bar is expected to leave it out: two entries instead
    // of three.
    QTest::newRow("documents folder missing")
        << "$HOME/Puuttuva" << game << QStringList{homePath(), game};
    // Documents and home are one place here, spelled with a trailing slash, and must appear once.
    QTest::newRow("documents are the home folder")
        << "$HOME/" << game << QStringList{homePath(), game};
    // Here the game folder repeats the documents folder, so the second of the two is dropped and
    // home and documents remain.
    QTest::newRow("game started in the documents folder")
        << "$HOME/Asiakirjat" << docs << QStringList{homePath(), docs};
}

void TestFinnishFileDialog::sideBarHoldsThePlacesOfWordLists()
{
    QFETCH(QString, documents);
    QFETCH(QString, gameFolder);
    QFETCH(QStringList, expected);
    writeUserDirs(documents);
    // The current directory stands for the game folder. It belongs to the whole process, so the
    // old one is kept to be put back.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(gameFolder));
    QtFileDialog dialog(nullptr);
    dialog.Filter = QStringLiteral("Sanasto *.sto|*.sto");
    dialog.CancelError = true;
    QList<QUrl> shown;
    QStringList names;
    whileShown(dialog, [&](QFileDialog* d) {
        shown = d->sidebarUrls();
        const auto* sidebar = d->findChild<QListView*>(QStringLiteral("sidebar"));
        // If the side bar is not found, names stays empty and the size check at the end fails.
        for (int row = 0; sidebar && row < sidebar->model()->rowCount(); ++row)
            names << sidebar->model()->index(row, 0).data().toString();
    });
    // Restored ahead of the comparisons, because a failing QCOMPARE returns at once and would
    // leave later tests in this row's folder.
    QDir::setCurrent(previous);
    QCOMPARE(shown, urls(expected));
    QCOMPARE(names.size(), expected.size());
}

void TestFinnishFileDialog::wholeDialogInFinnish()
{
    if (!finnishLocale)
        QSKIP("the fi_FI.UTF-8 locale is not generated (localedef -i fi_FI -f UTF-8 fi_FI.UTF-8)");
    if (!QFile::exists(QtFinnishTexts::qtTranslationPath()))
        QSKIP(qPrintable(QtFinnishTexts::qtTranslationPath() +
                         QStringLiteral(" is missing (package qt6-translations-l10n)")));
    // Stays in scope to the end of the test, so the dialog is made, read and closed within its
    // lifetime.
    const QtFinnishTexts texts;
    QVERIFY(texts.qtTranslationLoaded());

    QTemporaryDir dir;
    // One folder and one file give a row of each kind; the wait for two rows below relies on this.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Omat")));
    QFile list(dir.filePath(QStringLiteral("eläimet.sto")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("kissa\r\n");
    // Flushed before the time is set, or the buffered bytes would be written later and move the
    // modification time again.
    QVERIFY(list.flush());
    QVERIFY(list.setFileTime(QDateTime(QDate(2026, 11, 28), QTime(20, 41)),
                             QFileDevice::FileModificationTime));
    list.close();

    QtFileDialog dialog(nullptr);
    dialog.Filter = QStringLiteral("Sanasto *.sto|*.sto");
    dialog.InitDir = dir.path();
    dialog.CancelError = true;
    QStringList headers;
    QStringList folderRow;
    QStringList listRow;
    QStringList all;
    QStringList cutOff;
    whileShown(dialog, [&](QFileDialog* d) {
        d->setViewMode(QFileDialog::Detail);
        auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        // A failure here leaves just this lambda. whileShown still rejects the dialog afterwards,
        // so ShowOpen does not hang.
        QVERIFY(view);
        // The folder is read in the background; the rows come through the event loop.
        QElapsedTimer waited;
        waited.start();
        // Gives up after about five seconds and goes on with the rows that are there; the
        // comparisons after the dialog then fail.
        while (view->model()->rowCount(view->rootIndex()) < 2 && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QAbstractItemModel* model = view->model();
        QHeaderView* header = view->header();
        for (int column = 0; column < header->count(); ++column) {
            // Column names are model data, which textsOf does not reach, so they are gathered here
            // for the checks below.
            const QString name = model->headerData(column, Qt::Horizontal).toString();
            headers << name;
            // Leaves 16 pixels beyond the text: a name 60 pixels wide needs a column of at least
            // 76. Cells further down need 8.
            if (header->sectionSize(column) < header->fontMetrics().horizontalAdvance(name) + 16)
                cutOff << name;
        }
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            // Rows are told apart by their name, so the sort order of the folder does not matter.
            QStringList cells;
            for (int column = 0; column < header->count(); ++column) {
                const QString cell = model->index(row, column, view->rootIndex()).data().toString();
                cells << cell;
                if (header->sectionSize(column) < view->fontMetrics().horizontalAdvance(cell) + 8)
                    cutOff << cell;
            }
            (cells.first() == QStringLiteral("Omat") ? folderRow : listRow) = cells;
        }
        // Every column in sight without scrolling sideways.
        if (header->length() > view->viewport()->width())
            cutOff << QStringLiteral("view %1 of %2 px")
                          .arg(view->viewport()->width())
                          .arg(header->length());
        const auto* sidebar = d->findChild<QListView*>(QStringLiteral("sidebar"));
        for (int row = 0; sidebar && row < sidebar->model()->rowCount(); ++row) {
            const QString name = sidebar->model()->index(row, 0).data().toString();
            if (sidebar->visualRect(sidebar->model()->index(row, 0)).right() >
                sidebar->viewport()->width())
                cutOff << name;
        }
        // Read while the dialog still exists, and after the switch to the detail view.
        all = textsOf(d);
    });

    QCOMPARE(headers, (QStringList{"Nimi", "Koko", "Tyyppi", "Muutosaika"}));
    // value() gives an empty string for a row that never arrived, so the comparison fails instead
    // of indexing out of range.
    QCOMPARE(folderRow.value(2), QStringLiteral("Kansio"));
    QCOMPARE(listRow.value(0), QStringLiteral("eläimet.sto"));
    QCOMPARE(listRow.value(3), QStringLiteral("28.11.2026 20.41"));
    QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join(QStringLiteral(" | "))));
    for (const char* finnish : {"Kansio:", "Tiedoston &nimi:", "Tiedostotyyppi:", "&Avaa",
                                "Peruuta", "Takaisin", "Yläkansio", "Uusi kansio"})
        QVERIFY2(all.contains(QString::fromUtf8(finnish)), finnish);
    // What Qt shows without a translation, none of which may be left.
    const QStringList english = {"Look in:",
                                 "File &name:",
                                 "Files of type:",
                                 "&Open",
                                 "Cancel",
                                 "Back",
                                 "Forward",
                                 "Parent Directory",
                                 "Create New Folder",
                                 "List View",
                                 "Detail View",
                                 "Sidebar",
                                 "Files",
                                 "&Rename",
                                 "&Delete",
                                 "Show &hidden files",
                                 "&New Folder",
                                 "Folder",
                                 "Name",
                                 "Size",
                                 "Type",
                                 "Date Modified",
                                 "Remove"};
    // Whole strings are matched, mnemonic marks included, so "Name" does not hit a longer text
    // that contains it.
    for (const QString& text : english)
        QVERIFY2(!all.contains(text) && !headers.contains(text) && !folderRow.contains(text),
                 qPrintable(text));
}

// The temporary folder is declared before the application and so outlives it; home points to it
// until main ends.
int main(int argc, char* argv[])
{
    // The home folder and the language come from the environment the application starts with.
    QTemporaryDir dir;
    home = &dir;
    qputenv("HOME", QFile::encodeName(dir.path()));
    // Set explicitly because a value inherited from the session would take precedence over .config
    // under HOME.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/.config")));
    // Null means the locale is not installed. The environment then keeps its own language.
    finnishLocale = std::setlocale(LC_ALL, "fi_FI.UTF-8") != nullptr;
    if (finnishLocale) {
        qputenv("LC_ALL", "fi_FI.UTF-8");
        qputenv("LANG", "fi_FI.UTF-8");
    }
    // Makes Qt draw the dialog itself, so its parts can be found as child widgets such as
    // "sidebar" and "treeView".
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    TestFinnishFileDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_finnishfiledialog.moc"
