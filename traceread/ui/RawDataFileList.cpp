/*
 * Shows a folder's recordings in a two-column tree view, driven by reports from a background
 * scanner. listFolder() creates the scanner and asks for a whole listing, refresh() asks for
 * another, and folderMayHaveChanged() asks for a look at what differs. The answers meet in
 * apply(), which replaces the rows or adds and removes some, and tells the outcome through
 * filled() or statusMessage(). After a whole listing or a header click, showMarkers() copies the
 * model's sort state into the header.
 */
#include "ui/RawDataFileList.h"

#include "common/core/FileNameBytes.h"
#include "ui/TracereadIcons.h"

#include <QHeaderView>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDesignCharacterWidth = 5.0;

QVariant markerPicture(RawDataListSort::Marker marker)
{
    switch (marker) {
    case RawDataListSort::Marker::Ascending: return tracereadIcon(TracereadImage::SortAscending);
    case RawDataListSort::Marker::Descending: return tracereadIcon(TracereadImage::SortDescending);
    case RawDataListSort::Marker::None: break;
    }
    // An invalid QVariant takes the picture off a header that no longer leads the sort.
    return QVariant();
}

} // namespace

RawDataFileList::RawDataFileList(QWidget *parent) : QTreeView(parent), m_model(new RawDataListModel(this))
{
    setObjectName(QStringLiteral("lvRawData"));
    setToolTip(QStringLiteral("Click column to sort by name or date"));
    // The font has to be set before the first scaled() call, which measures it.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setMinimumWidth(scaled(kListMinimumWidth));
    setMaximumWidth(scaled(kListMaximumWidth));
    setTextElideMode(Qt::ElideMiddle);

    // One picture for every row.
    m_model->setNamePicture(tracereadIcon(TracereadImage::RawDataFile));
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);   // the list sorts only when told to

    QHeaderView *head = header();
    head->setSectionsMovable(false);
    head->setSectionsClickable(true);
    head->setStretchLastSection(false);
    // Leaves the lower limit to keepWidthsInLimits() instead of the style's own minimum.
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

RawDataFileList::~RawDataFileList() = default;

int RawDataFileList::scaled(int pixels) const
{
    // An average character of 6 pixels gives 6 / 5 = 1.2, so 125 becomes 150. One of 4 pixels
    // would give 0.8, which is raised to 1.0: the sizes never shrink below the design.
    const double factor = std::max(1.0, fontMetrics().averageCharWidth() / kDesignCharacterWidth);
    return int(std::lround(pixels * factor));
}

void RawDataFileList::keepWidthsInLimits(int column, int, int newSize)
{
    // For the name column both limits are the same, so any other width snaps back. At factor 1 a
    // date column dragged to 90 returns to 100. resizeSection() leads here once more, but the
    // width then lies within the limits and the recursion ends.
    const int minimum = scaled(column == 0 ? kNameWidth : kDateMinimumWidth);
    const int maximum = scaled(column == 0 ? kNameWidth : kDateWidth);
    if (newSize < minimum || newSize > maximum)
        header()->resizeSection(column, std::clamp(newSize, minimum, maximum));
}

void RawDataFileList::listFolder(const QString &folder)
{
    m_folder = folder;
    m_scanner = std::make_unique<RawDataFolderScanner>(
        folder, [this](RawDataFolderScanner::Report report) { apply(std::move(report)); });
    listWhole();
}

void RawDataFileList::refresh()
{
    // Before listFolder() there is nothing to list anew, and no filled() follows.
    if (!m_scanner)
        return;
    m_initialSortOnFill = true;
    listWhole();
}

void RawDataFileList::listWhole()
{
    // Sorted on the scanner's thread as the rows will stand, unless a header is clicked meanwhile.
    m_scanner->listWhole(m_initialSortOnFill ? RawDataListSort() : sortState());
    // Stays until apply() has received the last whole listing asked for.
    viewport()->setCursor(Qt::BusyCursor);
}

bool RawDataFileList::isFilling() const
{
    return m_scanner && m_scanner->listingWhole();
}

void RawDataFileList::folderMayHaveChanged()
{
    if (m_scanner)
        m_scanner->lookForChanges();
}

void RawDataFileList::apply(RawDataFolderScanner::Report report)
{
    using Status = RawDataFolderContents::Status;
    if (report.kind == RawDataFolderScanner::Report::Kind::Whole) {
        m_model->replaceFiles(std::move(report.files), m_initialSortOnFill, report.orderedBy);
        showMarkers();
        m_folderTold = false;
        // With another whole listing still under way, these rows are shown but the initial sort,
        // the busy cursor and filled() wait for that one.
        if (!isFilling()) {
            m_initialSortOnFill = false;
            viewport()->unsetCursor();
            emit filled();
        }
        return;
    }
    const int removed = m_model->removeFiles(report.removed);
    m_model->addFiles(std::move(report.files));
    const QString folder = common::shownFileName(m_folder);
    // One message at most per report, and the folder's state goes before the count of removed
    // rows: a folder that vanished with 40 files says so instead of naming 40 recordings.
    // m_folderTold lets the next good report announce the return once.
    if (report.status == Status::Missing) {
        m_folderTold = true;
        emit statusMessage(QStringLiteral("Folder gone: ") + folder);
    } else if (report.status == Status::Unreadable) {
        m_folderTold = true;
        emit statusMessage(QStringLiteral("Folder cannot be read: ") + folder);
    } else if (m_folderTold) {
        m_folderTold = false;
        emit statusMessage(QStringLiteral("Folder listed again: ") + folder);
    } else if (removed == 1) {
        emit statusMessage(QStringLiteral("Gone from the folder: ") + common::shownFileName(*report.removed.begin()));
    } else if (removed > 1) {
        emit statusMessage(QStringLiteral("Gone from the folder: %1 recordings").arg(removed));
    }
}

void RawDataFileList::showMarkers()
{
    m_model->setHeaderData(0, Qt::Horizontal, markerPicture(sortState().nameMarker()), Qt::DecorationRole);
    m_model->setHeaderData(1, Qt::Horizontal, markerPicture(sortState().dateMarker()), Qt::DecorationRole);
}

void RawDataFileList::columnClick(int column)
{
    m_model->columnClick(column);
    showMarkers();
}

QStringList RawDataFileList::selectedFileNames() const
{
    QModelIndexList rows = selectionModel()->selectedRows();
    // selectedRows() promises no order, so the rows are sorted to give the names top to bottom.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList names;
    names.reserve(rows.size());
    for (const QModelIndex &row : rows)
        names << m_model->files()[std::size_t(row.row())].name;
    return names;
}

QStringList RawDataFileList::fileNames() const
{
    return m_model->fileNames();
}
