/*
 * Works out the order of raw data files by shown name or by the second of their last write,
 * without moving any entry: the results are index lists, or target rows for files to be inserted.
 * Each column has a descending flag, the direction its next click will sort in, and a marker, the
 * direction of the sort now shown. initialSort() and columnClick() sort by the flag and then turn
 * it, so lastSortOrder() and insertionRows() go by the marker instead. The mode chooses between
 * collated text and seconds, and entries that compare equal keep the order they were given in.
 */
#include "core/RawDataListSort.h"

#include "common/core/FileNameBytes.h"
#include "core/RawDataDateText.h"

#include <QCollator>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

using Mode = RawDataListSort::Mode;

// A file without a date is older than any.
constexpr qint64 kNoDate = std::numeric_limits<qint64>::min();

// The whole second of the last write, as the list shows it: files the list
// shows with one date compare equal.
qint64 wholeSecondsOf(const RawDataFileInfo &entry, int columnArgument)
{
    // Sorting by another column in date mode gives every entry the same key, so the stable sort
    // leaves the order alone.
    if (columnArgument != RawDataListSort::kDateSubItem || !entry.lastWrite.isValid())
        return kNoDate;   // a name is no date
    const qint64 msecs = entry.lastWrite.toMSecsSinceEpoch();
    // Rounds down on both sides of 1970: 1999 gives 1, -1 and -1000 give -1, and -1001 gives -2.
    // Plain division would put everything from -999 to 999 into second 0.
    return msecs >= 0 ? msecs / 1000 : -((999 - msecs) / 1000);
}

QString textOf(const RawDataFileInfo &entry, int columnArgument)
{
    // The name as the operator reads it, so names that differ only in bytes shown as U+FFFD
    // compare equal.
    if (columnArgument == RawDataListSort::kCaption)
        return common::shownFileName(entry.name);
    return entry.lastWrite.isValid() ? rawDataDateText(entry.lastWrite.toLocalTime()) : QString();
}

int sign(int value)
{
    // Callers negate the result for a descending sort, which works for -1, 0 and 1 but would
    // overflow for the smallest int.
    return (value > 0) - (value < 0);
}

QCollator caseSensitiveCollator()
{
    QCollator collator;   // the user's locale
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

// Ascending comparison of two entries.
int compareEntries(const RawDataFileInfo &a, const RawDataFileInfo &b, int columnArgument, Mode mode,
                   const QCollator &collator)
{
    // Both texts are made anew at each call, which is bearable for a binary search; orderBy()
    // makes them once per entry before it sorts.
    if (mode == Mode::Text)
        return sign(collator.compare(textOf(a, columnArgument), textOf(b, columnArgument)));
    const qint64 x = wholeSecondsOf(a, columnArgument);
    const qint64 y = wholeSecondsOf(b, columnArgument);
    return x < y ? -1 : (x > y ? 1 : 0);
}

std::vector<int> identityOrder(std::size_t size)
{
    std::vector<int> order(size);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// Sorts the indices stably by keys made once per entry.
template <typename Key, typename Compare>
void sortByKeys(std::vector<int> &order, const std::vector<Key> &keys, bool descending, Compare compare)
{
    // Descending turns the comparison, not the finished list, so equal entries keep their order
    // both ways: keys 5, 7, 5 descending give 1, 0, 2, where reversing the ascending result would
    // give 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int result = compare(keys[std::size_t(a)], keys[std::size_t(b)]);
        return (descending ? -result : result) < 0;
    });
}

} // namespace

bool RawDataListSort::descendingFlag(int columnArgument) const
{
    // Any argument other than kCaption reads the date flag.
    return columnArgument == kCaption ? m_nameDescending : m_dateDescending;
}

int RawDataListSort::CompareRawDataItems(const RawDataFileInfo *item1, const RawDataFileInfo *item2,
                                         int columnArgument) const
{
    // A null item counts as equal to whatever it is compared with.
    if (!item1 || !item2)
        return 0;
    const int result = compareEntries(*item1, *item2, columnArgument, m_mode, caseSensitiveCollator());
    return descendingFlag(columnArgument) ? -result : result;
}

std::vector<int> RawDataListSort::orderBy(const std::vector<RawDataFileInfo> &entries, int columnArgument,
                                          bool descending) const
{
    // order[i] will be the index of the entry that belongs at place i; entries itself is not
    // changed.
    std::vector<int> order = identityOrder(entries.size());
    if (m_mode == Mode::Text) {
        // The collator itself, not its sort keys: as fast here, and Wine's
        // keys do not sort as its comparison does.
        const QCollator collator = caseSensitiveCollator();
        std::vector<QString> texts;
        texts.reserve(entries.size());
        for (const RawDataFileInfo &entry : entries)
            texts.push_back(textOf(entry, columnArgument));
        sortByKeys(order, texts, descending,
                   [&collator](const QString &a, const QString &b) { return sign(collator.compare(a, b)); });
    } else {
        // kNoDate is the smallest key, so files without a date come first in an ascending sort and
        // last in a descending one.
        std::vector<qint64> keys;
        keys.reserve(entries.size());
        for (const RawDataFileInfo &entry : entries)
            keys.push_back(wholeSecondsOf(entry, columnArgument));
        sortByKeys(order, keys, descending, [](qint64 a, qint64 b) { return a < b ? -1 : (a > b ? 1 : 0); });
    }
    return order;
}

std::vector<int> RawDataListSort::sortOrder(const std::vector<RawDataFileInfo> &entries, int columnArgument) const
{
    return orderBy(entries, columnArgument, descendingFlag(columnArgument));
}

std::vector<int> RawDataListSort::initialSort(const std::vector<RawDataFileInfo> &entries)
{
    m_mode = Mode::DateTime;
    m_nameDescending = false;
    m_dateDescending = true;
    // Sorted with the flag true, newest first; the flag is then turned, so a first click on Date
    // brings the oldest to the top. Name starts from false and sorts ascending at its first click.
    std::vector<int> order = sortOrder(entries, kDateSubItem);
    m_dateDescending = !m_dateDescending;
    m_nameMarker = Marker::None;
    m_dateMarker = Marker::Descending;
    return order;
}

std::vector<int> RawDataListSort::columnClick(int column, const std::vector<RawDataFileInfo> &entries)
{
    // A click elsewhere changes neither mode, flags nor markers.
    if (column != kNameColumn && column != kDateColumn)
        return identityOrder(entries.size());
    const bool name = column == kNameColumn;
    // Set before sortOrder(), which chooses its keys by the mode.
    m_mode = name ? Mode::Text : Mode::DateTime;
    std::vector<int> order = sortOrder(entries, name ? kCaption : kDateSubItem);
    bool &flag = name ? m_nameDescending : m_dateDescending;
    bool &otherFlag = name ? m_dateDescending : m_nameDescending;
    // Turned after the sort, so true now means that the sort just made was ascending, and the
    // marker below is chosen accordingly. After initialSort() a click on Date sorts ascending and
    // leaves the flag true; the next one sorts descending and leaves it false.
    flag = !flag;
    // The other column will start descending at its next click: Date with the newest, and Name
    // from the end of the alphabet once Date has been clicked.
    otherFlag = true;
    Marker &marker = name ? m_nameMarker : m_dateMarker;
    Marker &otherMarker = name ? m_dateMarker : m_nameMarker;
    marker = flag ? Marker::Ascending : Marker::Descending;
    otherMarker = Marker::None;
    return order;
}

std::vector<int> RawDataListSort::lastSortOrder(const std::vector<RawDataFileInfo> &entries) const
{
    const bool text = m_mode == Mode::Text;
    // The flag already holds the direction of the next click: after initialSort() the rows stand
    // descending while m_dateDescending is false.
    return orderBy(entries, text ? kCaption : kDateSubItem,
                   (text ? m_nameMarker : m_dateMarker) == Marker::Descending);
}

std::vector<std::size_t> RawDataListSort::insertionRows(const std::vector<RawDataFileInfo> &listed,
                                                        const std::vector<RawDataFileInfo> &added) const
{
    // Column and direction are chosen as in lastSortOrder(). The binary search depends on listed
    // standing in that order already.
    const bool text = m_mode == Mode::Text;
    const int column = text ? kCaption : kDateSubItem;
    const bool descending = (text ? m_nameMarker : m_dateMarker) == Marker::Descending;
    const QCollator collator = caseSensitiveCollator();
    auto before = [&](const RawDataFileInfo &a, const RawDataFileInfo &b) {
        const int result = compareEntries(a, b, column, m_mode, collator);
        return (descending ? -result : result) < 0;
    };

    std::vector<std::size_t> rows(added.size());
    std::size_t next = 0;     // the first listed entry the next new one may go before
    std::size_t placed = 0;   // new entries placed so far
    // Listed seconds 50, 30, 10 descending, added 30 and 40: 40 is taken first and goes after 50,
    // with next 1 and row 1. Then 30 goes after the listed 30, with next 2 and one placed before
    // it, so row 3. The list becomes 50, 40, 30, 30, 10.
    for (int k : orderBy(added, column, descending)) {
        const RawDataFileInfo &entry = added[std::size_t(k)];
        // After every listed entry it does not sort before: a binary search
        // from where the new entry before it went.
        std::size_t high = listed.size();
        // next is not set back between entries, as one that sorts later cannot belong further up.
        while (next < high) {
            const std::size_t middle = next + (high - next) / 2;
            if (before(entry, listed[middle]))
                high = middle;
            else
                next = middle + 1;
        }
        // next counts the listed entries above and placed the new ones; the sum grows with each
        // entry, so each gets a row of its own, as addFiles() needs.
        rows[std::size_t(k)] = next + placed++;
    }
    return rows;
}
