#include "core/LoadBuffer.h"
#include "core/RecReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include <string>
#include <utility>
#include <vector>

namespace {

using Status = RecReadResult::Status;
using Points = std::vector<std::pair<double, double>>;

struct SyntaxCase {
    const char *name;
    std::string text;
    Points points;
    Status status = Status::Ok;
    qint64 errorLine = 0;
};

void PrintTo(const SyntaxCase &c, std::ostream *os) { *os << c.name; }

Points pointsOf(const RawSeries &series)
{
    Points points;
    for (std::size_t i = 0; i < series.size(); ++i)
        points.emplace_back(series.times[i], series.signalValues[i]);
    return points;
}

std::string numberedLines(int count, const char *lineEnd = "\n")
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += std::to_string(46000 + i) + ".5\t" + std::to_string(i) + lineEnd;
    return text;
}

Points numberedPoints(int count)
{
    Points points;
    for (int i = 1; i <= count; ++i)
        points.emplace_back(46000 + i + 0.5, i);
    return points;
}

// A 64-character run worth 12.
const std::string k64Digits = std::string(62, '0') + "12";

std::vector<SyntaxCase> syntaxCases()
{
    using namespace std::string_literals;
    return {
        {"OrdinaryLayout", numberedLines(5), numberedPoints(5)},
        {"CrLfLineEnds", numberedLines(5, "\r\n"), numberedPoints(5)},
        {"NoLineBreakAtEnd", "1 2\n3 4", {{1, 2}, {3, 4}}},
        {"BlankLinesAndTrailingBlanks", "\n\n1 2   \n\n\t\n3 4 \t\n\n\n", {{1, 2}, {3, 4}}},
        {"DelIsNoSeparator", "1 2\x7f\n", {}, Status::ReadError, 1},
        {"ControlCharactersBetweenNumbers", "1\x01\x02\x1f" "2\n\x0c" "3\x00" "4\n"s, {{1, 2}, {3, 4}}},
        {"ThirdNumberIgnored", "1 2 3\n4 5 6\n", {{1, 2}, {4, 5}}},
        {"RestOfLineSkippedEvenIfMalformed", "1 2 x;y,z\n3 4\n", {{1, 2}, {3, 4}}},
        {"TimeAloneThenSignalLine", "1\n2 3\n4 5\n", {{1, 2}, {4, 5}}},
        {"LastLineOnlyTime", "1 2\n3\n", {{1, 2}}},
        {"CtrlZEndsData", numberedLines(10) + "\x1a" + numberedLines(3) + "garbage", numberedPoints(10)},
        {"CtrlZInsideANumber", "1 2\n34\x1a" "5 6\n", {{1, 2}}},
        {"CtrlZInSkippedRest", "1 2 \x1a\n3 4\n", {{1, 2}}},
        {"LoneCrDoesNotEndLine", "1 2\r3 4\n5 6\n", {{1, 2}, {5, 6}}},
        {"LoneCrSeparatesNumbers", "1\r2\n", {{1, 2}}},
        {"Signs", "+1 -2\n-0 +0\n", {{1, -2}, {-0.0, 0}}},
        {"Exponents", "1e3 2E-2\n-1.5e+2 .5e1\n", {{1000, 0.02}, {-150, 5}}},
        {"PointWithoutDigitsOnOneSide", "5. .25\n", {{5, 0.25}}},
        {"WrittenWithFourDigitExponents", " 4.60051250000000E+0004 -1.25000000000000E-0001\r\n", {{46005.125, -0.125}}},
        {"SevenAndEightIntegerDigits", "1234567.5 12345678.25\n", {{1234567.5, 12345678.25}}},
        {"FifteenToSeventeenFractionDigits", "0.125000000000000 0.0625000000000000 0.03125000000000000\n2.5 0.03125000000000000\n", {{0.125, 0.0625}, {2.5, 0.03125}}},
        {"FiveDigitExponent", "1e00003 2E-00001\n", {{1000, 0.2}}},
        {"CommaInsideALongFraction", "1 2\n1.1234,678 2\n", {{1, 2}}, Status::ReadError, 2},
        {"ExponentFollowedByALetter", "1 2\n1e5x 2\n", {{1, 2}}, Status::ReadError, 2},
        {"LeadingZeros", "000012.5000 0.000125\n", {{12.5, 0.000125}}},
        {"DecimalCommaIsReadError", numberedLines(6) + "46007,5 7\n" + numberedLines(2), numberedPoints(6), Status::ReadError, 7},
        {"DecimalCommaInSignal", "1 2\n3 4,5\n5 6\n", {{1, 2}}, Status::ReadError, 2},
        {"SemicolonBetweenNumbers", "1 2\n3;4\n", {{1, 2}}, Status::ReadError, 2},
        {"LoneSign", "1 2\n+ 4\n", {{1, 2}}, Status::ReadError, 2},
        {"LonePoint", "1 2\n. 4\n", {{1, 2}}, Status::ReadError, 2},
        {"ExponentWithoutDigits", "1 2\n3e 4\n", {{1, 2}}, Status::ReadError, 2},
        {"ExponentSignWithoutDigits", "1 2\n3e+ 4\n", {{1, 2}}, Status::ReadError, 2},
        {"TwoPoints", "1 2\n1.2.3 4\n", {{1, 2}}, Status::ReadError, 2},
        {"DoubleSign", "1 2\n--3 4\n", {{1, 2}}, Status::ReadError, 2},
        {"HexIsNotANumber", "1 2\n0x10 4\n", {{1, 2}}, Status::ReadError, 2},
        {"InfinityIsNotANumber", "1 2\ninf 4\n", {{1, 2}}, Status::ReadError, 2},
        {"NanIsNotANumber", "1 2\n3 nan\n", {{1, 2}}, Status::ReadError, 2},
        {"BeyondDoubleRangeIsReadError", "1 2\n3 1e400\n", {{1, 2}}, Status::ReadError, 2},
        {"BeyondExtendedRangeIsReadError", "1 2\n1e5000 4\n", {{1, 2}}, Status::ReadError, 2},
        {"UnderflowGoesToZero", "1 1e-400\n", {{1, 0}}},
        {"ErrorLineCountsBlankLines", "\n\n1 2\n\n\n3 x\n", {{1, 2}}, Status::ReadError, 6},
        {"ErrorLineWithSignalOnNextLine", "1 2\n3\n\nx 5\n", {{1, 2}}, Status::ReadError, 4},
        {"Run64IsOneNumber", k64Digits + " 2\n", {{12, 2}}},
        {"Run65IsCutAfter64", k64Digits + "7\n", {{12, 7}}},
        {"Run65CutThirdNumberSkipped", k64Digits + "7 9\n1 2\n", {{12, 7}, {1, 2}}},
        {"Run130CutTwice", k64Digits + k64Digits + "12\n", {{12, 12}}},
        {"CutRunMalformedRemainder", k64Digits + "x 2\n", {}, Status::ReadError, 1},
        {"EmptyText", "", {}},
        {"OnlySeparators", " \t\r\n\n", {}},
    };
}

class RecSyntax : public ::testing::TestWithParam<SyntaxCase>
{
};

TEST_P(RecSyntax, ReadsThePointsTheFileHolds)
{
    const SyntaxCase &c = GetParam();
    // Trailing blanks change nothing, but give every number the room the
    // in-place reader needs: both ways of reading see the same fixture.
    for (const std::string &text : {c.text, c.text + std::string(72, ' ')}) {
        SCOPED_TRACE(text.size() == c.text.size() ? "as written" : "with trailing blanks");
        LoadBuffer buffer(1);
        const RecReadResult result = parseRecText(text, buffer);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.errorLine, c.errorLine);
        EXPECT_EQ(result.points, c.points.size());
        const Points read = pointsOf(buffer.take());
        EXPECT_EQ(read, c.points);
        // -0 and +0 compare equal; the sign must still come through.
        for (std::size_t i = 0; i < std::min(read.size(), c.points.size()); ++i) {
            EXPECT_EQ(std::signbit(read[i].first), std::signbit(c.points[i].first)) << "point " << i;
            EXPECT_EQ(std::signbit(read[i].second), std::signbit(c.points[i].second)) << "point " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RecSyntax, ::testing::ValuesIn(syntaxCases()),
                         [](const ::testing::TestParamInfo<SyntaxCase> &info) { return std::string(info.param.name); });

} // namespace
