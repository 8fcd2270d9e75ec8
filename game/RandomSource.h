#pragma once

// A uniform draw in [0, 1). The program's source re-seeds itself from the clock at every
// draw; tests pass a scripted one so they pick the secret word.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double draw() = 0;
};

class ClockRandomSource : public RandomSource {
public:
    double draw() override;
};
