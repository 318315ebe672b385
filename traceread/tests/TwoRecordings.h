#pragma once

#include "core/RawSeries.h"

// Two recordings of five points a minute apart, from 12:00 and 13:00 on
// 5 March 2024 (day 45356), signals 0 to 4 and 10 to 14.
inline RawSeries twoRecordings()
{
    RawSeries s;
    for (int file = 0; file < 2; ++file)
        for (int i = 0; i < 5; ++i) {
            s.times.push_back(45356.5 + file / 24.0 + i / 1440.0);
            s.signalValues.push_back(file * 10 + i);
        }
    return s;
}
