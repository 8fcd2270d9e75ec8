#pragma once

#include <QString>

#include <optional>

// The open/save dialog contract. An instance keeps its property values from one use to the
// next; a cancel changes none of them. With CancelError on, a cancel throws
// Failure(FailureCode::DialogCancelled); with it off, a cancel returns and leaves the
// properties as they were.
class FileDialog {
public:
    virtual ~FileDialog() = default;

    QString Filter;  // "Description pattern|pattern" pairs, e.g. "Sanasto *.sto|*.sto"
    QString InitDir; // start directory; empty means the dialog's own default
    bool CancelError = false;
    QString FileName;  // full path of the chosen file
    QString FileTitle; // its name without directory

    void ShowOpen();
    void ShowSave();

    // "Sanasto *.sto|*.sto" -> "Sanasto (*.sto)"; pairs are joined with ";;".
    static QString nameFilters(const QString& filter);

protected:
    enum class Mode { Open, Save };
    // Shows the dialog modally; the chosen path, or nothing when cancelled.
    virtual std::optional<QString> choose(Mode mode, const QString& nameFilters,
                                          const QString& initDir, const QString& fileName) = 0;

private:
    void show(Mode mode);
};
