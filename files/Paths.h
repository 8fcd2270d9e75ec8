#pragma once

#include <QString>

// The current directory with "/" appended when it does not already end in one.
QString ProgramDir();

// The text after the last "/" of path, or the whole path when it has none.
QString lastPathComponent(const QString& path);

// Whether path ends in the 11 characters "jorva95.dic", compared case-sensitively.
bool isDefaultVocabulary(const QString& path);

inline const QString DefaultVocabularyName = QStringLiteral("jorva95.dic");
inline const QString SettingsFileName = QStringLiteral("jorva95.ini");
