#pragma once

#include "core/RawDataFolder.h"
#include "core/RawDataListSort.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <optional>

#include <vector>

// The rows of the raw data file list, one per file: column 0 its name as the
// operator reads it (a byte that is no UTF-8 as U+FFFD), column 1 its
// last-write date in the operator's locale (RawDataDateText), made when a row
// is drawn. kFileNameRole gives the name as the folder gave it, for the load.
//
// The rows stand in the order of the last sort (RawDataListSort): files added
// join where it puts them. Sorting, adding and removing keep what views hold
// on to (selection, current row) on the same files.
class RawDataListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kFileNameRole = Qt::UserRole;

    explicit RawDataListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // "Name" and "Date"; the pictures set for each column (the sort markers).
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Takes a horizontal header's DecorationRole; anything else is refused.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) override;

    // The picture every name shows (the list's entry icon), held once for all rows.
    void setNamePicture(const QVariant &picture);

    const std::vector<RawDataFileInfo> &files() const { return m_files; }
    // Every file name, top to bottom, as the folder gave it.
    QStringList fileNames() const;
    const RawDataListSort &sortState() const { return m_sort; }

    // The files of a whole listing in place of every row: with initialSort
    // newest first (start and Refresh, RawDataListSort::initialSort), else in
    // the order of the last sort. Files that already stand in the order of
    // the last sort of orderedBy are not sorted again when that is the sort
    // they go by. Views lose their selection.
    void replaceFiles(std::vector<RawDataFileInfo> files, bool initialSort,
                      const std::optional<RawDataListSort> &orderedBy = std::nullopt);
    // A click on header column 0 (Name) or 1 (Date).
    void columnClick(int column);
    // Files new to the list, in any order, join where the last sort puts them.
    void addFiles(std::vector<RawDataFileInfo> files);
    // The rows of these names leave the list; returns how many did.
    int removeFiles(const QSet<QString> &names);

private:
    // Puts row order[i] at row i, views' persistent rows following their files.
    void reorder(const std::vector<int> &order);
    // Rows one run after another (few runs), or all at once (many): one
    // signal per run keeps views' work low; a moved vector of the rows
    // costs each change the time of the whole list.
    static constexpr std::size_t kMostRunsOneByOne = 16;

    std::vector<RawDataFileInfo> m_files;
    RawDataListSort m_sort;
    QVariant m_namePicture;
    QVariant m_headerPictures[2];
};
