#pragma once

#include <array>

// The chart's foreground colour set: the fifteen colour settings that are
// white on the black screen and turn black for paper. Listed in the order the
// Print command switches them.
enum class ForegroundSetting {
    BackWallBrush,          // fill of the plot area's frame (drawn unfilled: shows nowhere)
    BackWallPen,            // the frame round the plot area
    Title,                  // chart title
    BottomAxisLine,         // time axis line (hidden: shows nowhere)
    BottomAxisLabels,
    BottomAxisMinorTicks,
    BottomAxisTicks,
    BottomAxisTicksInner,
    BottomAxisTitle,        // "Time"
    LeftAxisLine,           // signal axis line (hidden: shows nowhere)
    LeftAxisLabels,
    LeftAxisMinorTicks,
    LeftAxisTicks,
    LeftAxisTicksInner,
    LeftAxisTitle,          // "Signal"
};

inline constexpr std::array<ForegroundSetting, 15> kForegroundSettings{
    ForegroundSetting::BackWallBrush,        ForegroundSetting::BackWallPen,
    ForegroundSetting::Title,                ForegroundSetting::BottomAxisLine,
    ForegroundSetting::BottomAxisLabels,     ForegroundSetting::BottomAxisMinorTicks,
    ForegroundSetting::BottomAxisTicks,      ForegroundSetting::BottomAxisTicksInner,
    ForegroundSetting::BottomAxisTitle,      ForegroundSetting::LeftAxisLine,
    ForegroundSetting::LeftAxisLabels,       ForegroundSetting::LeftAxisMinorTicks,
    ForegroundSetting::LeftAxisTicks,        ForegroundSetting::LeftAxisTicksInner,
    ForegroundSetting::LeftAxisTitle,
};
