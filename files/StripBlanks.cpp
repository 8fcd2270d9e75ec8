/*
 * Narrows two indexes inward past spaces, then copies between them.
 */
#include "StripBlanks.h"

QString stripBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    // All-blank text arrives with begin == end, giving an empty result.
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}
