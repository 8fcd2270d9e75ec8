#pragma once

#include <QString>

// The text without its leading and trailing blanks; blanks are spaces only, so a tab stays part of
// a file name or a typed word.
QString stripBlanks(const QString& text);
