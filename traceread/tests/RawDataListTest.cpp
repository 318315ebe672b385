/*
 * Covers what lies under the recording list: the text for a file's date, the sort state with its
 * comparisons, orders and insertion rows, and the reading of a folder. The sort does not move
 * entries itself: it returns an order of indexes, and the caller rearranges its own list by it.
 * The helpers here therefore play the part of the list and hand the rearranged entries to the next
 * click. Texts and collation follow the default locale, which the tests set themselves and the
 * fixture puts back.
 */
#include "core/RawDataDateText.h"
#include "core/RawDataFolder.h"
#include "core/RawDataListSort.h"

#include "common/core/FileNameBytes.h"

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
    // Runs after a failed ASSERT as well, so a locale set inside one test does not reach the next.
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    // Copied from the default when the fixture is built, before the test body sets its own.
    QLocale m_saved;
};

struct DateTextCase
{
    const char *locale;
    QDateTime lastWrite;
    // UTF-8, decoded before it is compared.
    const char *text;
};

using RawDataDateText = UnderLocale;

TEST_F(RawDataDateText, ShortDateBlankLongTimeInTheLocale)
{
    // The 730 milliseconds must not show: 8:30:04.730 reads 8:30:04 AM.
    const QDateTime morning(QDate(2026, 12, 15), QTime(8, 30, 4, 730));
    const QDateTime evening(QDate(2026, 12, 15), QTime(20, 5, 0));
    const QDateTime midnight(QDate(2026, 12, 15), QTime(0, 0));
    const DateTextCase cases[] = {
        {"en_US", morning, "12/15/26 8:30:04 AM"},
        {"en_US", evening, "12/15/26 8:05:00 PM"},
        {"en_US", midnight, "12/15/26"},
        {"de_DE", morning, "15.12.26 08:30:04"},
        {"de_DE", midnight, "15.12.26"},
        {"fr_FR", evening, "15/12/2026 20:05:00"},
        {"ja_JP", morning, "2026/12/15 8\u664230\u520604\u79d2"},
    };
    for (const DateTextCase &c : cases) {
        QLocale::setDefault(QLocale(QLatin1String(c.locale)));
        EXPECT_EQ(rawDataDateText(c.lastWrite), QString::fromUtf8(c.text)) << c.locale;
    }
    // A date that is not valid gives an empty text, here under the locale the loop set last.
    EXPECT_EQ(rawDataDateText(QDateTime()), QString());
}

// A file dated in local time.
RawDataFileInfo file(const char *name, const QDateTime &lastWrite)
{
    // The UTC form is the same instant, so only code that makes a text from it has to go back to
    // local time.
    return RawDataFileInfo{QString::fromUtf8(name), lastWrite.toUTC()};
}

// With the default second of 2, at(15, 10) is 10:00:02. A midnight has to be asked for with an
// explicit second of 0, as in at(16, 0, 0, 0).
QDateTime at(int day, int hour, int minute = 0, int second = 2, int msec = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second, msec));
}

// Entries A (newest), B and C (oldest), in an order a file system might give.
std::vector<RawDataFileInfo> threeFiles()
{
    return {file("B.rec", at(15, 10)), file("C.rec", at(15, 9)), file("A.rec", at(15, 11))};
}

// order[row] is the index in entries of the file shown in that row: for B, C, A the order {2, 0,
// 1} gives A, B, C.
QStringList namesIn(const std::vector<RawDataFileInfo> &entries, const std::vector<int> &order)
{
    QStringList names;
    for (int index : order)
        names << entries[std::size_t(index)].name;
    return names;
}

// The entries as the list shows them after the initial sort and the clicks on header columns.
std::vector<RawDataFileInfo> sortedAtStartThenClicked(RawDataListSort &sort, std::vector<RawDataFileInfo> entries,
                                                      const std::vector<int> &clicks)
{
    // Builds the new list in a second vector, because overwriting entries while reading from it
    // would lose files not yet moved.
    auto apply = [&entries](const std::vector<int> &order) {
        std::vector<RawDataFileInfo> sorted;
        for (int index : order)
            sorted.push_back(entries[std::size_t(index)]);
        entries = sorted;
    };
    apply(sort.initialSort(entries));
    // An order is made of indexes into the list passed with that click, so the order before it
    // must have been applied first, or the indexes would point at other files.
    for (int column : clicks)
        apply(sort.columnClick(column, entries));
    return entries;
}

using Marker = RawDataListSort::Marker;

struct ClickCase
{
    std::vector<int> clicks;   // header columns, after the initial sort
    QStringList order;
    // The flags as the sort returns them, which are not the direction shown: with the sorted
    // column's flag clear the list runs from largest to smallest, with it set from smallest to
    // largest. The markers tell the direction shown.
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
    // The rows follow one rule: a click flips its own column's flag and sets the other's. From
    // both clear, {0} sets both and gives A, B, C; a second Name click clears the name flag and
    // gives C, B, A. A Date click first leaves the name flag set, so a Name click after it clears
    // that flag and starts descending, as {1, 0} shows.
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
            // A fresh sort for each case, since flags and markers carry over from click to click.
            RawDataListSort sort;
            const std::vector<RawDataFileInfo> entries = sortedAtStartThenClicked(sort, threeFiles(), c.clicks);
            const std::string name = locale + std::string(" clicks ") + std::to_string(c.clicks.size());
            QStringList names;
            for (const RawDataFileInfo &entry : entries)
                names << entry.name;
            EXPECT_EQ(names, c.order) << name;
            EXPECT_EQ(sort.nameDescending(), c.nameDescending) << name;
            EXPECT_EQ(sort.dateDescending(), c.dateDescending) << name;
            EXPECT_EQ(sort.nameMarker(), c.nameMarker) << name;
            EXPECT_EQ(sort.dateMarker(), c.dateMarker) << name;
            // The order of the last sort is the order the list now has.
            const std::vector<int> unchanged{0, 1, 2};
            EXPECT_EQ(sort.lastSortOrder(entries), unchanged) << name;
        }
    }
}

TEST_F(RawDataListSorting, ComparisonRules)
{
    QLocale::setDefault(QLocale(QLatin1String("en_US")));
    RawDataListSort sort;   // date-time mode, flags clear
    // x and y are two seconds apart; v lies 999 ms after x, within the same second.
    const RawDataFileInfo older = file("x.rec", at(15, 9, 0, 0));
    const RawDataFileInfo newer = file("y.rec", at(15, 9, 0, 2));
    const RawDataFileInfo sameSecond = file("v.rec", at(15, 9, 0, 0, 999));
    const RawDataFileInfo undated{QStringLiteral("z.rec"), QDateTime()};
    const RawDataFileInfo alsoUndated{QStringLiteral("w.rec"), QDateTime()};

    // A null on either side makes the comparison come out equal.
    EXPECT_EQ(sort.CompareRawDataItems(nullptr, &older, 0), 0);
    EXPECT_EQ(sort.CompareRawDataItems(&older, nullptr, 0), 0);
    EXPECT_EQ(sort.CompareRawDataItems(&older, &newer, 0), -1);
    EXPECT_EQ(sort.CompareRawDataItems(&newer, &older, 0), 1);
    EXPECT_EQ(sort.CompareRawDataItems(&older, &older, 0), 0);
    // Shown alike, to the second: equal.
    EXPECT_EQ(sort.CompareRawDataItems(&older, &sameSecond, 0), 0);
    // A file without a date is older than any; two such are equal.
    EXPECT_EQ(sort.CompareRawDataItems(&undated, &older, 0), -1);
    EXPECT_EQ(sort.CompareRawDataItems(&undated, &alsoUndated, 0), 0);
    // The names are no dates.
    EXPECT_EQ(sort.CompareRawDataItems(&older, &newer, -1), 0);

    // After a click on Date the Date flag is set: comparisons are negated.
    const std::vector<RawDataFileInfo> none;
    // An empty list is enough: the click switches the mode and the flags without any entries. It
    // also sets the Name flag, so the first Name click below clears that flag and compares without
    // negation, and the one after it sets the flag again.
    sort.columnClick(1, none);
    EXPECT_EQ(sort.CompareRawDataItems(&older, &newer, 0), 1);
    // Name sorts compare with the locale's collation, case-sensitive: a
    // before A. A second Name click sets the Name flag: negated.
    sort.columnClick(0, none);
    const RawDataFileInfo lower{QStringLiteral("a.rec"), QDateTime()};
    const RawDataFileInfo upper{QStringLiteral("A.rec"), QDateTime()};
    EXPECT_EQ(sort.CompareRawDataItems(&lower, &upper, -1), -1);
    sort.columnClick(0, none);
    EXPECT_EQ(sort.CompareRawDataItems(&lower, &upper, -1), 1);
}

TEST_F(RawDataListSorting, NamesInTheLocaleCollationCaseSensitiveAsShown)
{
    QLocale::setDefault(QLocale(QLatin1String("en_US")));
    std::vector<RawDataFileInfo> entries;
    for (const char *name : {"b.rec", "B.rec", "A.rec", "a.rec", "10.rec", "9.rec", "\u00e4.rec"})
        entries.push_back({QString::fromUtf8(name), QDateTime()});
    // "caf\xe9.rec" from an old system sorts as the operator reads it, with U+FFFD.
    entries.push_back({common::fileNameFromBytes("caf\xe9.rec"), QDateTime()});
    RawDataListSort sort;
    // All entries are undated and so equal by date. The returned order is not applied, so the
    // click below gets the same list and its indexes fit entries.
    sort.initialSort(entries);
    const std::vector<int> order = sort.columnClick(0, entries);
    QStringList shown;
    for (int index : order)
        shown << common::shownFileName(entries[std::size_t(index)].name);
    // 10 comes before 9 because the names compare by character, not by number. The a with its two
    // dots sorts among the a's, before b, and not after the plain letters.
    EXPECT_EQ(shown, QStringList({"10.rec", "9.rec", "a.rec", "A.rec", QString::fromUtf8("\u00e4.rec"), "b.rec",
                                  "B.rec", QStringLiteral(u"caf\ufffd.rec")}));
}

TEST_F(RawDataListSorting, EqualDatesKeepTheirOrderAndUndatedFilesSortOldest)
{
    QLocale::setDefault(QLocale(QLatin1String("de_DE")));
    // first and second are 800 ms apart but share the second 9:00:00, so by date they are equal.
    const std::vector<RawDataFileInfo> entries{
        file("first.rec", at(15, 9, 0, 0, 100)),
        {QStringLiteral("undated.rec"), QDateTime()},
        file("second.rec", at(15, 9, 0, 0, 900)),   // the same second
        file("newest.rec", at(16, 0, 0, 0)),
    };
    RawDataListSort sort;
    EXPECT_EQ(namesIn(entries, sort.initialSort(entries)),
              QStringList({"newest.rec", "first.rec", "second.rec", "undated.rec"}));
    // The list is passed in its first order again, not as sorted above. Turning the direction
    // swaps newest and undated but not the equal pair: a plain reversal of the order above would
    // put second before first.
    EXPECT_EQ(namesIn(entries, sort.columnClick(1, entries)),
              QStringList({"undated.rec", "first.rec", "second.rec", "newest.rec"}));
}

// The list as it stands, in the order of the last sort, with new entries
// where insertionRows() puts them.
QStringList withNewOnes(const RawDataListSort &sort, const std::vector<RawDataFileInfo> &listed,
                        const std::vector<RawDataFileInfo> &added)
{
    // rows[k] is the row of added[k] in the finished list, not in the list before the insertion:
    // with A, B, C listed and AB, Z, B2 added, newest first, the rows are 0, 5 and 3.
    const std::vector<std::size_t> rows = sort.insertionRows(listed, added);
    QStringList names(qsizetype(listed.size() + added.size()));
    std::vector<bool> taken(names.size(), false);
    for (std::size_t k = 0; k < added.size(); ++k) {
        names[qsizetype(rows[k])] = added[k].name;
        taken[rows[k]] = true;
    }
    // The listed entries fill the rows left free, in their own order.
    std::size_t next = 0;
    for (const RawDataFileInfo &entry : listed) {
        // This needs no bound as long as the rows are distinct and within the merged list: there
        // are then exactly as many free rows as listed entries.
        while (taken[next])
            ++next;
        names[qsizetype(next++)] = entry.name;
    }
    return names;
}

struct MergeCase
{
    std::vector<int> clicks;   // header columns, after the initial sort
    QStringList merged;
};

TEST_F(RawDataListSorting, NewEntriesGoWhereTheLastSortPutsThemAfterEqualOnes)
{
    QLocale::setDefault(QLocale(QLatin1String("en_US")));
    // B, C and A as the folder gave them; the new: AB the newest and by name
    // between A and B; B2 dated as B; Z the oldest.
    const std::vector<RawDataFileInfo> newFiles{file("AB.rec", at(16, 8)), file("Z.rec", at(14, 8)),
                                                file("B2.rec", at(15, 10))};
    // B2 has the date of B, so it follows B in both date orders. By name the two differ, and B2
    // comes before B when names descend.
    const MergeCase cases[] = {
        {{}, {"AB.rec", "A.rec", "B.rec", "B2.rec", "C.rec", "Z.rec"}},   // newest first
        {{1}, {"Z.rec", "C.rec", "B.rec", "B2.rec", "A.rec", "AB.rec"}},  // oldest first
        {{0}, {"A.rec", "AB.rec", "B.rec", "B2.rec", "C.rec", "Z.rec"}},  // names ascending
        {{0, 0}, {"Z.rec", "C.rec", "B2.rec", "B.rec", "AB.rec", "A.rec"}},
    };
    for (const MergeCase &c : cases) {
        RawDataListSort sort;
        const std::vector<RawDataFileInfo> listed = sortedAtStartThenClicked(sort, threeFiles(), c.clicks);
        // A copy of the whole state, to compare with after the rows have been asked for.
        const RawDataListSort before = sort;
        EXPECT_EQ(withNewOnes(sort, listed, newFiles), c.merged) << c.clicks.size();
        EXPECT_TRUE(sort == before);   // asking changes nothing
    }
    // Into an empty list; nothing new.
    const RawDataListSort sort;
    // A sort on which nothing was called yet already stands at newest first, and the new files are
    // ordered among themselves too: 16, 15 and 14 December.
    EXPECT_EQ(withNewOnes(sort, {}, newFiles), QStringList({"AB.rec", "B2.rec", "Z.rec"}));
    EXPECT_TRUE(sort.insertionRows(threeFiles(), {}).empty());
}

TEST(RawDataFolder, ListsRecFilesInAnyCaseButNoFolders)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDateTime stamp(QDate(2026, 12, 14), QTime(17, 45, 10));
    // Among files the ending decides, in any case and for hidden names too: "rec" has no dot, and
    // "x.rec.bak" ends in something else.
    for (const char *name : {"a.rec", "B.REC", "c.Rec", ".hidden.rec", "notes.txt", "rec", "x.rec.bak"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("45000.5 1\n");
        // The buffered bytes must reach the file before its time is set, or the write at closing
        // would give it a new time.
        file.flush();
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.rec")));

    RawDataFolderContents contents = readRawDataFolder(folder.path());
    EXPECT_EQ(contents.status, RawDataFolderContents::Status::Read);
    QStringList names;
    for (const RawDataFileInfo &file : contents.files) {
        names << file.name;
        // QDateTime compares instants, so the time may come back in local time or in UTC.
        EXPECT_EQ(file.lastWrite, stamp) << file.name.toStdString();
    }
    // The test does not rely on the order of the listing. Sorted by code unit, the dot and the
    // capital come before the small letters.
    names.sort();
    EXPECT_EQ(names, QStringList({".hidden.rec", "B.REC", "a.rec", "c.Rec"}));

    // Names the caller knows come without a time.
    contents = readRawDataFolder(folder.path(), {QStringLiteral("a.rec"), QStringLiteral("gone.rec")});
    // gone.rec is known to the caller but not in the folder: it adds no entry, and the count stays
    // at 4.
    ASSERT_EQ(contents.files.size(), 4u);
    for (const RawDataFileInfo &file : contents.files)
        EXPECT_EQ(file.lastWrite.isValid(), file.name != "a.rec") << file.name.toStdString();

    contents = readRawDataFolder(folder.filePath(QStringLiteral("missing")));
    EXPECT_EQ(contents.status, RawDataFolderContents::Status::Missing);
    EXPECT_TRUE(contents.files.empty());
    // A path that leads to a file is reported like one that leads nowhere.
    contents = readRawDataFolder(folder.filePath(QStringLiteral("a.rec")));
    EXPECT_EQ(contents.status, RawDataFolderContents::Status::Missing);
}

} // namespace
