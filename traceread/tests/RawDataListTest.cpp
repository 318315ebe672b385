#include "core/RawDataDateText.h"
#include "core/RawDataFolder.h"
#include "core/RawDataListSort.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs a test under a chosen default locale and gives the previous one back.
class UnderLocale : public ::testing::Test
{
protected:
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

// Day numbers count whole days from 30 December 1899.
constexpr double kDay20261215 = 46371.0;
constexpr double kSecond = 1.0 / 86400.0;

struct DateTextCase
{
    const char *locale;
    QDateTime lastWrite;
    const char *text;
    double dayNumber;
};

using RawDataDateText = UnderLocale;

TEST_F(RawDataDateText, ShortDateBlankLongTimeInTheLocaleAndReadBack)
{
    const QDateTime morning(QDate(2026, 12, 15), QTime(8, 30, 4, 730));
    const QDateTime evening(QDate(2026, 12, 15), QTime(20, 5, 0));
    const QDateTime midnight(QDate(2026, 12, 15), QTime(0, 0));
    const double morningDay = kDay20261215 + (8 * 3600 + 30 * 60 + 4) * kSecond;
    const double eveningDay = kDay20261215 + (20 * 3600 + 5 * 60) * kSecond;
    const DateTextCase cases[] = {
        {"en_US", morning, "12/15/26 8:30:04 AM", morningDay},
        {"en_US", evening, "12/15/26 8:05:00 PM", eveningDay},
        {"en_US", midnight, "12/15/26", kDay20261215},
        {"de_DE", morning, "15.12.26 08:30:04", morningDay},
        {"de_DE", midnight, "15.12.26", kDay20261215},
        {"fr_FR", evening, "15/12/2026 20:05:00", eveningDay},
        {"ja_JP", morning, "2026/12/15 8\u664230\u520604\u79d2", morningDay},
    };
    for (const DateTextCase &c : cases) {
        const QLocale locale{QLatin1String(c.locale)};
        QLocale::setDefault(locale);
        const QString text = rawDataDateText(c.lastWrite);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.locale;
        double value = -1.0;
        EXPECT_TRUE(TryParseDateTime(text, value)) << c.locale << " " << text.toStdString();
        EXPECT_NEAR(value, c.dayNumber, 1e-9) << c.locale;
    }
}

TEST_F(RawDataDateText, TextsThatAreNoDateInTheLocaleReadAsZero)
{
    QLocale::setDefault(QLocale(QLatin1String("en_US")));
    const char *texts[] = {"", "yesterday", "15.12.26 08:30:04", "13/45/26 8:30:04 AM", "12/15/26 8:30"};
    for (const char *text : texts) {
        double value = 1.0;
        EXPECT_FALSE(TryParseDateTime(QString::fromUtf8(text), value)) << text;
        EXPECT_EQ(value, 0.0) << text;
    }
    // The same text read in the locale it was written in.
    double value = 0.0;
    EXPECT_TRUE(TryParseDateTime(QStringLiteral("15.12.26 08:30:04"), value, QLocale(QLatin1String("de_DE"))));
}

TEST_F(RawDataDateText, TwoDigitYearsReadAsThisCenturyOrTheLastHalfOfTheOld)
{
    const QLocale us(QLatin1String("en_US"));
    double value = 0.0;
    ASSERT_TRUE(TryParseDateTime(QStringLiteral("1/1/00"), value, us));
    EXPECT_EQ(value, 36526.0);   // 1 January 2000
    ASSERT_TRUE(TryParseDateTime(QStringLiteral("12/31/49"), value, us));
    EXPECT_EQ(value, 54788.0);   // 31 December 2049
    ASSERT_TRUE(TryParseDateTime(QStringLiteral("1/1/50"), value, us));
    EXPECT_EQ(value, 18264.0);   // 1 January 1950
}

// Entries A (newest), B and C (oldest), in an order a file system might give.
std::vector<RawDataListEntry> threeFiles()
{
    auto entry = [](const char *name, int hour) {
        return RawDataListEntry{QLatin1String(name),
                                {rawDataDateText(QDateTime(QDate(2026, 12, 15), QTime(hour, 0, 2)))}};
    };
    return {entry("B.rec", 10), entry("C.rec", 9), entry("A.rec", 11)};
}

QStringList captionsIn(const std::vector<RawDataListEntry> &entries, const std::vector<int> &order)
{
    QStringList captions;
    for (int index : order)
        captions << entries[std::size_t(index)].caption;
    return captions;
}

using Marker = RawDataListSort::Marker;

struct ClickCase
{
    std::vector<int> clicks;   // header columns, after the initial sort
    QStringList order;
    bool nameDescending;
    bool dateDescending;
    Marker nameMarker;
    Marker dateMarker;
};

using RawDataListSorting = UnderLocale;

TEST_F(RawDataListSorting, ColumnClicksFollowTheTableOfOrdersFlagsAndMarkers)
{
    const QStringList newestFirst{"A.rec", "B.rec", "C.rec"};
    const QStringList oldestFirst{"C.rec", "B.rec", "A.rec"};
    const ClickCase cases[] = {
        {{}, newestFirst, false, false, Marker::None, Marker::Descending},
        {{1}, oldestFirst, true, true, Marker::None, Marker::Ascending},
        {{1, 1}, newestFirst, true, false, Marker::None, Marker::Descending},
        {{0}, {"A.rec", "B.rec", "C.rec"}, true, true, Marker::Ascending, Marker::None},
        {{0, 0}, {"C.rec", "B.rec", "A.rec"}, false, true, Marker::Descending, Marker::None},
        {{0, 1}, newestFirst, true, false, Marker::None, Marker::Descending},
        {{1, 0}, {"C.rec", "B.rec", "A.rec"}, false, true, Marker::Descending, Marker::None},
        {{0, 0, 1}, newestFirst, true, false, Marker::None, Marker::Descending},
    };
    for (const char *locale : {"en_US", "de_DE"}) {
        QLocale::setDefault(QLocale(QLatin1String(locale)));
        for (const ClickCase &c : cases) {
            std::vector<RawDataListEntry> entries = threeFiles();
            RawDataListSort sort;
            auto apply = [&entries](const std::vector<int> &order) {
                std::vector<RawDataListEntry> sorted;
                for (int index : order)
                    sorted.push_back(entries[std::size_t(index)]);
                entries = sorted;
            };
            apply(sort.initialSort(entries));
            for (int column : c.clicks)
                apply(sort.columnClick(column, entries));
            const std::string name = locale + std::string(" clicks ") + std::to_string(c.clicks.size());
            QStringList captions;
            for (const RawDataListEntry &entry : entries)
                captions << entry.caption;
            EXPECT_EQ(captions, c.order) << name;
            EXPECT_EQ(sort.nameDescending(), c.nameDescending) << name;
            EXPECT_EQ(sort.dateDescending(), c.dateDescending) << name;
            EXPECT_EQ(sort.nameMarker(), c.nameMarker) << name;
            EXPECT_EQ(sort.dateMarker(), c.dateMarker) << name;
        }
    }
}

TEST_F(RawDataListSorting, ComparisonRules)
{
    QLocale::setDefault(QLocale(QLatin1String("en_US")));
    RawDataListSort sort;   // date-time mode, flags clear
    const RawDataListEntry older{"x.rec", {"12/15/26 9:00:00 AM"}};
    const RawDataListEntry newer{"y.rec", {"12/15/26 9:00:02 AM"}};
    const RawDataListEntry unreadable{"z.rec", {"not a date"}};
    const RawDataListEntry noSubItems{"w.rec", {}};

    EXPECT_EQ(sort.CompareRawDataItems(nullptr, &older, 0), 0);
    EXPECT_EQ(sort.CompareRawDataItems(&older, nullptr, 0), 0);
    EXPECT_EQ(sort.CompareRawDataItems(&older, &newer, 0), -1);
    EXPECT_EQ(sort.CompareRawDataItems(&newer, &older, 0), 1);
    EXPECT_EQ(sort.CompareRawDataItems(&older, &older, 0), 0);
    // A text that cannot be read is older than any date; two such are equal.
    EXPECT_EQ(sort.CompareRawDataItems(&unreadable, &older, 0), -1);
    EXPECT_EQ(sort.CompareRawDataItems(&unreadable, &noSubItems, 0), 0);
    // The captions are no dates either.
    EXPECT_EQ(sort.CompareRawDataItems(&older, &newer, -1), 0);

    // After a click on Date the Date flag is set: comparisons are negated.
    const std::vector<RawDataListEntry> none;
    sort.columnClick(1, none);
    EXPECT_EQ(sort.CompareRawDataItems(&older, &newer, 0), 1);
    // Name sorts compare with the locale's collation, case-sensitive: a
    // before A. A second Name click sets the Name flag: negated.
    sort.columnClick(0, none);
    const RawDataListEntry lower{"a.rec", {}};
    const RawDataListEntry upper{"A.rec", {}};
    EXPECT_EQ(sort.CompareRawDataItems(&lower, &upper, -1), -1);
    sort.columnClick(0, none);
    EXPECT_EQ(sort.CompareRawDataItems(&lower, &upper, -1), 1);
}

TEST_F(RawDataListSorting, NamesInTheLocaleCollationCaseSensitive)
{
    QLocale::setDefault(QLocale(QLatin1String("en_US")));
    std::vector<RawDataListEntry> entries;
    for (const char *name : {"b.rec", "B.rec", "A.rec", "a.rec", "10.rec", "9.rec", "\u00e4.rec"})
        entries.push_back({QString::fromUtf8(name), {}});
    RawDataListSort sort;
    sort.initialSort(entries);
    const std::vector<int> order = sort.columnClick(0, entries);
    EXPECT_EQ(captionsIn(entries, order),
              QStringList({"10.rec", "9.rec", "a.rec", "A.rec", QString::fromUtf8("\u00e4.rec"), "b.rec", "B.rec"}));
}

TEST_F(RawDataListSorting, EqualDatesKeepTheirOrderAndUnreadableDatesSortOldest)
{
    QLocale::setDefault(QLocale(QLatin1String("de_DE")));
    const std::vector<RawDataListEntry> entries{
        {"first.rec", {"15.12.26 09:00:00"}},
        {"bad.rec", {"12/15/26 9:00:00 AM"}},   // written in another locale
        {"second.rec", {"15.12.26 09:00:00"}},
        {"newest.rec", {"16.12.26"}},
    };
    RawDataListSort sort;
    EXPECT_EQ(captionsIn(entries, sort.initialSort(entries)),
              QStringList({"newest.rec", "first.rec", "second.rec", "bad.rec"}));
    EXPECT_EQ(captionsIn(entries, sort.columnClick(1, entries)),
              QStringList({"bad.rec", "first.rec", "second.rec", "newest.rec"}));
}

TEST(RawDataFolder, ListsRecFilesInAnyCaseButNoFolders)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDateTime stamp(QDate(2026, 12, 14), QTime(17, 45, 10));
    for (const char *name : {"a.rec", "B.REC", "c.Rec", ".hidden.rec", "notes.txt", "rec", "x.rec.bak"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("45000.5 1\n");
        file.flush();
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.rec")));

    QStringList names;
    for (const RawDataFileInfo &file : findRawDataFiles(folder.path())) {
        names << file.name;
        EXPECT_EQ(file.lastWrite, stamp) << file.name.toStdString();
    }
    names.sort();
    EXPECT_EQ(names, QStringList({".hidden.rec", "B.REC", "a.rec", "c.Rec"}));

    EXPECT_TRUE(findRawDataFiles(folder.filePath(QStringLiteral("missing"))).empty());
}

} // namespace
