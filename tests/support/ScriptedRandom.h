#pragma once

// A scripted random source, for the window tests and for the game core's, which have no
// widgets.

#include "RandomSource.h"

#include <deque>

// Returns the scripted values in turn, then repeats the last one (0 when none is scripted).
class ScriptedRandom : public RandomSource {
public:
    double draw() override
    {
        if (!values.empty()) {
            last = values.front();
            values.pop_front();
        }
        return last;
    }
    std::deque<double> values;
    double last = 0.0;
};
