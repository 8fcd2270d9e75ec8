#include "CommandLine.h"
#include "Program.h"

int main(int argc, char** argv)
{
    // --help and --version are answered before any application object, so without a display.
    if (const std::optional<int> answered = CommandLine::answer(argc, argv))
        return *answered;
    return runProgram(argv[0]);
}
