/*
 * Builds a font from a list of preferred families, with a sans-serif style hint as the fallback.
 */
#include "SansFont.h"

#include <QStringList>

QFont SansFont::make(double points, bool bold)
{
    QFont font(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                           QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
