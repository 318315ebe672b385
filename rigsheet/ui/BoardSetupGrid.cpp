#include "ui/BoardSetupGrid.h"

#include <QHeaderView>

namespace rigsheet {

namespace {

QString cellText(const QTableWidget &grid, int row, int column)
{
    const QTableWidgetItem *cell = grid.item(row, column);
    return cell ? cell->text() : QString();
}

} // namespace

BoardSetupGrid::BoardSetupGrid(QWidget *parent)
    : QTableWidget(0, boardColumnCount, parent)
{
    setObjectName(QStringLiteral("sgBoardSetup"));
    setToolTip(QStringLiteral("Press Delete to delete the highlighted Row"));
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setHighlightSections(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(true);
    ensureRows(shownRowCount);
    setCellEditing(false);

    // Exactly the heading and the four board rows.
    int height = horizontalHeader()->sizeHint().height() + 2 * frameWidth();
    for (int row = 0; row < shownRowCount; ++row)
        height += rowHeight(row);
    setFixedHeight(height);
}

QStringList BoardSetupGrid::defaultHeadings()
{
    return {QStringLiteral("Board No"), QStringLiteral("Type"), QStringLiteral("Base Address"),
            QStringLiteral("No of Channels")};
}

void BoardSetupGrid::setHeadings(const QStringList &headings)
{
    setHorizontalHeaderLabels(headings);
}

QList<BoardRow> BoardSetupGrid::rows() const
{
    QList<BoardRow> result;
    for (int row = 0; row < rowCount(); ++row) {
        result.append({cellText(*this, row, 0), cellText(*this, row, 1), cellText(*this, row, 2),
                       cellText(*this, row, 3)});
    }
    return result;
}

void BoardSetupGrid::setRows(const QList<BoardRow> &rows)
{
    ensureRows(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const BoardRow &board = rows.at(row);
        item(row, 0)->setText(board.boardNumber);
        item(row, 1)->setText(board.boardType);
        item(row, 2)->setText(board.baseAddress);
        item(row, 3)->setText(board.channelCount);
    }
}

void BoardSetupGrid::setCellEditing(bool on)
{
    m_cellEditing = on;
    setSelectionMode(on ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
    setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::DoubleClicked
                       : QAbstractItemView::NoEditTriggers);
}

void BoardSetupGrid::ensureRows(int count)
{
    for (int row = rowCount(); row < count; ++row) {
        insertRow(row);
        for (int column = 0; column < boardColumnCount; ++column)
            setItem(row, column, new QTableWidgetItem);
    }
}

} // namespace rigsheet
