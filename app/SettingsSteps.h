#pragma once

#include "Settings.h"

#include <QRectF>
#include <QString>

class GameWindow;
class Screen;
struct RunData;

// The whole primary screen in twips (pixels * 1440 / logical DPI), its origin included.
QRectF screenTwips(const Screen& screen);

// The outer left and top edges, in twips, that centre a window of outerSize on the screen.
QPointF centredOnScreen(const Screen& screen, const QSizeF& outerSize);

// The settings file's path at start-up as the user sees it: ProgramDir + "jorva95.ini".
QString startUpSettingsPath();

// ProgramDir as the settings store it and the program opens files under it: ProgramDir when
// its text names the current directory, else "./". The text of a folder name with bytes that
// are not UTF-8 has U+FFFD in their place and names no folder; the current directory itself,
// which the program never changes, is still the start folder.
QString storedProgramDir();

// First run: writes the five lines with the game window centred, the default vocabulary and
// ProgramDir, then sets VocabularyPath and ExeDir to them. The window is not moved (start-up
// has already centred it). Throws Failure.
void CreateSettings(RunData& run, const GameWindow& window, const Screen& screen);

// Applies "jorva95.ini" of the current directory: the window's position, VocabularyPath and
// ExeDir; a key that is missing leaves its target alone. A position that would put the title
// bar outside every screen centres the window instead. Throws Failure.
void ReadSettings(RunData& run, GameWindow& window, const Screen& screen);

// What the exit writes if it runs now, changing nothing: the window's normal position, the
// vocabulary as the default-vocabulary tick decides, ExeDir.
SettingsValues exitSettingsValues(const RunData& run, const GameWindow& window);

// The exit's write: to ExeDir + "jorva95.ini" as the two texts stand, with the window's
// normal position; without the default-vocabulary tick VocabularyPath becomes the current
// directory's "jorva95.dic" first. Numbers use the system locale's decimal separator.
// Throws Failure.
void WriteSettings(RunData& run, const GameWindow& window);

// Where WriteSettings writes: ExeDir + "jorva95.ini", joined as they stand.
QString exitSettingsPath(const RunData& run);
