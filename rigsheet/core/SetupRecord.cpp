/*
 * Maps board rows counted from 1 onto a list counted from 0.
 */
#include "core/SetupRecord.h"

namespace rigsheet {

BoardRow SetupRecord::boardRow(int row) const
{
    if (row < 1 || row > boardRows.size())
        return {};
    return boardRows.at(row - 1);
}

void SetupRecord::setBoardRow(int row, const BoardRow &value)
{
    if (row < 1)
        return;
    // Writing row 3 of an empty table appends three empty rows first.
    while (boardRows.size() < row)
        boardRows.append(BoardRow{});
    boardRows[row - 1] = value;
}

} // namespace rigsheet
