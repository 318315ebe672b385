#include "core/RawDataDateText.h"
#include "core/RawDataListSort.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

class RawDataListInsert : public ::testing::Test
{
    // Set before the entries below are written.
    struct UnderLocale
    {
        QLocale saved;
        UnderLocale() { QLocale::setDefault(QLocale(QLatin1String("en_US"))); }
        ~UnderLocale() { QLocale::setDefault(saved); }
    } m_locale;

protected:

    // Entries in the given order after the sort's reorderings.
    static std::vector<RawDataListEntry> inOrder(const std::vector<RawDataListEntry> &entries,
                                                 const std::vector<int> &order)
    {
        std::vector<RawDataListEntry> sorted;
        for (int i : order)
            sorted.push_back(entries[std::size_t(i)]);
        return sorted;
    }

    static QString dated(int day) { return rawDataDateText(QDateTime(QDate(2026, 12, day), QTime(10, 0))); }

    const std::vector<RawDataListEntry> entries{
        {"B.rec", {dated(14)}}, {"A.rec", {dated(15)}}, {"C.rec", {dated(13)}}};
    // Newest of all, and by name between A and B.
    const RawDataListEntry newest{"AB.rec", {dated(16)}};
};

TEST_F(RawDataListInsert, ANewEntryKeepsTheOrderOfTheLastSort)
{
    RawDataListSort sort;
    // Start: newest first (A, B, C): the newest goes first.
    std::vector<RawDataListEntry> list = inOrder(entries, sort.initialSort(entries));
    EXPECT_EQ(sort.insertionIndex(list, newest), 0u);
    // Date clicked: oldest first (C, B, A): it goes last.
    list = inOrder(list, sort.columnClick(RawDataListSort::kDateColumn, list));
    EXPECT_EQ(sort.insertionIndex(list, newest), 3u);
    // Name clicked after Date: descending (C, B, A): between B and A.
    list = inOrder(list, sort.columnClick(RawDataListSort::kNameColumn, list));
    EXPECT_EQ(list[0].caption, "C.rec");
    EXPECT_EQ(sort.insertionIndex(list, newest), 2u);
    // Name again: A, B, C: between A and B.
    list = inOrder(list, sort.columnClick(RawDataListSort::kNameColumn, list));
    EXPECT_EQ(sort.insertionIndex(list, newest), 1u);
    // Nothing changed by asking.
    EXPECT_EQ(sort.nameMarker(), RawDataListSort::Marker::Ascending);
    EXPECT_EQ(sort.insertionIndex({}, newest), 0u);
}

} // namespace
