#pragma once

#include <functional>

class StartUp;

// The whole run of the program: the application object, the real platform seams, the run's
// data, start-up and the event loop. afterStart, when given, is called once the first game is
// shown and before the event loop runs (the start-up benchmark ends the run from there).
// Returns the run's exit status.
int runProgram(char* programName, const std::function<void(StartUp&)>& afterStart = {});
