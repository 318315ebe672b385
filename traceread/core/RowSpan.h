#pragma once

#include <algorithm>
#include <limits>

// The pixel rows some points take in a column; empty until a row is taken.
struct RowSpan
{
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    bool empty() const { return low > high; }
    // Rows a..b, a <= b.
    bool covers(double a, double b) const { return low <= a && b <= high; }
    void include(double a, double b)
    {
        low = std::min(low, a);
        high = std::max(high, b);
    }
};
