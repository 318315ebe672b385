#pragma once

#include "core/RawDataFolder.h"
#include "core/RawDataListSort.h"

#include <QStringList>
#include <QTreeWidget>

// The raw data file list lvRawData: one row per *.rec file of the RawData
// folder, its name and its last-write date and time, sorted by clicks on the
// column headers (the rules live in RawDataListSort).
//
// Columns "Name" (125 pixels, fixed) and "Date" (120, resizable between 100
// and 120); the list itself is 125 to 265 pixels wide. These sizes suit an
// 8-point font whose average character is 5 pixels wide: a wider font widens
// them alike (see scaled()). A name too long for its column loses its middle,
// so the end that tells recordings apart stays in view. Several rows can be
// selected, a click selects the whole row, and nothing is edited in place.
class RawDataFileList : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int kNameWidth = 125;
    static constexpr int kDateWidth = 120;
    static constexpr int kDateMinimumWidth = 100;
    static constexpr int kListMinimumWidth = 125;
    static constexpr int kListMaximumWidth = 265;

    explicit RawDataFileList(QWidget *parent = nullptr);

    // A size of the list in pixels for this list's font.
    int scaled(int pixels) const;

    // Adds one row per raw data file of the folder, in the order the file
    // system gives them; removes every row first when clear is set. A missing
    // or empty folder adds nothing.
    void FillRawDataList(bool clear, const QString &folder);

    // Files of the folder not listed yet join the list where its last sort
    // puts them; the rows there keep their order and selection.
    void addNewFiles(const QString &folder);

    // Start and Refresh: newest first, the Date header marked descending.
    void initialSort();
    // A click on header column 0 (Name) or 1 (Date). The selection stays.
    void columnClick(int column);

    // The file names of the selected rows, top to bottom, as the folder gave
    // them: a name that is no valid UTF-8 keeps its bytes (FileNameBytes.h)
    // and shows with U+FFFD in its row.
    QStringList selectedFileNames() const;
    // Every file name, top to bottom, likewise.
    QStringList fileNames() const;

    const RawDataListSort &sortState() const { return m_sort; }

private:
    static QTreeWidgetItem *rowOf(const RawDataFileInfo &file);
    std::vector<RawDataListEntry> entries() const;
    void reorder(const std::vector<int> &order);
    void showMarkers();
    void keepWidthsInLimits(int column, int oldSize, int newSize);

    RawDataListSort m_sort;
};
