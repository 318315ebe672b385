#pragma once

#include "core/RangeFigures.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The figures beside the chart, as the panel, the paper and the clipboard
// show them: sections of rows, each a label and one value per column.
struct FiguresRow
{
    QString label;
    QStringList values;
    friend bool operator==(const FiguresRow &, const FiguresRow &) = default;
};

struct FiguresSection
{
    QString title;
    QStringList columns;   // the columns' headings; empty for a single unnamed column
    QList<FiguresRow> rows;
    friend bool operator==(const FiguresSection &, const FiguresSection &) = default;
};

using FiguresTable = QList<FiguresSection>;

// Tab-separated lines, as spreadsheets paste them: each section's title, its
// headings (after an empty cell), its rows; a blank line between sections.
QString figuresText(const FiguresTable &table);

// Writes a time of the series for the operator: the date-time as the data
// cursor shows it, or the time elapsed since an origin.
using TimeWriter = std::function<QString(double dayNumber)>;
TimeWriter dateTimeWriter(const QLocale &locale = QLocale());
TimeWriter elapsedWriter(double origin);

// What a column of figures is about: its curve's name (for its heading) and
// how its times are written.
struct FiguresColumn
{
    QString name;
    TimeWriter time;
};

// "Markers": the times and signals of A and B (either may be missing), Δt and
// Δsignal, the figures of the points from A's time to B's, and the peak
// above the baseline from A to B. The column's name heads it where given.
FiguresSection markerFigures(const FiguresColumn &column, const std::optional<SeriesPoint> &a,
                             const std::optional<SeriesPoint> &b, const std::optional<RangeFigures> &range,
                             const std::optional<PeakFigures> &peak, const QLocale &locale = QLocale());

// "Visible range": from and to (as the time axis shows them, by toText), and
// the figures of each column's points in that range.
FiguresSection visibleRangeFigures(const QString &fromText, const QString &toText,
                                   const std::vector<FiguresColumn> &columns,
                                   const std::vector<std::optional<RangeFigures>> &figures,
                                   const QLocale &locale = QLocale());
