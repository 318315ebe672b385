/*
 * Asks the grid whether an edit is open on the cell and leaves other cells to the standard
 * painting. An edited cell gets a frame and its mask text, one character at a time, in the
 * option's colours. The edit state is only read here, so the grid has to request a repaint
 * whenever a digit or the caret changes.
 */
#include "ui/BoardCellDelegate.h"

#include "ui/BoardSetupGrid.h"

#include <QPainter>

namespace rigsheet {

BoardCellDelegate::BoardCellDelegate(BoardSetupGrid *grid)
    : QStyledItemDelegate(grid), m_grid(grid)
{
}

void BoardCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const MaskedDigitEdit *edit = m_grid->cellEdit(index);
    if (!edit) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    const QPalette &palette = option.palette;
    // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the -1.
    const QRect frame = option.rect.adjusted(0, 0, -1, -1);
    painter->save();
    painter->fillRect(option.rect, palette.base());
    painter->setPen(palette.color(QPalette::Highlight));
    painter->drawRect(frame);

    const QString shown = edit->display(QLatin1Char('_'));
    const QFontMetrics metrics(option.font);
    painter->setFont(option.font);
    const int left = frame.left() + 4;
    const int top = frame.top() + (frame.height() - metrics.height()) / 2;
    int x = left;
    for (int position = 0; position < shown.size(); ++position) {
        const QString character = shown.mid(position, 1);
        const QRect box(x, top, metrics.horizontalAdvance(character), metrics.height());
        const bool atCaret = position == edit->caret();
        if (atCaret)
            painter->fillRect(box, palette.highlight());
        painter->setPen(palette.color(atCaret ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(box, Qt::AlignCenter, character);
        // right() is the last pixel inside the box: with x 10 and width 7 it is 16, so the next
        // character starts at 17.
        x = box.right() + 1;
    }
    if (edit->caret() >= edit->length()) {
        painter->setPen(palette.color(QPalette::Text));
        painter->drawLine(x + 1, top, x + 1, top + metrics.height());
    }
    painter->restore();
}

} // namespace rigsheet
