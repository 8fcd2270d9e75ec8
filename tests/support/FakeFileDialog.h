#pragma once

// A scripted file dialog, for the window tests and for the editor core's, which have no
// widgets.

#include "FileDialog.h"

#include <QList>
#include <QString>

#include <deque>
#include <optional>

// A file dialog whose answers are scripted: each use takes the next answer from a shared
// script, a path or a cancel (std::nullopt; also when the script is empty). Every use is logged.
struct DialogUse {
    bool save;
    QString nameFilters;
    QString initDir;
};
using DialogScript = std::deque<std::optional<QString>>;

class FakeFileDialog : public FileDialog {
public:
    FakeFileDialog(DialogScript& script, QList<DialogUse>& log) : m_script(script), m_log(log) {}

protected:
    std::optional<QString> choose(Mode mode, const QString& nameFilters, const QString& initDir,
                                  const QString&) override
    {
        m_log.append({mode == Mode::Save, nameFilters, initDir});
        if (m_script.empty())
            return std::nullopt;
        const bool chosen = m_script.front().has_value();
        const QString path = chosen ? *m_script.front() : QString();
        m_script.pop_front();
        if (!chosen)
            return std::nullopt;
        return path;
    }

private:
    DialogScript& m_script;
    QList<DialogUse>& m_log;
};
