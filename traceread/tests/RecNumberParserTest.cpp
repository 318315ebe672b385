#include "core/LoadBuffer.h"
#include "core/RecNumberParser.h"
#include "core/RecReader.h"
#include "PlatformSkips.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

namespace {

// What the instrument software has always stored: the 80-bit read, then a double.
double referenceValue(const std::string &token)
{
#ifdef __MINGW32__
    return static_cast<double>(__mingw_strtold(token.c_str(), nullptr));
#else
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return static_cast<double>(strtold_l(token.c_str(), nullptr, classic));
#endif
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Numbers in every shape the syntax allows: up to 25 significant digits,
// leading zeros, a point anywhere, exponents near and far, day numbers and
// signals as instruments write them.
std::vector<std::string> generatedCorpus(std::size_t count)
{
    std::mt19937_64 random(20261215);
    const auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    std::vector<std::string> corpus;
    corpus.reserve(count);
    char text[96];
    while (corpus.size() < count) {
        switch (below(4)) {
        case 0: {   // a day number with a long fraction
            const double day = 45000 + std::uniform_real_distribution<double>(0, 2000)(random);
            std::snprintf(text, sizeof text, "%.*f", 6 + below(10), day);
            corpus.emplace_back(text);
            break;
        }
        case 1: {   // a signal in exponent form
            const double signal = std::uniform_real_distribution<double>(-1, 1)(random);
            std::snprintf(text, sizeof text, below(2) ? "%.*e" : "%.*E", below(20), signal * std::pow(10.0, int(below(60)) - 30));
            corpus.emplace_back(text);
            break;
        }
        default: {  // free form
            std::string number;
            const unsigned sign = below(3);
            if (sign == 1)
                number += '-';
            else if (sign == 2)
                number += '+';
            const unsigned leadingZeros = below(4) == 0 ? below(5) : 0;
            number.append(leadingZeros, '0');
            const unsigned integerDigits = below(14);
            for (unsigned i = 0; i < integerDigits; ++i)
                number += char('0' + below(10));
            const unsigned fractionDigits = below(16);
            if (fractionDigits > 0 || below(4) == 0)
                number += '.';
            for (unsigned i = 0; i < fractionDigits; ++i)
                number += char('0' + below(10));
            if (leadingZeros + integerDigits + fractionDigits == 0)
                number += '7';
            if (below(3) == 0) {
                number += below(2) ? 'e' : 'E';
                const unsigned exponentSign = below(3);
                if (exponentSign == 1)
                    number += '-';
                else if (exponentSign == 2)
                    number += '+';
                // Far exponents, but within what a chart can draw (1e249).
                number += std::to_string(below(4) == 0 ? below(230) : below(30));
            }
            corpus.push_back(number);
            break;
        }
        }
    }
    return corpus;
}

// Parses the corpus as a raw data file (pairs on lines) and checks every value.
void expectCorpusBitIdentical(const std::vector<std::string> &corpus)
{
    std::string text;
    for (std::size_t i = 0; i < corpus.size(); ++i)
        text += corpus[i] + (i % 2 == 0 ? "\t" : "\r\n");
    LoadBuffer buffer(1);
    const RecReadResult result = parseRecText(text, buffer);
    ASSERT_EQ(result.status, RecReadResult::Status::Ok) << "line " << result.errorLine;
    const RawSeries series = buffer.take();
    ASSERT_EQ(series.size(), corpus.size() / 2);
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < corpus.size() / 2 * 2; ++i) {
        const double read = i % 2 == 0 ? series.times[i / 2] : series.signalValues[i / 2];
        const double expected = referenceValue(corpus[i]);
        if (!sameBits(read, expected) && ++mismatches <= 10)
            ADD_FAILURE() << corpus[i] << ": read " << read << ", expected " << expected;
    }
    EXPECT_EQ(mismatches, 0u);
}

const std::vector<std::string> &corpus()
{
    static const std::vector<std::string> numbers = generatedCorpus(400000);
    return numbers;
}

TEST(RecNumbers, EveryValueOfAGeneratedCorpusIsBitIdenticalToTheExtendedRead)
{
    expectCorpusBitIdentical(corpus());
}

TEST(RecNumbers, CorpusHoldsNumbersWhereTheExtendedReadDiffersFromDirectRounding)
{
    // Without such numbers the check above would pass for a plain strtod.
    std::size_t differing = 0;
    for (const std::string &number : corpus())
        differing += sameBits(std::strtod(number.c_str(), nullptr), referenceValue(number)) ? 0 : 1;
    EXPECT_GT(differing, 10u);
}

TEST(RecNumbers, HardCasesMatchTheExtendedRead)
{
    const std::vector<std::string> cases = {
        // Fast-path limits: 19 and 20 significant digits, powers 27 and 28.
        "1234567890123456789", "12345678901234567891", "1.234567890123456789e27", "1.234567890123456789e-27",
        "9999999999999999999e27", "9999999999999999999e-27", "1e28", "1e-28", "123e26", "123e25",
        // Trailing zeros beyond 19 digits and leading zeros.
        "1000000000000000000000000", "0.00000000000000000000000000001", "1.50000000000000000000000",
        // Halfway cases for double, in which the two roundings part.
        "9007199254740993", "9007199254740993.0000000001", "1.00000000000000011102230246251565404",
        "0.1", "0.2", "0.3", "2.2250738585072011e-308", "4.9e-324", "9.99999999999999999999e248",
        "46005.5034722222222", "-0.000000123456789012345678",
    };
    for (const std::string &number : cases) {
        double value = 0;
        ASSERT_TRUE(parseRecNumber(number, value)) << number;
        EXPECT_TRUE(sameBits(value, referenceValue(number))) << number << ": " << value;
    }
}

// Sets a German locale for the process (decimal comma) for one test: the
// installed one if there is one, else one built into a temporary folder.
class GermanLocale
{
public:
    GermanLocale()
    {
        m_saved = std::setlocale(LC_ALL, nullptr);
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE@euro"}) {
            if (std::setlocale(LC_ALL, name)) {
                m_active = true;
                break;
            }
        }
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        if (!m_active && !localedef.isEmpty() && m_folder.isValid()) {
            const QString target = m_folder.filePath(QStringLiteral("de_DE"));
            QProcess::execute(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                          QStringLiteral("ISO-8859-1"), target});
            ::setenv("LOCPATH", QFile::encodeName(m_folder.path()).constData(), 1);
            m_active = std::setlocale(LC_ALL, "de_DE") != nullptr;
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~GermanLocale()
    {
        std::setlocale(LC_ALL, m_saved.c_str());
        ::unsetenv("LOCPATH");
        QLocale::setDefault(QLocale::c());
    }
    bool active() const { return m_active; }

private:
    std::string m_saved;
    QTemporaryDir m_folder;
    bool m_active = false;
};

TEST(RecNumbers, GermanLocaleDoesNotChangeAnyValue)
{
    SKIP_ON_WINDOWS("the reference reading (MinGW's strtold) follows the C library's locale, which the test sets to "
                    "German");
    std::vector<std::string> numbers(corpus().begin(), corpus().begin() + 20000);
    // Long and far numbers take the slow path, where a locale could leak in.
    numbers.insert(numbers.end(), {"12345678901234567891.5", "1.5e200", "2.5e-300", "46005.503472222222222222"});

    const GermanLocale german;
    if (!german.active())
        GTEST_SKIP() << "no German locale can be set on this machine";
    ASSERT_EQ(std::strtod("1.5", nullptr), 1.0) << "the process locale should now expect a decimal comma";
    expectCorpusBitIdentical(numbers);

    LoadBuffer buffer(1);
    EXPECT_EQ(parseRecText("46005,5 1\n", buffer).status, RecReadResult::Status::ReadError);
}

} // namespace
