#pragma once

#include <QChar>
#include <QString>

// Text rules of the editor's word entry.
namespace EditorText {

// The letters a word may hold: a-z, ä and ö (lower case only; the word is lower-cased first).
inline bool isWordLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QChar(0x00E4) ||
           c == QChar(0x00F6);
}

inline const QString CaptionTail = QStringLiteral(" - Sanastoeditori");

} // namespace EditorText
