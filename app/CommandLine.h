#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The command line. The game itself takes no arguments; the two questions a terminal asks of
// every program, --help and --version, are answered on standard output before any
// application object exists, so they need no display and touch no file. Every other argument
// is ignored.
//
// The rule, which the jorvaste95 launcher repeats so that it answers them without creating the
// game folder: an argument before a lone "--" that, without its one or two leading dashes and
// anything from an "=" on, is h, help, v or version.
namespace CommandLine {

enum class Request { Play, Help, Version };

// arguments as main() has them, the program's name first.
Request parse(const QStringList& arguments);

QString helpText();
QString versionText();

// The exit status once a question is answered, or nothing when the game is to run.
std::optional<int> answer(int argc, char** argv);

} // namespace CommandLine
