/*
 * Keeps the rows of the file list in one vector and announces each change to it through the
 * signals Qt's item models require. The sort state decides the order: it returns index lists or
 * target rows, and this code moves the entries to match. New and leaving files go in or out by
 * runs of neighbouring rows while the runs are few; beyond the limit they pass through the end of
 * the list with the help of one reorder(). Column clicks use reorder() too, which carries
 * persistent indexes along with their files, whereas replaceFiles() resets the model.
 */
#include "core/RawDataListModel.h"

#include "common/core/FileNameBytes.h"
#include "core/RawDataDateText.h"

#include <algorithm>
#include <numeric>

RawDataListModel::RawDataListModel(QObject *parent) : QAbstractTableModel(parent) {}

int RawDataListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_files.size());
}

int RawDataListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant RawDataListModel::data(const QModelIndex &index, int role) const
{
    // Keeps indexes without a row, such as the invalid one, away from the vector access below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const RawDataFileInfo &file = m_files[std::size_t(index.row())];
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole: return common::shownFileName(file.name);
        case Qt::DecorationRole: return m_namePicture;
        case kFileNameRole: return file.name;
        default: return QVariant();
        }
    }
    if (role == Qt::DisplayRole)
        return rawDataDateText(file.lastWrite.toLocalTime());
    return QVariant();
}

QVariant RawDataListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The bounds are those of m_headerPictures, which is indexed with section below.
    if (orientation != Qt::Horizontal || section < 0 || section > 1)
        return QVariant();
    if (role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("Name") : QStringLiteral("Date");
    if (role == Qt::DecorationRole)
        return m_headerPictures[section];
    return QVariant();
}

bool RawDataListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section > 1 || role != Qt::DecorationRole)
        return false;
    m_headerPictures[section] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

void RawDataListModel::setNamePicture(const QVariant &picture)
{
    m_namePicture = picture;
    // An empty list has no first and last row to name in the signal.
    if (!m_files.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

QStringList RawDataListModel::fileNames() const
{
    QStringList names;
    names.reserve(qsizetype(m_files.size()));
    for (const RawDataFileInfo &file : m_files)
        names << file.name;
    return names;
}

void RawDataListModel::replaceFiles(std::vector<RawDataFileInfo> files, bool initialSort,
                                    const std::optional<RawDataListSort> &orderedBy)
{
    beginResetModel();
    // Reset before the comparison below, so that orderedBy is held against the sort the rows will
    // go by from now on.
    if (initialSort)
        m_sort = RawDataListSort();
    // An absent orderedBy equals no sort, so the files are sorted here. The same happens to a
    // listing made for a sort that a click has changed since.
    if (orderedBy == m_sort) {
        m_files = std::move(files);
    } else {
        const std::vector<int> order = m_sort.lastSortOrder(files);
        m_files.clear();
        m_files.reserve(files.size());
        for (int from : order)
            m_files.push_back(std::move(files[std::size_t(from)]));
    }
    endResetModel();
}

void RawDataListModel::columnClick(int column)
{
    // The sort state changes first and yields the new order. For a column other than the two it
    // yields the rows as they are, and reorder() then does nothing.
    reorder(m_sort.columnClick(column, m_files));
}

namespace {

// Rows in ascending order as runs of consecutive rows: first row and count.
std::vector<std::pair<std::size_t, std::size_t>> runsOf(const std::vector<std::size_t> &rows)
{
    // Rows 0, 1, 4 give the runs (0, 2) and (4, 1): a row extends the last run only when it equals
    // that run's first row plus its count.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t row : rows) {
        if (!runs.empty() && runs.back().first + runs.back().second == row)
            ++runs.back().second;
        else
            runs.emplace_back(row, 1);
    }
    return runs;
}

} // namespace

void RawDataListModel::addFiles(std::vector<RawDataFileInfo> files)
{
    if (files.empty())
        return;
    // rows[k] is where files[k] stands in the finished list, with all other additions counted in,
    // so no two are the same.
    const std::vector<std::size_t> rows = m_sort.insertionRows(m_files, files);
    std::vector<std::size_t> byRow(files.size());   // the new files, by the row each takes
    std::iota(byRow.begin(), byRow.end(), std::size_t(0));
    // For rows 4, 0, 1 this makes byRow 1, 2, 0 and sortedRows 0, 1, 4, so that next below walks
    // the files in step with the runs.
    std::sort(byRow.begin(), byRow.end(), [&rows](std::size_t a, std::size_t b) { return rows[a] < rows[b]; });
    std::vector<std::size_t> sortedRows;
    sortedRows.reserve(rows.size());
    for (std::size_t k : byRow)
        sortedRows.push_back(rows[k]);
    const auto runs = runsOf(sortedRows);

    if (runs.size() <= kMostRunsOneByOne) {
        // Run by run from the top: the rows above each run stand where they end.
        auto next = byRow.begin();
        for (const auto &[first, count] : runs) {
            // Qt expects the first and last row the new ones will have, and the vector still
            // unchanged at this call.
            beginInsertRows(QModelIndex(), int(first), int(first + count - 1));
            std::vector<RawDataFileInfo> run;
            run.reserve(count);
            for (std::size_t i = 0; i < count; ++i)
                run.push_back(std::move(files[*next++]));
            m_files.insert(m_files.begin() + std::ptrdiff_t(first), std::make_move_iterator(run.begin()),
                           std::make_move_iterator(run.end()));
            endInsertRows();
        }
        return;
    }
    // Many runs: all at the end, then each to its row.
    const std::size_t listed = m_files.size();
    beginInsertRows(QModelIndex(), int(listed), int(listed + files.size() - 1));
    m_files.insert(m_files.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    endInsertRows();
    // order[i] is the row that moves to i, and -1 marks a place still open. Shown on a small list:
    // with 3 files listed and one new for row 1, order goes from -1, 3, -1, -1 to 0, 3, 1, 2, the
    // listed files filling the gaps in their old order.
    std::vector<int> order(m_files.size(), -1);
    for (std::size_t k = 0; k < rows.size(); ++k)
        order[rows[k]] = int(listed + k);
    int from = 0;
    for (int &row : order) {
        if (row < 0)
            row = from++;
    }
    reorder(order);
}

int RawDataListModel::removeFiles(const QSet<QString> &names)
{
    if (names.isEmpty())
        return 0;
    // Collected in ascending order, as runsOf() needs. Names that are not listed add nothing; with
    // no match there are no runs, no signal goes out and 0 is returned.
    std::vector<std::size_t> leaving;
    for (std::size_t row = 0; row < m_files.size(); ++row) {
        if (names.contains(m_files[row].name))
            leaving.push_back(row);
    }
    const auto runs = runsOf(leaving);
    if (runs.size() <= kMostRunsOneByOne) {
        // From the bottom, so that the rows of the runs above stay where they are.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            const auto [first, count] = *run;
            beginRemoveRows(QModelIndex(), int(first), int(first + count - 1));
            m_files.erase(m_files.begin() + std::ptrdiff_t(first), m_files.begin() + std::ptrdiff_t(first + count));
            endRemoveRows();
        }
        return int(leaving.size());
    }
    // Many runs: those that go to the end, the others keep their order; then the end is cut.
    std::vector<int> order;
    order.reserve(m_files.size());
    std::size_t next = 0;
    // Of rows 0 to 4 with 1 and 3 leaving, order becomes 0, 2, 4, 1, 3; kept is then 3, and rows 3
    // and 4 are cut.
    for (std::size_t row = 0; row < m_files.size(); ++row) {
        if (next < leaving.size() && leaving[next] == row)
            ++next;
        else
            order.push_back(int(row));
    }
    for (std::size_t row : leaving)
        order.push_back(int(row));
    reorder(order);
    const int kept = int(m_files.size() - leaving.size());
    beginRemoveRows(QModelIndex(), kept, int(m_files.size()) - 1);
    m_files.resize(std::size_t(kept));
    endRemoveRows();
    return int(leaving.size());
}

void RawDataListModel::reorder(const std::vector<int> &order)
{
    // order holds each row exactly once, so ascending means unchanged, and views are spared a
    // layout change.
    if (std::is_sorted(order.begin(), order.end()))
        return;   // nothing moves
    // Must come before any row moves. Views may create persistent indexes in answer to it, which
    // is why the persistent list is read only afterwards.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> rowOf(order.size());
    std::vector<RawDataFileInfo> files;
    files.reserve(m_files.size());
    for (std::size_t row = 0; row < order.size(); ++row) {
        // rowOf is the inverse of order: order 2, 0, 1 gives rowOf 1, 2, 0, so the file that was
        // in row 0 is found in row 1.
        rowOf[std::size_t(order[row])] = int(row);
        files.push_back(std::move(m_files[std::size_t(order[row])]));
    }
    m_files = std::move(files);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    // These indexes still hold the old rows. Both lists must match entry by entry, so after is
    // filled in the sequence of before.
    for (const QModelIndex &index : before)
        after << createIndex(rowOf[std::size_t(index.row())], index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
