#include "QtFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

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

bool confirmReplace(QWidget* parent, const QString& title, const QString& path)
{
    QMessageBox box(QMessageBox::Warning, title,
                    QStringLiteral("Tiedosto %1 on jo olemassa.\nKorvataanko se?")
                        .arg(QFileInfo(path).fileName()),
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
