#pragma once

#include <QChar>
#include <QString>

class QIODevice;

// What the settings file carries. Top and Left are the game window's outer edges in twips.
struct SettingsValues {
    float Top = 0;
    float Left = 0;
    QString Sanasto; // VocabularyPath
    QString ExeDir;
};

// The number text of a single-precision twips value: no sign for positive values, no
// grouping, no decimal separator for a whole value, else the shortest fraction after
// decimalPoint (the fewest digits that read back as the same float).
QString twipsNumberText(float value, QChar decimalPoint);

// The leading-number rule: blanks and tabs anywhere are ignored, then sign, digits, a point
// with digits and an exponent are read as far as they go; no number gives 0. Only ASCII digits
// count, and an exponent letter without digits after it is not part of the number. A number
// too large for a float gives infinity of its sign, one too small gives 0; the conversion is
// never left undefined.
float leadingNumber(const QString& text);

// Window edges are kept within ±PositionLimitTwips (about 300 m, far beyond every screen,
// and exact as a float), so any twips value converts to a pixel without overflow.
constexpr float PositionLimitTwips = 16777216.0f;

// A window edge read from the settings, fit to use: clamped to ±PositionLimitTwips, with NaN
// giving 0.
float usablePosition(float twips);

// Applies the fields of a settings file to values, in file order (ReadSettings' core).
// Keys are "Top=", "Left=", "Sanasto=", "ExeDir=", compared case-sensitively. The file is
// UTF-8 when it begins with the byte-order mark or is valid UTF-8 with a multi-byte sequence,
// else Windows-1252 (decodeText's rule); fields are cut at the same ASCII characters in both.
void applySettings(QIODevice& device, SettingsValues& values);

// Whether a path can stand in the settings file: CR and LF would end its line, and a double
// quote cannot be told from the quotes around a field.
bool storableInSettings(const QString& path);

// The five lines "[Main]", "Top=", "Left=", "Sanasto=", "ExeDir=" with CR LF. The file is
// Windows-1252 when both paths have a Windows-1252 form (and those bytes would not read back
// as UTF-8), else UTF-8 without a byte-order mark. A path line whose path holds a comma or
// begins with a blank is written as one quoted field ("Sanasto=..."), so that it reads back
// whole. Throws Failure(BadFileName, path) for a path that is not storableInSettings.
QByteArray settingsBytes(const SettingsValues& values, QChar decimalPoint);

// Replaces the file at path atomically with settingsBytes. A symbolic link at path is followed
// only when it is the user's own (AtomicFile::Links::OwnLinksOnly): the settings' folder may be
// one that others can write to. Throws Failure.
void writeSettingsFile(const QString& path, const SettingsValues& values, QChar decimalPoint);

// Reads the file at path into values (see applySettings). Throws Failure.
void readSettingsFile(const QString& path, SettingsValues& values);
