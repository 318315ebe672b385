#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One entry of the raw data file list as its sort sees it.
struct RawDataListEntry
{
    QString caption;        // the file name
    QStringList subItems;   // [0]: the date text
};

// The file list's sort state and its comparison, for the program's lifetime.
//
// The list keeps no order of its own: it is reordered by the initial sort (at
// start and on Refresh) and by clicks on its column headers. A column's
// descending flag says how its next sort goes; each sort toggles it. Header
// markers tell which column was sorted last and which way.
//
//   action                    order                 Name  Date  markers
//   start, Refresh            date, newest first    clear clear  -  / 14
//   click Date after start    date, oldest first    set   set    -  / 13
//   click Date again          date, newest first    set   clear  -  / 14
//   click Name after start    name, ascending       set   set    13 / -
//   click Name again          name, descending      clear set    14 / -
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

    // The comparison the list's sort uses: negative when item1 belongs before
    // item2, 0 when equal, positive after; 0 when either is missing.
    // Text mode: the user's locale collation, case-sensitive. Date-time mode:
    // both texts read with TryParseDateTime; one that cannot be read counts
    // as 0 (older than any date), and two such count as equal. The result is
    // negated while the column's descending flag is set.
    int CompareRawDataItems(const RawDataListEntry *item1, const RawDataListEntry *item2, int columnArgument) const;

    // The list's sort by a column argument under the current state: the
    // entries' indices in their new order. Stable: equal entries keep their
    // relative order.
    std::vector<int> sortOrder(const std::vector<RawDataListEntry> &entries, int columnArgument) const;

    // Start and Refresh: date-time mode, newest first; afterwards both flags
    // clear, no Name marker and the Date marker descending. Returns the order.
    std::vector<int> initialSort(const std::vector<RawDataListEntry> &entries);

    // A click on header column 0 (Name) or 1 (Date); any other column changes
    // nothing and keeps the order. Returns the new order.
    std::vector<int> columnClick(int column, const std::vector<RawDataListEntry> &entries);

    // Where an entry new to the list goes so that the list stays in the
    // order of the last sort (the column and direction its marker shows):
    // before the first entry it sorts before, else at the end. Sorts nothing
    // and changes no state.
    std::size_t insertionIndex(const std::vector<RawDataListEntry> &entries, const RawDataListEntry &entry) const;

private:
    bool descendingFlag(int columnArgument) const;

    Mode m_mode = Mode::DateTime;
    bool m_nameDescending = false;
    bool m_dateDescending = false;
    Marker m_nameMarker = Marker::None;
    Marker m_dateMarker = Marker::Descending;
};
