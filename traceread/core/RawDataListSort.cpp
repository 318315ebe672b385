#include "core/RawDataListSort.h"

#include "core/RawDataDateText.h"

#include <QCollator>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// What one entry is compared by: its text, and in date-time mode the value
// read from it. Read once per entry, not once per comparison.
struct SortKey
{
    QString text;
    std::optional<double> dateTime;
};

SortKey keyOf(const RawDataListEntry &entry, int columnArgument, RawDataListSort::Mode mode)
{
    SortKey key;
    key.text = columnArgument == RawDataListSort::kCaption ? entry.caption : entry.subItems.value(columnArgument);
    double value = 0.0;
    if (mode == RawDataListSort::Mode::DateTime && TryParseDateTime(key.text, value))
        key.dateTime = value;
    return key;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

int compareKeys(const SortKey &a, const SortKey &b, RawDataListSort::Mode mode, const QCollator &collator)
{
    if (mode == RawDataListSort::Mode::Text)
        return sign(collator.compare(a.text, b.text));
    if (!a.dateTime && !b.dateTime)
        return 0;
    const double x = a.dateTime.value_or(0.0);
    const double y = b.dateTime.value_or(0.0);
    return x < y ? -1 : (x > y ? 1 : 0);
}

QCollator caseSensitiveCollator()
{
    QCollator collator;   // the user's locale
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

std::vector<int> identityOrder(std::size_t size)
{
    std::vector<int> order(size);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

} // namespace

bool RawDataListSort::descendingFlag(int columnArgument) const
{
    return columnArgument == kCaption ? m_nameDescending : m_dateDescending;
}

int RawDataListSort::CompareRawDataItems(const RawDataListEntry *item1, const RawDataListEntry *item2,
                                         int columnArgument) const
{
    if (!item1 || !item2)
        return 0;
    const int result = compareKeys(keyOf(*item1, columnArgument, m_mode), keyOf(*item2, columnArgument, m_mode),
                                   m_mode, caseSensitiveCollator());
    return descendingFlag(columnArgument) ? -result : result;
}

std::vector<int> RawDataListSort::sortOrder(const std::vector<RawDataListEntry> &entries, int columnArgument) const
{
    std::vector<SortKey> keys;
    keys.reserve(entries.size());
    for (const RawDataListEntry &entry : entries)
        keys.push_back(keyOf(entry, columnArgument, m_mode));
    const QCollator collator = caseSensitiveCollator();
    const bool descending = descendingFlag(columnArgument);
    std::vector<int> order = identityOrder(entries.size());
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int result = compareKeys(keys[std::size_t(a)], keys[std::size_t(b)], m_mode, collator);
        return (descending ? -result : result) < 0;
    });
    return order;
}

std::vector<int> RawDataListSort::initialSort(const std::vector<RawDataListEntry> &entries)
{
    m_mode = Mode::DateTime;
    m_nameDescending = false;
    m_dateDescending = true;
    std::vector<int> order = sortOrder(entries, kDateSubItem);
    m_dateDescending = !m_dateDescending;
    m_nameMarker = Marker::None;
    m_dateMarker = Marker::Descending;
    return order;
}

std::vector<int> RawDataListSort::columnClick(int column, const std::vector<RawDataListEntry> &entries)
{
    if (column != kNameColumn && column != kDateColumn)
        return identityOrder(entries.size());
    const bool name = column == kNameColumn;
    m_mode = name ? Mode::Text : Mode::DateTime;
    std::vector<int> order = sortOrder(entries, name ? kCaption : kDateSubItem);
    bool &flag = name ? m_nameDescending : m_dateDescending;
    bool &otherFlag = name ? m_dateDescending : m_nameDescending;
    flag = !flag;
    otherFlag = true;
    Marker &marker = name ? m_nameMarker : m_dateMarker;
    Marker &otherMarker = name ? m_dateMarker : m_nameMarker;
    marker = flag ? Marker::Ascending : Marker::Descending;
    otherMarker = Marker::None;
    return order;
}

std::size_t RawDataListSort::insertionIndex(const std::vector<RawDataListEntry> &entries,
                                            const RawDataListEntry &entry) const
{
    const int column = m_mode == Mode::Text ? kCaption : kDateSubItem;
    const Marker marker = m_mode == Mode::Text ? m_nameMarker : m_dateMarker;
    const int direction = marker == Marker::Descending ? -1 : 1;
    const QCollator collator = caseSensitiveCollator();
    const SortKey key = keyOf(entry, column, m_mode);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (direction * compareKeys(key, keyOf(entries[i], column, m_mode), m_mode, collator) < 0)
            return i;
    }
    return entries.size();
}
