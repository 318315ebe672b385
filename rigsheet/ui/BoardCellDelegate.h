#pragma once

#include <QStyledItemDelegate>

namespace rigsheet {

class BoardSetupGrid;

// Draws the board grid's cells; the cell under an in-place edit is drawn as
// an edit field: its mask positions, "_" where empty, the position the next
// digit overtypes highlighted (a caret after the last position).
class BoardCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit BoardCellDelegate(BoardSetupGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    BoardSetupGrid *m_grid;
};

} // namespace rigsheet
