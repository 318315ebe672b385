#pragma once

#include "core/RawDataFolder.h"

#include <cstddef>
#include <vector>

// The file list's sort state and its comparison, for the program's lifetime.
//
// The list is reordered by the initial sort (at start and on Refresh) and by
// clicks on its column headers. A column's descending flag says how its next
// sort goes; each sort toggles it. Header markers tell which column was
// sorted last and which way; files that join the list later go where that
// sort puts them.
//
//   action                    order                 Name  Date  markers
//   start, Refresh            date, newest first    clear clear  -  / 14
//   click Date after start    date, oldest first    set   set    -  / 13
//   click Date again          date, newest first    set   clear  -  / 14
//   click Name after start    name, ascending       set   set    13 / -
//   click Name again          name, descending      clear set    14 / -
//
// Names compare as the operator reads them (a byte that is no UTF-8 as
// U+FFFD), with the user's locale collation, case-sensitive. Dates compare by
// the whole second, as the list shows them; a file without a date is older
// than any.
class RawDataListSort
{
public:
    enum class Mode { Text, DateTime };
    // Header pictures: 13 ascending (just sorted ascending), 14 descending.
    enum class Marker { None, Ascending, Descending };

    // Column arguments of the comparison: the caption or a sub-item index.
    static constexpr int kCaption = -1;
    static constexpr int kDateSubItem = 0;
    // Header columns.
    static constexpr int kNameColumn = 0;
    static constexpr int kDateColumn = 1;

    Mode mode() const { return m_mode; }
    bool nameDescending() const { return m_nameDescending; }
    bool dateDescending() const { return m_dateDescending; }
    Marker nameMarker() const { return m_nameMarker; }
    Marker dateMarker() const { return m_dateMarker; }

    // The comparison of the list's sort: negative when item1 belongs before
    // item2, 0 when equal, positive after; 0 when either is missing. Text
    // mode compares the names, date-time mode the dates; the result is
    // negated while the column's descending flag is set.
    int CompareRawDataItems(const RawDataFileInfo *item1, const RawDataFileInfo *item2, int columnArgument) const;

    // The list's sort by a column argument under the current state: the
    // entries' indices in their new order. Stable: equal entries keep their
    // relative order.
    std::vector<int> sortOrder(const std::vector<RawDataFileInfo> &entries, int columnArgument) const;

    // Start and Refresh: date-time mode, newest first; afterwards both flags
    // clear, no Name marker and the Date marker descending. Returns the order.
    std::vector<int> initialSort(const std::vector<RawDataFileInfo> &entries);

    // A click on header column 0 (Name) or 1 (Date); any other column changes
    // nothing and keeps the order. Returns the new order.
    std::vector<int> columnClick(int column, const std::vector<RawDataFileInfo> &entries);

    // The entries in the order of the last sort (the column and direction its
    // marker shows), equal ones as they stand. Changes no state.
    std::vector<int> lastSortOrder(const std::vector<RawDataFileInfo> &entries) const;

    // Where entries new to the list go so that it keeps the order of the last
    // sort, in which listed stands: for each of added, in its order, its row
    // in the list with all of them in. Each goes after the listed entries
    // equal to it, new ones among themselves in the last sort's order.
    // Changes no state; costs a few comparisons per new entry, not one per
    // listed entry.
    std::vector<std::size_t> insertionRows(const std::vector<RawDataFileInfo> &listed,
                                           const std::vector<RawDataFileInfo> &added) const;

    // A state made anew equals the state after initialSort().
    bool operator==(const RawDataListSort &) const = default;

private:
    bool descendingFlag(int columnArgument) const;
    std::vector<int> orderBy(const std::vector<RawDataFileInfo> &entries, int columnArgument, bool descending) const;

    Mode m_mode = Mode::DateTime;
    bool m_nameDescending = false;
    bool m_dateDescending = false;
    Marker m_nameMarker = Marker::None;
    Marker m_dateMarker = Marker::Descending;
};
