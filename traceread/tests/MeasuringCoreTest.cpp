/*
 * Tests three independent parts of the core that need no window: the texts and label steps for
 * elapsed time, the reading of the export command line, and the overlay that puts recordings on a
 * common start. The first two are checked through tables of inputs and expected results. The
 * overlay is built from one series, which is then lengthened and handed over again, as happens
 * when a recording grows.
 */
#include "core/ElapsedTimeLabels.h"
#include "core/ExportCommandLine.h"
#include "core/RecordingOverlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Times are counted in days, so a second is 1/86400 of one.
constexpr double kSecond = 1.0 / 86400.0;

TEST(ElapsedTime, DurationsAndAxisLabels)
{
    struct Case { double seconds; const char *duration; };
    // Hours run on past 24 instead of turning into days: 30 h and 61.5 s give 30:01:01.500.
    // Milliseconds have three places, and a negative duration carries one sign in front of the
    // whole text.
    const Case durations[] = {
        {0, "0:00:00.000"}, {52.734375, "0:00:52.734"}, {3600, "1:00:00.000"}, {30 * 3600 + 61.5, "30:01:01.500"},
        {-2.25, "-0:00:02.250"},
    };
    for (const Case &c : durations)
        EXPECT_EQ(ElapsedTimeLabels::durationText(c.seconds * kSecond), c.duration) << c.seconds;
    // A duration that is not finite has no text; the result is empty.
    EXPECT_EQ(ElapsedTimeLabels::durationText(std::numeric_limits<double>::infinity()), "");

    // Labels fit: ten labels of 60 px on 600 px; decimals as the step needs.
    EXPECT_DOUBLE_EQ(ElapsedTimeLabels::labelStep(100 * kSecond, 600, 60), 10 * kSecond);
    // 7200 s over ten labels would be 720 s each; the next round step upwards is 900 s, a quarter
    // of an hour.
    EXPECT_DOUBLE_EQ(ElapsedTimeLabels::labelStep(2 * 3600 * kSecond, 600, 60), 900 * kSecond);
    EXPECT_DOUBLE_EQ(ElapsedTimeLabels::labelStep(0.5 * kSecond, 600, 60), 0.05 * kSecond);
    // Ten labels over 100 days need at least 10 days each; of 1, 2, 4, 8 and 16 the first that is
    // enough is 16.
    EXPECT_DOUBLE_EQ(ElapsedTimeLabels::labelStep(100.0, 600, 60), 16.0);   // days: 1, 2, then doubling
    EXPECT_EQ(ElapsedTimeLabels::label(90 * kSecond, 30 * kSecond), "0:01:30");
    // A step of 0.05 s needs two decimals, while the whole 30 s step above needs none.
    EXPECT_EQ(ElapsedTimeLabels::label(0.35 * kSecond, 0.05 * kSecond), "0:00:00.35");
}

TEST(ExportCommandLine, WhatParses)
{
    using ExportCommandLineParser::parse;
    // Returns the parsed line, or an empty one after noting the failure, so that the checks that
    // follow can still run. The error text is fetched only when the expectation fails; asking for
    // it on success would throw.
    const auto ok = [](const QStringList &arguments) {
        const auto parsed = parse(arguments);
        EXPECT_TRUE(std::holds_alternative<ExportCommandLine>(parsed))
            << std::get<ExportCommandLineError>(parsed).message.toStdString();
        return std::holds_alternative<ExportCommandLine>(parsed) ? std::get<ExportCommandLine>(parsed)
                                                                 : ExportCommandLine{};
    };
    // The ending chooses the format whatever its case. Size and range are not given, so the size
    // is the default and the range stays unset.
    ExportCommandLine line = ok({"--export", "out.PNG", "a.rec", "b.rec"});
    EXPECT_EQ(line.output, "out.PNG");
    EXPECT_EQ(std::get<ChartPictureFormat>(line.format), ChartPictureFormat::Png);
    EXPECT_EQ(line.size, QSize(1200, 700));
    EXPECT_FALSE(line.range);
    EXPECT_EQ(line.recordings, QStringList({"a.rec", "b.rec"}));

    // Options may stand between the recordings and take their value after "=" or as the next
    // argument. After "--" everything is a recording, even a name that begins with dashes.
    line = ok({"a.rec", "--size=640x480", "--range", "2024-03-05T12:00:30.5,45357", "--export=x.svg", "--", "--b.rec"});
    EXPECT_EQ(std::get<ChartPictureFormat>(line.format), ChartPictureFormat::Svg);
    EXPECT_EQ(line.size, QSize(640, 480));
    ASSERT_TRUE(line.range);
    // Noon is half a day, hence 45356.5 plus 30.5 s. The other end is given as a plain day number
    // and is taken as it is.
    EXPECT_NEAR(line.range->from, 45356.5 + 30.5 * kSecond, 1e-9);
    EXPECT_EQ(line.range->to, 45357.0);
    EXPECT_EQ(line.recordings, QStringList({"a.rec", "--b.rec"}));
    // These endings give a data format instead of a picture format; std::get throws if the variant
    // holds the other kind.
    EXPECT_EQ(std::get<ExportFormat>(ok({"--export", "p.rec", "a.rec"}).format), ExportFormat::Rec);
    EXPECT_EQ(std::get<ExportFormat>(ok({"--export", "p.csv", "a.rec"}).format), ExportFormat::Csv);

    struct Wrong { QStringList arguments; const char *message; };
    // Some rows are malformed and others well-formed but not acceptable: 30 February is no date,
    // and 9000 is too wide.
    const Wrong wrong[] = {
        {{"--export"}, "--export needs a value."},
        {{"--export", "a.png", "--colour", "red", "a.rec"}, "Unknown option --colour."},
        {{"--export", "a.png", "--export", "b.png", "a.rec"}, "Only one --export file may be given."},
        {{"--export", "a.png", "--range", "45356", "a.rec"}, "--range takes FROM,TO"},
        {{"--export", "a.png", "--range", "2024-02-30T12:00,45357", "a.rec"}, "--range takes FROM,TO"},
        {{"--export", "a.png", "--size", "640", "a.rec"}, "--size takes"},
        {{"--export", "a.png", "--size", "9000x500", "a.rec"}, "--size takes"},
        {{"--size", "640x480", "a.rec"}, "--export needs the file to write."},
    };
    for (const Wrong &w : wrong) {
        const auto parsed = parse(w.arguments);
        ASSERT_TRUE(std::holds_alternative<ExportCommandLineError>(parsed)) << w.message;
        // Only the beginning is compared, so a message may go on to explain more.
        EXPECT_TRUE(std::get<ExportCommandLineError>(parsed).message.startsWith(QLatin1String(w.message)))
            << std::get<ExportCommandLineError>(parsed).message.toStdString();
    }
    EXPECT_TRUE(ExportCommandLineParser::asksForExport({"a.rec", "--export=x.png"}));
    // Behind "--" the word is a recording's name, not an option.
    EXPECT_FALSE(ExportCommandLineParser::asksForExport({"--", "--export", "x.png"}));
    EXPECT_FALSE(ExportCommandLineParser::asksForExport({"a.rec"}));
}

TEST(RecordingOverlay, EachFileARecordingFromItsFirstFinitePoint)
{
    RawSeries s;
    const auto add = [&s](double t, double y) {
        s.times.push_back(t);
        s.signalValues.push_back(y);
    };
    // The number is the index of a file's first point, and its points run up to the next file's
    // index. The middle file goes from 3 to 3, so it has none and gives no recording.
    s.files = {{0, "/a/first.rec"}, {3, "/a/empty.rec"}, {3, "/a/last.rec"}};
    add(100.0, 1.0);
    add(100.0 + 5 * kSecond, 2.0);
    add(100.0 + 9 * kSecond, 3.0);
    add(std::nan(""), 9.0);   // the last file begins with a point that is no point
    add(50.0, 4.0);
    add(50.0 + 20 * kSecond, -1.0);
    RecordingOverlay overlay(s);
    ASSERT_EQ(overlay.recordings().size(), 2u);
    EXPECT_EQ(overlay.recordings()[0].name, "first.rec");
    EXPECT_EQ(overlay.recordings()[1].name, "last.rec");
    // The start is taken from index 4, the first finite time, yet the point before it stays in the
    // series, which makes 3.
    EXPECT_EQ(overlay.recordings()[1].start, 50.0);
    EXPECT_EQ(overlay.recordings()[1].series.size(), 3u);
    ASSERT_TRUE(overlay.extents());
    EXPECT_EQ(overlay.extents()->timeMinimum, 0.0);
    // Each recording is measured from its own start, so the spans are 9 s and 20 s, and the longer
    // one sets the end.
    EXPECT_NEAR(overlay.extents()->timeMaximum, 20 * kSecond, 1e-12);
    EXPECT_EQ(overlay.extents()->signalMinimum, -1.0);

    add(50.0 + 30 * kSecond, 7.0);
    // The whole series is passed again, not just the new point; the last recording must grow from
    // 3 to 4 without taking the earlier points twice.
    overlay.append(s);
    EXPECT_EQ(overlay.recordings()[1].series.size(), 4u);
    EXPECT_EQ(overlay.recordings()[1].summary.pointCount(), 4u);
    EXPECT_NEAR(overlay.extents()->timeMaximum, 30 * kSecond, 1e-12);

    // Points from no files: one recording of them all.
    RawSeries plain;
    plain.times = {1.0, 2.0};
    plain.signalValues = {0.0, 1.0};
    const RecordingOverlay one(plain);
    ASSERT_EQ(one.recordings().size(), 1u);
    EXPECT_EQ(one.recordings()[0].name, "Instrument 1");
}

} // namespace
