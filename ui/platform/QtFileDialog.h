#pragma once

#include "FileDialog.h"

#include <QPointer>

class QWidget;

// The file dialog on Qt's own QFileDialog (never the desktop's native one, so that it looks
// and behaves the same everywhere), modal over the window that owns it.
class QtFileDialog : public FileDialog {
public:
    explicit QtFileDialog(QWidget* parent);

protected:
    std::optional<QString> choose(Mode mode, const QString& nameFilters, const QString& initDir,
                                  const QString& fileName) override;

private:
    QPointer<QWidget> m_parent;
};
