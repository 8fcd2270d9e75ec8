#pragma once

#include "Failure.h"

#include <functional>

// The code of the Failure that action throws, or 0 when it throws none.
inline int codeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Failure& failure) {
        return failure.code();
    }
    return 0;
}
