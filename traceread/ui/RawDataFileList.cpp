#include "ui/RawDataFileList.h"

#include "common/core/FileNameBytes.h"
#include "core/RawDataDateText.h"
#include "core/RawDataFolder.h"
#include "ui/TracereadIcons.h"

#include <QHeaderView>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDesignCharacterWidth = 5.0;
// A row's file name as the system knows it; the caption shows it.
constexpr int kFileNameRole = Qt::UserRole;

QIcon markerIcon(RawDataListSort::Marker marker)
{
    switch (marker) {
    case RawDataListSort::Marker::Ascending: return tracereadIcon(TracereadImage::SortAscending);
    case RawDataListSort::Marker::Descending: return tracereadIcon(TracereadImage::SortDescending);
    case RawDataListSort::Marker::None: break;
    }
    return QIcon();
}

} // namespace

RawDataFileList::RawDataFileList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("lvRawData"));
    setToolTip(QStringLiteral("Click column to sort by name or date"));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setMinimumWidth(scaled(kListMinimumWidth));
    setMaximumWidth(scaled(kListMaximumWidth));
    setTextElideMode(Qt::ElideMiddle);

    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Date")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);   // the list keeps no order of its own

    QHeaderView *head = header();
    head->setSectionsMovable(false);
    head->setSectionsClickable(true);
    head->setStretchLastSection(false);
    head->setMinimumSectionSize(1);
    head->setSectionResizeMode(0, QHeaderView::Fixed);
    head->setSectionResizeMode(1, QHeaderView::Interactive);
    setColumnWidth(0, scaled(kNameWidth));
    setColumnWidth(1, scaled(kDateWidth));
    connect(head, &QHeaderView::sectionResized, this, &RawDataFileList::keepWidthsInLimits);

    // The selection stays as plain to see when the focus is elsewhere.
    QPalette colours = palette();
    colours.setBrush(QPalette::Inactive, QPalette::Highlight, colours.brush(QPalette::Active, QPalette::Highlight));
    colours.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     colours.brush(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);

    showMarkers();
}

int RawDataFileList::scaled(int pixels) const
{
    const double factor = std::max(1.0, fontMetrics().averageCharWidth() / kDesignCharacterWidth);
    return int(std::lround(pixels * factor));
}

void RawDataFileList::keepWidthsInLimits(int column, int, int newSize)
{
    const int minimum = scaled(column == 0 ? kNameWidth : kDateMinimumWidth);
    const int maximum = scaled(column == 0 ? kNameWidth : kDateWidth);
    if (newSize < minimum || newSize > maximum)
        header()->resizeSection(column, std::clamp(newSize, minimum, maximum));
}

void RawDataFileList::FillRawDataList(bool clear, const QString &folder)
{
    if (clear)
        QTreeWidget::clear();
    QList<QTreeWidgetItem *> rows;
    for (const RawDataFileInfo &file : findRawDataFiles(folder))
        rows.append(rowOf(file));
    addTopLevelItems(rows);
}

QTreeWidgetItem *RawDataFileList::rowOf(const RawDataFileInfo &file)
{
    auto *row = new QTreeWidgetItem({common::shownFileName(file.name), rawDataDateText(file.lastWrite)});
    row->setData(0, kFileNameRole, file.name);   // the name's bytes, for the load
    row->setIcon(0, tracereadIcon(TracereadImage::RawDataFile));
    return row;
}

void RawDataFileList::addNewFiles(const QString &folder)
{
    const QStringList listed = fileNames();
    for (const RawDataFileInfo &file : findRawDataFiles(folder)) {
        if (listed.contains(file.name))
            continue;
        QTreeWidgetItem *row = rowOf(file);
        const std::size_t at = m_sort.insertionIndex(entries(), {row->text(0), {row->text(1)}});
        insertTopLevelItem(int(at), row);
    }
}

std::vector<RawDataListEntry> RawDataFileList::entries() const
{
    std::vector<RawDataListEntry> list;
    list.reserve(std::size_t(topLevelItemCount()));
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = topLevelItem(i);
        list.push_back({row->text(0), {row->text(1)}});
    }
    return list;
}

void RawDataFileList::reorder(const std::vector<int> &order)
{
    // Taking the rows out loses their selection: note it and give it back.
    QTreeWidgetItem *current = currentItem();
    const QList<QTreeWidgetItem *> selected = selectedItems();
    const QList<QTreeWidgetItem *> taken = invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(taken.size());
    for (int index : order)
        rows.append(taken.at(index));
    addTopLevelItems(rows);
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem *row : selected)
        row->setSelected(true);
}

void RawDataFileList::showMarkers()
{
    headerItem()->setIcon(0, markerIcon(m_sort.nameMarker()));
    headerItem()->setIcon(1, markerIcon(m_sort.dateMarker()));
}

void RawDataFileList::initialSort()
{
    reorder(m_sort.initialSort(entries()));
    showMarkers();
}

void RawDataFileList::columnClick(int column)
{
    reorder(m_sort.columnClick(column, entries()));
    showMarkers();
}

QStringList RawDataFileList::selectedFileNames() const
{
    QStringList names;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->isSelected())
            names << topLevelItem(i)->data(0, kFileNameRole).toString();
    }
    return names;
}

QStringList RawDataFileList::fileNames() const
{
    QStringList names;
    for (int i = 0; i < topLevelItemCount(); ++i)
        names << topLevelItem(i)->data(0, kFileNameRole).toString();
    return names;
}
