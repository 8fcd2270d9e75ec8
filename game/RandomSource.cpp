#include "RandomSource.h"

#include <chrono>
#include <random>

double ClockRandomSource::draw()
{
    // Re-seeded from the clock at every draw, so the word drawn depends only on the moment of
    // the draw: no generator state is kept from one game to the next.
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937_64 generator(static_cast<std::uint64_t>(now));
    return std::generate_canonical<double, 53>(generator);
}
