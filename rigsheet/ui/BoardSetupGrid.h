#pragma once

#include "core/SetupRecord.h"

#include <QList>
#include <QStringList>
#include <QTableWidget>

namespace rigsheet {

// The board table sgBoardSetup: a heading row over four board rows of four
// columns (board number, type, base address, number of channels), no scroll
// bars. Board row 1 is the grid's first row under the headings. In full mode
// whole rows are highlighted and nothing is edited; restricted mode switches
// it to cell editing.
class BoardSetupGrid : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int boardColumnCount = 4;
    static constexpr int shownRowCount = 4;

    explicit BoardSetupGrid(QWidget *parent = nullptr);

    // "Board No", "Type", "Base Address", "No of Channels".
    static QStringList defaultHeadings();
    void setHeadings(const QStringList &headings);

    // Every board row in order (row 1 first), empty cells as empty texts.
    QList<BoardRow> rows() const;
    // Writes the rows from row 1 on; rows after them keep their texts. The
    // grid grows when a file lists more than four boards.
    void setRows(const QList<BoardRow> &rows);

    // Restricted mode: single cells are selected and edited in place.
    // Full mode (off): whole rows are selected and nothing is edited.
    void setCellEditing(bool on);
    bool cellEditing() const { return m_cellEditing; }

private:
    void ensureRows(int count);

    bool m_cellEditing = false;
};

} // namespace rigsheet
