#pragma once

#include "core/SetupRecord.h"

#include <QList>
#include <QString>

namespace rigsheet {

// The computer boards table without any grid: board rows counted from 1 and
// the board count. Rows 1 to count are the boards in the order they were added
// or read. The table always holds at least the four rows the grid shows; a
// set-up file listing more boards adds further rows, which are held, moved and
// saved like the others. Cells are texts and are never converted to numbers.
class BoardTable
{
public:
    enum Column { BoardNumber = 0, Type = 1, BaseAddress = 2, ChannelCount = 3 };
    static constexpr int columnCount = 4;
    // Board rows the grid shows below its heading row.
    static constexpr int shownRows = 4;
    // Add Board appends no board once the count has reached this.
    static constexpr int maximumAddedBoards = 3;

    static inline const QString maximumMessage =
        QStringLiteral("       Sorry can not add any more boards.\r\nYou have reached the allowed maximum number.");
    static inline const QString duplicateMessage =
        QStringLiteral("      Board already exist.\r\nPlease choose a different one.");

    enum class AddOutcome { Added, Duplicate, EmptyType };

    BoardTable();
    // Rows as a Load left them; a count below 0 counts as 0.
    BoardTable(QList<BoardRow> rows, int count);

    int count() const { return m_count; }
    // At least shownRows.
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // Row `row` counted from 1; an empty row outside the table.
    BoardRow row(int row) const;
    const QList<BoardRow> &rows() const { return m_rows; }

    // Empty text outside the table.
    QString cell(int row, int column) const;
    // Writes one cell of a held row (an in-place edit); outside the table
    // nothing changes. The count is not touched.
    void setCell(int row, int column, const QString &text);

    // The information message that stops Add Board before the dialog opens:
    // the maximum message from three boards on, else the empty text.
    QString addRefusal() const;

    // Appends the dialog's board as row count + 1. Refused as Duplicate when a
    // row among 1..count has the same board number and type (whole texts, case
    // counting); refused as EmptyType when the type is empty. A refusal
    // changes nothing.
    AddOutcome append(const BoardRow &board);

    // DeleteBoardRow: removes row `row` and moves every later row up by one,
    // the last row becoming empty; the count drops by one. Does nothing (and
    // returns false) when the count is 0, `row` is not a held row or its board
    // number cell is empty.
    bool DeleteBoardRow(int row);

    static QString cellOf(const BoardRow &row, int column);
    static void setCellOf(BoardRow &row, int column, const QString &text);

private:
    QList<BoardRow> m_rows;
    int m_count = 0;
};

} // namespace rigsheet
