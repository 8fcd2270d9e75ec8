#pragma once

#include <QChar>
#include <QString>

// Text rules of the editor's word entry.
namespace EditorText {

// Strips leading and trailing blanks; blanks are spaces only, tabs stay part of the text.
inline QString stripBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// The letters a word may hold: a-z, ä and ö (lower case only; the word is lower-cased first).
inline bool isWordLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QChar(0x00E4) ||
           c == QChar(0x00F6);
}

inline const QString CaptionTail = QStringLiteral(" - Sanastoeditori");

} // namespace EditorText
