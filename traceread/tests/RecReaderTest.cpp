/*
 * Checks parseRecText against three yardsticks. A table of small texts states the expected points,
 * status and error line; random texts are compared with readRecTextPlainly; and blocks of lines
 * with a repeated layout are compared with that and with parseRecTextPerNumber. Each reading fills
 * its own LoadBuffer, whose points are taken out as a RawSeries and turned into pairs or into a
 * flat list of values. The generated texts come from seeded engines that are passed on by
 * reference, and their values are compared bit by bit.
 */
#include "core/LoadBuffer.h"
#include "core/RecNumberParser.h"
#include "core/RecReader.h"

#include "RecReaderFuzzCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Status = RecReadResult::Status;
using Points = std::vector<std::pair<double, double>>;

// One text with what reading it must give. An error does not void the points before it, so a
// ReadError case lists those too.
struct SyntaxCase {
    const char *name;
    std::string text;
    Points points;
    Status status = Status::Ok;
    // Lines count from 1, blank ones included; 0 goes with a reading that met no error.
    qint64 errorLine = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SyntaxCase. Failures then show the case name.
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
        {"LargestChartValuesAreRead", "-1e249 1e249\n", {{-1e249, 1e249}}},
        {"SignalBeyondWhatAChartDrawsIsReadError", "1 2\n3 1.0000000000000001e249\n", {{1, 2}}, Status::ReadError, 2},
        {"TimeBeyondWhatAChartDrawsIsReadError", "1 2\n-1.5e300 4\n", {{1, 2}}, Status::ReadError, 2},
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

// Carries only the parameter. Its cases run under the suite name Fixtures/RecSyntax, so they stay
// apart from the plain TESTs below that are also called RecSyntax.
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
        // A mismatch here does not end the test, so the sign check that follows has to stop at the
        // shorter of the two lists.
        EXPECT_EQ(read, c.points);
        // -0 and +0 compare equal; the sign must still come through.
        for (std::size_t i = 0; i < std::min(read.size(), c.points.size()); ++i) {
            EXPECT_EQ(std::signbit(read[i].first), std::signbit(c.points[i].first)) << "point " << i;
            EXPECT_EQ(std::signbit(read[i].second), std::signbit(c.points[i].second)) << "point " << i;
        }
    }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, RecSyntax, ::testing::ValuesIn(syntaxCases()),
                         [](const ::testing::TestParamInfo<SyntaxCase> &info) { return std::string(info.param.name); });

} // namespace

namespace {

// Bit patterns, so that -0 and +0 differ.
std::vector<std::uint64_t> bitsOf(const std::vector<double> &values)
{
    std::vector<std::uint64_t> bits;
    for (const double value : values)
        bits.push_back(std::bit_cast<std::uint64_t>(value));
    return bits;
}

// The random choices of the generated texts.
class Dice
{
public:
    explicit Dice(std::mt19937_64 &random) : m_random(random) {}
    // Gives 0 to n - 1; n must not be 0.
    unsigned below(unsigned n) { return static_cast<unsigned>(m_random() % n); }
    std::string digits(unsigned count)
    {
        std::string run;
        for (unsigned i = 0; i < count; ++i)
            run += char('0' + below(10));
        return run;
    }

private:
    // A reference, so that draws advance the caller's engine. With a copy, randomText would return
    // the same text on each call of a test's loop.
    std::mt19937_64 &m_random;
};

// Texts near the ordinary layout with every kind of slip: odd number shapes,
// long runs, stray characters, control characters, Ctrl-Z, bare CRs.
std::string randomText(std::mt19937_64 &random)
{
    Dice dice(random);
    const auto below = [&](unsigned n) { return dice.below(n); };
    const auto digits = [&](unsigned count) { return dice.digits(count); };
    const auto number = [&] {
        std::string n;
        if (below(4) == 0)
            n += below(2) ? '-' : '+';
        // May add no digits at all. If no fraction follows either, the result is a lone sign, a
        // lone point or nothing, which the readers must treat alike.
        n += digits(below(4) == 0 ? below(24) : below(7));
        if (below(3) != 0)
            n += '.' + digits(below(4) == 0 ? below(24) : below(12));
        if (below(4) == 0) {
            n += below(2) ? 'e' : 'E';
            if (below(2))
                n += below(2) ? '-' : '+';
            // None to five digits, so both an exponent without digits and one far beyond the range
            // of a double can come up.
            n += digits(below(6));
        }
        // The index stays within 0 to 3, so the literal's terminating NUL is never picked.
        if (below(40) == 0)
            n += ",;x\x7f"[below(4)];
        return n;
    };
    // The order matters: below(3) picks among the first three, which are plain blanks, while
    // below(8) can also pick line ends and control characters. The NUL is built by count because a
    // literal "\0" would convert to an empty string.
    static const std::string separators[] = {" ", "\t", "   ", "\r\n", "\n", "\r", "\x01", std::string(1, '\0')};
    std::string text;
    const unsigned lines = below(12);
    for (unsigned l = 0; l < lines; ++l) {
        text += number();
        text += below(10) == 0 ? std::string("\n") : separators[below(3)];
        text += number();
        if (below(8) == 0)
            text += separators[below(3)] + number();
        if (below(30) == 0)
            text += '\x1a';
        text += below(10) == 0 ? separators[below(8)] : std::string(below(2) ? "\r\n" : "\n");
    }
    // Up to 69 blanks, so the last number sometimes has room behind it for the in-place reader and
    // sometimes not.
    if (below(6) == 0)
        text += std::string(below(70), ' ');
    return text;
}

TEST(RecSyntax, AgreesWithAPlainReadingOfTheSyntaxOnRandomTexts)
{
    std::mt19937_64 random(4711);
    for (int n = 0; n < 4000; ++n) {
        const std::string text = randomText(random);
        const traceread::PlainRecReading expected = traceread::readRecTextPlainly(text);
        LoadBuffer buffer(1);
        const RecReadResult result = parseRecText(text, buffer);
        const RawSeries series = buffer.take();
        std::vector<double> values;
        // Times and signals alternate, in the order the plain reading keeps its values.
        for (std::size_t i = 0; i < series.size(); ++i) {
            values.push_back(series.times[i]);
            values.push_back(series.signalValues[i]);
        }
        ASSERT_EQ(result.status, expected.result.status) << "text " << n << ": " << ::testing::PrintToString(text);
        ASSERT_EQ(result.errorLine, expected.result.errorLine) << "text " << n << ": " << ::testing::PrintToString(text);
        ASSERT_EQ(bitsOf(values), bitsOf(expected.values)) << "text " << n << ": " << ::testing::PrintToString(text);
    }
}

// One layout of a number: sign, digits before and after the point, exponent.
struct NumberLayout {
    char sign = 0;   // 0, '-' or '+'
    unsigned integerDigits = 1;
    bool point = false;
    unsigned fractionDigits = 0;
    char exponentLetter = 0;   // 0, 'e' or 'E'
    char exponentSign = 0;
    unsigned exponentDigits = 0;
};

// Lines in blocks that repeat one layout with new digits, as instruments
// write them, with the slips that make a line leave its layout: another
// sign, a digit more, an exponent too large for the shaped reading, blank
// lines, a third number, a time alone, long lines, control characters.
std::string mixedLayouts(std::mt19937_64 &random)
{
    Dice dice(random);
    const auto below = [&](unsigned n) { return dice.below(n); };
    const auto digits = [&](unsigned count) { return dice.digits(count); };
    const auto layout = [&] {
        NumberLayout l;
        // Two of the four characters are NUL, so half the layouts carry no sign.
        l.sign = "\0\0-+"[below(4)];
        l.integerDigits = below(5) == 0 ? below(12) : 1 + below(5);
        // Without integer digits the point is forced, and the next line then asks for at least one
        // fraction digit (1 to 12). A layout therefore never lacks digits altogether, and a slip
        // only adds to them.
        l.point = l.integerDigits == 0 || below(4) != 0;
        l.fractionDigits = l.point ? below(l.integerDigits == 0 ? 12 : 14) + (l.integerDigits == 0 ? 1 : 0) : 0;
        if (below(3) == 0) {
            l.exponentLetter = below(2) ? 'e' : 'E';
            l.exponentSign = "\0-+"[below(3)];
            l.exponentDigits = 1 + below(4);
        }
        return l;
    };
    // Draws new digits on each call, so lines of one layout differ in value but keep their
    // character positions, apart from the slips.
    const auto write = [&](const NumberLayout &l) {
        std::string n;
        if (l.sign)
            n += l.sign;
        n += digits(l.integerDigits);
        if (l.point)
            n += '.' + digits(l.fractionDigits);
        if (l.exponentLetter) {
            n += l.exponentLetter;
            if (l.exponentSign)
                n += l.exponentSign;
            // Mostly small exponents, now and then one beyond what the shaped reading takes.
            std::string e = digits(l.exponentDigits);
            // Seven times in eight, all digits but the last become 0: "0739" turns into something
            // like "0004". The size - 1 relies on a layout with an exponent letter having at least
            // one exponent digit.
            if (below(8) != 0)
                e = std::string(e.size() - 1, '0') + char('0' + below(10));
            n += e;
        }
        return n;
    };
    static const char *const separators[] = {"\t", " ", "   ", "\t\t", "\x01"};
    static const char *const lineEnds[] = {"\n", "\r\n", " \r\n", "\t\n"};
    std::string text;
    const unsigned blocks = 1 + below(12);
    for (unsigned b = 0; b < blocks; ++b) {
        NumberLayout time = layout();
        NumberLayout signal = layout();
        const std::string lead = below(5) == 0 ? " " : "";
        const std::string separator = separators[below(5)];
        const std::string third = below(6) == 0 ? " " + digits(1 + below(3)) : "";
        const std::string lineEnd = lineEnds[below(4)];
        const unsigned lines = 1 + below(40);
        for (unsigned i = 0; i < lines; ++i) {
            // Slips change these copies only, so the next line is back in the block's layout.
            NumberLayout t = time;
            NumberLayout s = signal;
            // Values 5 to 29 change nothing, so on average 25 of 30 lines keep the layout.
            switch (below(30)) {
            case 0: s.sign = s.sign == '-' ? 0 : '-'; break;
            case 1: ++t.integerDigits; break;
            // Without a point, write() puts out no fraction, so a digit more would have no effect.
            case 2: s.fractionDigits += s.point ? 1 : 0; break;
            case 3: text += lineEnd; break;
            // The lone time takes the next line's first number as its signal and the rest of that
            // line is skipped. The line after that starts a new point again, so one slip does not
            // shift the whole block.
            case 4: text += write(t) + lineEnd; break;   // a time alone: the signal comes next line
            default: break;
            }
            text += lead + write(t) + separator + write(s) + third + lineEnd;
        }
    }
    // The line after the malformed 2,5 is well formed, so a reader that went on past the error
    // would show up with a point too many.
    if (below(20) == 0)
        text += "1 2,5\n" + digits(3) + " 4\n";   // a malformed number ends the reading
    return text;
}

// Flattens to time, signal, time, signal, the order in which PlainRecReading holds its values, so
// that bitsOf can compare the two.
std::vector<double> valuesOf(const RawSeries &series)
{
    std::vector<double> values;
    for (std::size_t i = 0; i < series.size(); ++i) {
        values.push_back(series.times[i]);
        values.push_back(series.signalValues[i]);
    }
    return values;
}

TEST(RecSyntax, ShapedLinesAgreeWithTheReadingOfEachNumberOnMixedLayouts)
{
    std::mt19937_64 random(20261216);
    for (int n = 0; n < 300; ++n) {
        const std::string text = mixedLayouts(random);
        // Read once from the text without the extra blanks and used for both variants, since
        // trailing blanks must not change the outcome.
        const traceread::PlainRecReading expected = traceread::readRecTextPlainly(text);
        // With room after the last line the shaped reading reaches it too.
        for (const std::string &variant : {text, text + std::string(72, ' ')}) {
            LoadBuffer shapedBuffer(1);
            LoadBuffer eachBuffer(1);
            const RecReadResult shaped = parseRecText(variant, shapedBuffer);
            const RecReadResult each = parseRecTextPerNumber(variant, eachBuffer);
            // Kept in a variable because it is compared twice, with the reading number by number
            // and with the plain one.
            const std::vector<double> shapedValues = valuesOf(shapedBuffer.take());
            ASSERT_EQ(shaped.status, each.status) << "text " << n << ": " << ::testing::PrintToString(variant);
            ASSERT_EQ(shaped.errorLine, each.errorLine) << "text " << n;
            ASSERT_EQ(shaped.points, each.points) << "text " << n;
            ASSERT_EQ(bitsOf(shapedValues), bitsOf(valuesOf(eachBuffer.take()))) << "text " << n;
            // The two readers above could agree on the same mistake; the plain reading is there to
            // catch that.
            ASSERT_EQ(shaped.status, expected.result.status) << "text " << n;
            ASSERT_EQ(bitsOf(shapedValues), bitsOf(expected.values)) << "text " << n;
        }
    }
}

} // namespace
