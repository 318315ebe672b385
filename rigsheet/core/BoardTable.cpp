/*
 * Keeps the board rows and, apart from them, the count of boards, with empty rows filling up the
 * grid. Callers number rows from 1 while the list counts from 0, hence the row - 1 at each access.
 * The limit on added boards is checked in addRefusal() alone, so it must be asked before append().
 */
#include "core/BoardTable.h"

#include <algorithm>

namespace rigsheet {

BoardTable::BoardTable()
    : m_rows(shownRows)
{
}

// The count may exceed the rows given: with two rows and a count of 6 the table is padded to four,
// and rows 5 and 6 read as empty.
BoardTable::BoardTable(QList<BoardRow> rows, int count)
    : m_rows(std::move(rows)), m_count(std::max(count, 0))
{
    while (m_rows.size() < shownRows)
        m_rows.append(BoardRow{});
}

BoardRow BoardTable::row(int row) const
{
    if (row < 1 || row > rowCount())
        return {};
    return m_rows.at(row - 1);
}

QString BoardTable::cell(int row, int column) const
{
    return cellOf(this->row(row), column);
}

void BoardTable::setCell(int row, int column, const QString &text)
{
    if (row < 1 || row > rowCount())
        return;
    setCellOf(m_rows[row - 1], column, text);
}

QString BoardTable::addRefusal() const
{
    return m_count >= maximumAddedBoards ? maximumMessage : QString();
}

BoardTable::AddOutcome BoardTable::append(const BoardRow &board)
{
    // Only the number and the type make a board: the same type may come
    // again under another number, another type may share number and address.
    for (int r = 1; r <= m_count; ++r) {
        const BoardRow existing = row(r);
        if (existing.boardNumber == board.boardNumber && existing.boardType == board.boardType)
            return AddOutcome::Duplicate;
    }
    if (board.boardType.isEmpty())
        return AddOutcome::EmptyType;
    // The new board takes the row after the last counted one. With a count of 2 it fills row 3 of
    // the four; with a count of 4 a fifth row is appended first.
    ++m_count;
    while (m_rows.size() < m_count)
        m_rows.append(BoardRow{});
    m_rows[m_count - 1] = board;
    return AddOutcome::Added;
}

bool BoardTable::DeleteBoardRow(int row)
{
    // An empty board number marks a filler row, which must not lower the count.
    if (m_count == 0 || row < 1 || row > rowCount() || m_rows.at(row - 1).boardNumber.isEmpty())
        return false;
    --m_count;
    // Removing one row and appending another keeps rowCount() unchanged, so the table stays at
    // least shownRows long.
    m_rows.removeAt(row - 1);
    m_rows.append(BoardRow{});
    return true;
}

QString BoardTable::cellOf(const BoardRow &row, int column)
{
    switch (column) {
    case BoardNumber:
        return row.boardNumber;
    case Type:
        return row.boardType;
    case BaseAddress:
        return row.baseAddress;
    case ChannelCount:
        return row.channelCount;
    default:
        return {};
    }
}

void BoardTable::setCellOf(BoardRow &row, int column, const QString &text)
{
    switch (column) {
    case BoardNumber:
        row.boardNumber = text;
        break;
    case Type:
        row.boardType = text;
        break;
    case BaseAddress:
        row.baseAddress = text;
        break;
    case ChannelCount:
        row.channelCount = text;
        break;
    default:
        break;
    }
}

} // namespace rigsheet
