#include "QtFileDialog.h"

#include "MessageTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

namespace {

// The dialog's own labels in Finnish, whatever translation Qt has loaded.
void setFinnishTexts(QFileDialog& dialog, bool save)
{
    dialog.setWindowTitle(save ? QStringLiteral("Tallenna nimellä") : QStringLiteral("Avaa"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Kansio:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Tiedoston &nimi:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tiedostotyyppi:"));
    dialog.setLabelText(QFileDialog::Accept,
                        save ? QStringLiteral("&Tallenna") : QStringLiteral("&Avaa"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Peruuta"));
}

// The places a player keeps word lists: the home folder, the documents folder of the desktop's
// user directories (~/.config/user-dirs.dirs), and the game folder, which is the current
// directory (the game never leaves the one it was started in) and holds its files.
QList<QUrl> sidebarPlaces()
{
    QList<QUrl> places;
    QStringList seen;
    const QString candidates[] = {
        QDir::homePath(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QDir::currentPath()};
    for (const QString& candidate : candidates) {
        const QFileInfo folder(candidate);
        const QString path = folder.canonicalFilePath();
        if (candidate.isEmpty() || !folder.isDir() || path.isEmpty() || seen.contains(path))
            continue;
        seen << path;
        places << QUrl::fromLocalFile(path);
    }
    return places;
}

// Columns of the detailed view wide enough for their Finnish names and for the longest size,
// kind and date they show, as the view itself writes them; the side bar wide enough for its
// folders' names.
void widenColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view || view->header()->count() < 4)
        return;
    QHeaderView* header = view->header();
    const QLocale locale = QLocale::system();
    const QMimeDatabase mimes;
    const QFileIconProvider kinds;
    const QStringList samples[] = {
        {},
        {locale.formattedDataSize(999'900'000'000), locale.formattedDataSize(999'900)},
        {kinds.type(QFileInfo(QDir::homePath())),
         mimes.mimeTypeForName(QStringLiteral("text/plain")).comment(),
         mimes.mimeTypeForName(QStringLiteral("application/octet-stream")).comment()},
        {locale.toString(QDateTime(QDate(2028, 12, 28), QTime(20, 58)), QLocale::ShortFormat)},
    };
    const QFontMetrics cells(view->font());
    const QFontMetrics names(header->font());
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int sortMark = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    // The view's own room around a cell's text, and the sort mark beside a column's name.
    const int cellRoom = 3 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    for (int column = 1; column < 4; ++column) {
        const QString name = view->model()->headerData(column, Qt::Horizontal).toString();
        int width = names.horizontalAdvance(name) + margin + sortMark + 8;
        for (const QString& sample : samples[column])
            width = std::max(width, cells.horizontalAdvance(sample) + cellRoom);
        header->resizeSection(column, std::max(width, header->sectionSize(column)));
    }

    // The side bar as wide as its longest folder name, and the dialog wide enough for both.
    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!sidebar || !splitter || splitter->count() != 2)
        return;
    const QFontMetrics entries(sidebar->font());
    int sideWidth = 0;
    for (int row = 0; row < sidebar->model()->rowCount(); ++row)
        sideWidth =
            std::max(sideWidth,
                     entries.horizontalAdvance(sidebar->model()->index(row, 0).data().toString()));
    const int iconWidth = sidebar->iconSize().width() > 0
                              ? sidebar->iconSize().width()
                              : sidebar->style()->pixelMetric(QStyle::PM_SmallIconSize);
    const int scrollBar = sidebar->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    sideWidth += iconWidth + 2 * sidebar->frameWidth() + scrollBar + 16;
    int viewWidth = 2 * view->frameWidth() + scrollBar;
    for (int column = 0; column < header->count(); ++column)
        viewWidth += header->sectionSize(column);
    const int outside = dialog.sizeHint().width() - splitter->sizeHint().width();
    const int needed = sideWidth + splitter->handleWidth() + viewWidth + std::max(outside, 0);
    dialog.resize(std::max(needed, dialog.sizeHint().width()), dialog.sizeHint().height());
    splitter->setSizes({sideWidth, viewWidth});
}

bool confirmReplace(QWidget* parent, const QString& title, const QString& path)
{
    QMessageBox box(QMessageBox::Warning, title, replaceQuestionText(QFileInfo(path).fileName()),
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Kyllä"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Ei"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace

QtFileDialog::QtFileDialog(QWidget* parent) : m_parent(parent) {}

std::optional<QString> QtFileDialog::choose(Mode mode, const QString& nameFilters,
                                            const QString& initDir, const QString& fileName)
{
    const bool save = mode == Mode::Save;
    QFileDialog dialog(m_parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt's own question about replacing a file would be in English; ours follows below.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // A name typed without extension gets the filter's one ("sanat" -> "sanat.sto"), so
        // the list turns up in the Open dialog that offers only that extension.
        const QRegularExpression suffix(QStringLiteral("\\(\\*\\.([^ ;()*?]+)"));
        const QRegularExpressionMatch match = suffix.match(nameFilters);
        if (match.hasMatch())
            dialog.setDefaultSuffix(match.captured(1));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // A typed name of a missing file comes back to the command, which tells the user in
        // the program's own words that the file does not exist.
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    // After the mode: changing it renews the buttons and their texts.
    setFinnishTexts(dialog, save);
    dialog.setSidebarUrls(sidebarPlaces());
    widenColumns(dialog);
    if (!nameFilters.isEmpty())
        dialog.setNameFilters(nameFilters.split(QStringLiteral(";;")));
    if (!initDir.isEmpty())
        dialog.setDirectory(initDir);
    if (!fileName.isEmpty()) {
        // With a start directory the earlier name is offered in it; without one the earlier
        // file's own folder is where the dialog opens.
        dialog.selectFile(initDir.isEmpty() ? fileName : QFileInfo(fileName).fileName());
    }

    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty())
            return std::nullopt;
        const QString path = chosen.first();
        if (!save || !QFileInfo::exists(path) ||
            confirmReplace(m_parent, dialog.windowTitle(), path))
            return path;
        // Not replaced: the dialog comes back with the same name for another choice.
        dialog.selectFile(QFileInfo(path).fileName());
    }
}
