#pragma once

#include <QIcon>

// The viewer's pictures (16 by 16 drawings in the program's resources),
// numbered as in its image list: tool pictures, the two sort markers of the
// file list's headers and the list entry icon; then the measuring tools.
enum class TracereadImage {
    Open = 0,
    View = 1,
    Clear = 2,
    Refresh = 3,
    Print = 4,
    Undo = 5,
    ScrollLeft = 6,
    ScrollDown = 7,
    ScrollUp = 8,
    ScrollRight = 9,
    ZoomIn = 10,
    ZoomOut = 11,
    Configure = 12,
    SortAscending = 13,
    SortDescending = 14,
    Exit = 15,
    RawDataFile = 16,
    Markers = 17,
    RangeStatistics = 18,
    Overlay = 19,
};

inline constexpr int kTracereadImageCount = 20;

QIcon tracereadIcon(TracereadImage image);

// The program's own icon (window and task bar).
QIcon tracereadApplicationIcon();
