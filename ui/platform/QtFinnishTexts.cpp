#include "QtFinnishTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

#include <cstring>

namespace {

struct Text {
    const char* context;
    const char* source;
    const char* finnish;
};

// What qtbase_fi.qm of Qt 6.4 does not cover: the kinds in the dialog's type column.
const Text Missing[] = {
    {"QAbstractFileIconProvider", "Folder", "Kansio"},
    {"QAbstractFileIconProvider", "File Folder", "Kansio"},
    {"QAbstractFileIconProvider", "Drive", "Asema"},
    {"QAbstractFileIconProvider", "File", "Tiedosto"},
    {"QAbstractFileIconProvider", "%1 File", "%1-tiedosto"},
    {"QAbstractFileIconProvider", "Shortcut", "Pikakuvake"},
};

} // namespace

QtFinnishTexts::QtFinnishTexts()
{
    m_qtLoaded = m_qt.load(qtTranslationPath());
    // The one installed last is asked first: this one answers only for what Qt's file lacks.
    if (m_qtLoaded)
        QCoreApplication::installTranslator(&m_qt);
    QCoreApplication::installTranslator(this);
}

QtFinnishTexts::~QtFinnishTexts()
{
    QCoreApplication::removeTranslator(this);
    if (m_qtLoaded)
        QCoreApplication::removeTranslator(&m_qt);
}

QString QtFinnishTexts::qtTranslationPath()
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        .filePath(QStringLiteral("qtbase_fi.qm"));
}

QString QtFinnishTexts::translate(const char* context, const char* sourceText, const char*,
                                  int) const
{
    if (!context || !sourceText)
        return QString();
    for (const Text& text : Missing) {
        if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0)
            return QString::fromUtf8(text.finnish);
    }
    // Empty: the next translator, Qt's own, answers.
    return QString();
}
