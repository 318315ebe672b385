#pragma once

#include "core/LoadBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <random>
#include <vector>

// A recording as the instrument makes it: one point per second on a drifting
// baseline with a mercury peak every few minutes and a little noise, in files
// of LoadBuffer::kPointsPerFile points that follow each other in time (or,
// shuffled, are loaded in another order). sink(time, signal) takes each point.
template <typename Sink>
void generateMercuryRecording(std::size_t points, bool shuffleFiles, Sink &&sink)
{
    constexpr std::size_t kPointsPerFile = LoadBuffer::kPointsPerFile;
    constexpr double kSecond = 1.0 / 86400.0;
    const std::size_t files = (points + kPointsPerFile - 1) / kPointsPerFile;
    std::vector<std::size_t> order(files);
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(42);
    if (shuffleFiles)
        std::shuffle(order.begin(), order.end(), random);
    std::normal_distribution<double> noise(0.0, 0.002);
    for (std::size_t file : order) {
        for (std::size_t i = 0; i < kPointsPerFile; ++i) {
            const std::size_t n = file * kPointsPerFile + i;
            const double t = 45000.0 + double(n) * kSecond;
            const double sinceEruption = double(n % 400);
            const double peak = 0.8 * std::exp(-sinceEruption / 25.0) * (sinceEruption > 0 ? 1.0 : 0.0);
            sink(t, 0.05 + 0.02 * std::sin(double(n) / 20000.0) + peak + noise(random));
        }
    }
}
