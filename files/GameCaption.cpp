/*
 * Picks the shown name by its source, then one shared return appends the title.
 */
#include "GameCaption.h"

#include "Paths.h"
#include "ProgramNames.h"
#include "StripBlanks.h"

QString gameCaption(CaptionSource source, const QString& name)
{
    QString shown;
    switch (source) {
    case CaptionSource::StartUpPath:
        if (isDefaultVocabulary(name))
            return ProgramTitle;
        shown = lastPathComponent(name);
        break;
    case CaptionSource::OpenedFile:
        shown = stripBlanks(name.toLower());
        break;
    case CaptionSource::EditorList:
        // Not trimmed, so "Kotka " gives two blanks before the dash: "Kotka  - Jorvaste 95".
        shown = name;
        break;
    }
    return shown + QStringLiteral(" - ") + ProgramTitle;
}
