#pragma once

#include <QLatin1String>

// The names the program shows in more than one place, each written once. They live here, in
// the lowest folder that every window, the editor core and the start-up reach; the rules in
// game/ show none of them. Constant-initialised, so static data elsewhere may use them.

// The program's title: the game window's caption and its tail, the splash window, the message
// boxes and the About window.
inline constexpr QLatin1String ProgramTitle("Jorvaste 95");

// The file dialogs' filter for word-list files, in the FileDialog Filter form.
inline constexpr QLatin1String WordListFilter("Sanasto *.sto|*.sto");
