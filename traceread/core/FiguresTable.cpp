/*
 * Turns figures already computed elsewhere into sections of finished text, and sections into
 * tab-separated lines. Both section builders start from titled() and pass their figures through
 * addRangeRows(), so the markers and the visible range show the same rows in the same order.
 * Numbers are written in the locale handed in, times by each column's own writer. Once built, a
 * section holds only strings, which figuresText() joins without formatting anything again.
 */
#include "core/FiguresTable.h"

#include "core/CursorReadout.h"
#include "core/ElapsedTimeLabels.h"

#include <algorithm>

namespace {

constexpr int kFigureDigits = 10;   // computed figures: more than a chart shows, fewer than noise
// An en dash marks a figure that does not exist, so it cannot be taken for a zero.
const QString kNone = QStringLiteral("\u2013");

// A value read from the data, exactly.
QString readValue(double value, const QLocale &locale)
{
    // Shortest form that reads back as the same double: 0.1 stays 0.1, without trailing digits.
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

QString figure(double value, const QLocale &locale)
{
    // Ten significant digits hide the rounding of arithmetic: 0.3 - 0.1 is 0.19999999999999998 as
    // a double and shows as 0.2.
    return locale.toString(value, 'g', kFigureDigits);
}

FiguresSection titled(const QString &title, const std::vector<FiguresColumn> &columns)
{
    FiguresSection section;
    section.title = title;
    // Headings are all or nothing: one named column gives every column a heading, if an empty one,
    // so that headings and values stay aligned.
    bool named = false;
    for (const FiguresColumn &column : columns)
        named = named || !column.name.isEmpty();
    if (named) {
        for (const FiguresColumn &column : columns)
            section.columns << column.name;
    }
    return section;
}

// The rows of range figures, one value per column; a column without points
// counts 0 and has none of the rest.
void addRangeRows(FiguresSection &section, const std::vector<FiguresColumn> &columns,
                  const std::vector<std::optional<RangeFigures>> &figures, const QLocale &locale)
{
    using Value = std::function<QString(const FiguresColumn &, const RangeFigures &)>;
    // Figures may be fewer than columns: with three columns and two figures the third cell gets
    // the substitute text, and its time writer is not called.
    const auto row = [&](const QString &label, const Value &value, const QString &without = kNone) {
        FiguresRow r{label, {}};
        for (std::size_t c = 0; c < columns.size(); ++c)
            r.values << (c < figures.size() && figures[c] ? value(columns[c], *figures[c]) : without);
        section.rows.append(r);
    };
    // The only row with a substitute of its own: no points is a known count, not a missing figure.
    row(
        QStringLiteral("Points"),
        [&](const FiguresColumn &, const RangeFigures &f) { return locale.toString(qulonglong(f.count)); },
        locale.toString(0));
    row(QStringLiteral("Minimum"), [&](const FiguresColumn &, const RangeFigures &f) {
        return readValue(f.minimum.signal, locale);
    });
    row(QStringLiteral("Minimum at"), [](const FiguresColumn &c, const RangeFigures &f) { return c.time(f.minimum.time); });
    row(QStringLiteral("Maximum"), [&](const FiguresColumn &, const RangeFigures &f) {
        return readValue(f.maximum.signal, locale);
    });
    row(QStringLiteral("Maximum at"), [](const FiguresColumn &c, const RangeFigures &f) { return c.time(f.maximum.time); });
    row(QStringLiteral("Mean"), [&](const FiguresColumn &, const RangeFigures &f) { return figure(f.mean, locale); });
    row(QStringLiteral("Standard deviation"), [&](const FiguresColumn &, const RangeFigures &f) {
        // May be missing even where the range has points, hence a check of its own.
        return f.standardDeviation ? figure(*f.standardDeviation, locale) : kNone;
    });
    row(QStringLiteral("Area (signal \u00d7 s)"), [&](const FiguresColumn &, const RangeFigures &f) {
        return figure(f.area, locale);
    });
}

} // namespace

QString figuresText(const FiguresTable &table)
{
    QStringList lines;
    for (const FiguresSection &section : table) {
        // Written before each section but the first, so no blank line opens or ends the text.
        if (!lines.isEmpty())
            lines << QString();
        lines << section.title;
        if (!section.columns.isEmpty())
            lines << QLatin1Char('\t') + section.columns.join(QLatin1Char('\t'));
        for (const FiguresRow &row : section.rows)
            lines << row.label + QLatin1Char('\t') + row.values.join(QLatin1Char('\t'));
    }
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

TimeWriter dateTimeWriter(const QLocale &locale)
{
    // The locale is captured by value, as the writer may be kept longer than the caller's
    // reference lasts.
    return [locale](double dayNumber) { return cursorTimeText(dayNumber, locale); };
}

TimeWriter elapsedWriter(double origin)
{
    // Origin and time are both day numbers: origin 45356.5 and time 45357 pass 0.5 on.
    return [origin](double dayNumber) { return ElapsedTimeLabels::durationText(dayNumber - origin); };
}

FiguresSection markerFigures(const FiguresColumn &column, const std::optional<SeriesPoint> &a,
                             const std::optional<SeriesPoint> &b, const std::optional<RangeFigures> &range,
                             const std::optional<PeakFigures> &peak, const QLocale &locale)
{
    FiguresSection section = titled(QStringLiteral("Markers"), {column});
    const auto add = [&section](const QString &label, const QString &value) { section.rows.append({label, {value}}); };
    const auto point = [&](const QString &name, const std::optional<SeriesPoint> &p) {
        add(name, p ? column.time(p->time) : kNone);
        add(name + QStringLiteral(" signal"), p ? readValue(p->signal, locale) : kNone);
    };
    point(QStringLiteral("A"), a);
    point(QStringLiteral("B"), b);
    // With a marker missing the section ends after its four marker rows, whatever range or peak
    // was passed.
    if (!a || !b)
        return section;
    // Signed, B minus A: negative when B lies before A.
    add(QStringLiteral("\u0394t"), ElapsedTimeLabels::durationText(b->time - a->time));
    add(QStringLiteral("\u0394signal"), figure(b->signal - a->signal, locale));
    addRangeRows(section, {column}, {range}, locale);
    add(QStringLiteral("Peak area (signal \u00d7 s)"), peak ? figure(peak->area, locale) : kNone);
    add(QStringLiteral("Peak height"), peak ? figure(peak->height, locale) : kNone);
    add(QStringLiteral("Peak at"), peak ? column.time(peak->peak.time) : kNone);
    return section;
}

FiguresSection visibleRangeFigures(const QString &fromText, const QString &toText,
                                   const std::vector<FiguresColumn> &columns,
                                   const std::vector<std::optional<RangeFigures>> &figures, const QLocale &locale)
{
    FiguresSection section = titled(QStringLiteral("Visible range"), columns);
    // At least one value, so that From and To still show their texts when there are no columns.
    const qsizetype width = qsizetype(std::max<std::size_t>(1, columns.size()));
    section.rows.append({QStringLiteral("From"), QStringList(width, fromText)});
    section.rows.append({QStringLiteral("To"), QStringList(width, toText)});
    addRangeRows(section, columns, figures, locale);
    return section;
}
