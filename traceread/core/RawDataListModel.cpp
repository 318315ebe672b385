#include "core/RawDataListModel.h"

#include "common/core/FileNameBytes.h"
#include "core/RawDataDateText.h"

#include <algorithm>

RawDataListModel::RawDataListModel(QObject *parent) : QAbstractTableModel(parent) {}

int RawDataListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_files.size());
}

int RawDataListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant RawDataListModel::data(const QModelIndex &index, int role) const
{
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

void RawDataListModel::replaceFiles(std::vector<RawDataFileInfo> files, bool initialSort)
{
    beginResetModel();
    const std::vector<int> order = initialSort ? m_sort.initialSort(files) : m_sort.lastSortOrder(files);
    m_files.clear();
    m_files.reserve(files.size());
    for (int from : order)
        m_files.push_back(std::move(files[std::size_t(from)]));
    endResetModel();
}

void RawDataListModel::columnClick(int column)
{
    reorder(m_sort.columnClick(column, m_files));
}

void RawDataListModel::addFiles(std::vector<RawDataFileInfo> files)
{
    if (files.empty())
        return;
    const std::size_t listed = m_files.size();
    beginInsertRows(QModelIndex(), int(listed), int(listed + files.size() - 1));
    m_files.insert(m_files.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    endInsertRows();
    reorder(m_sort.mergeOrder(m_files, listed));
}

int RawDataListModel::removeFiles(const QSet<QString> &names)
{
    if (names.isEmpty())
        return 0;
    // The rows that go move to the end, the others keep their order; then the end is cut.
    std::vector<int> order;
    std::vector<int> leaving;
    order.reserve(m_files.size());
    for (std::size_t row = 0; row < m_files.size(); ++row)
        (names.contains(m_files[row].name) ? leaving : order).push_back(int(row));
    if (leaving.empty())
        return 0;
    order.insert(order.end(), leaving.begin(), leaving.end());
    reorder(order);
    const int kept = int(m_files.size() - leaving.size());
    beginRemoveRows(QModelIndex(), kept, int(m_files.size()) - 1);
    m_files.resize(std::size_t(kept));
    endRemoveRows();
    return int(leaving.size());
}

void RawDataListModel::reorder(const std::vector<int> &order)
{
    if (std::is_sorted(order.begin(), order.end()))
        return;   // nothing moves
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> rowOf(order.size());
    std::vector<RawDataFileInfo> files;
    files.reserve(m_files.size());
    for (std::size_t row = 0; row < order.size(); ++row) {
        rowOf[std::size_t(order[row])] = int(row);
        files.push_back(std::move(m_files[std::size_t(order[row])]));
    }
    m_files = std::move(files);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after << createIndex(rowOf[std::size_t(index.row())], index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
