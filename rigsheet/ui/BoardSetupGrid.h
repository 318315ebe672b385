#pragma once

#include "core/BoardGridRules.h"
#include "core/BoardTable.h"
#include "core/MaskedDigitEdit.h"
#include "core/SetupRecord.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QTableWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace rigsheet {

// The board table sgBoardSetup: a heading row over four board rows of four
// columns (board number, type, base address, number of channels), no scroll
// bars. Board row 1 is the grid's first row under the headings and is the
// highlighted row from the start. Rows after the fourth, from a file listing
// more boards, are held hidden: they move up when a row above is deleted and
// are saved like the others.
//
// The rules are BoardTable's and BoardGridRules'; the grid shows the rows and
// turns keys, characters and clicks into them:
// - "Type" and "No of Channels" never become the current cell;
// - Backspace acts as Left (and beeps, as it types no digit); keys held with
//   Ctrl or Alt type nothing, but AltGr sent as Ctrl+Alt types its character,
//   and what an input method commits is typed too; nothing is pasted or
//   dropped;
// - full mode: whole rows highlighted, nothing editable, Delete deletes the
//   highlighted row, any character but a digit beeps;
// - restricted mode: board number and base address are edited in place under
//   the masks "0" and "000"; F2 or a typed digit starts the edit, digits
//   overtype position by position, Backspace and Delete move the caret left,
//   Enter and Esc only beep. Each digit goes into the cell as it is typed once
//   it fills the mask; an edit left incomplete keeps the cell's text. Moving
//   to another cell or leaving the grid ends the edit.
class BoardSetupGrid : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int boardColumnCount = BoardTable::columnCount;
    static constexpr int shownRowCount = BoardTable::shownRows;

    // Runs the add-a-board dialog once: the chosen board after OK, else nullopt.
    using BoardChooser = std::function<std::optional<BoardRow>()>;

    explicit BoardSetupGrid(QWidget *parent = nullptr);

    // "Board No", "Type", "Base Address", "No of Channels".
    static QStringList defaultHeadings();
    void setHeadings(const QStringList &headings);

    // Every board row in order (row 1 first), empty cells as empty texts.
    QList<BoardRow> rows() const;
    // Writes the rows from row 1 on; rows after them keep their texts. The
    // grid grows (with hidden rows) when a file lists more than four boards.
    void setRows(const QList<BoardRow> &rows);

    // The board count is the text of the hidden edit ebBoardCount; the grid
    // reads and writes it there. Without one the count is 0.
    void setCountEdit(QLineEdit *countEdit);
    int boardCount() const;

    // Restricted mode (on): single cells, edited in place. Full mode (off):
    // whole rows highlighted, nothing edited.
    void setCellEditing(bool on);
    bool cellEditing() const { return m_cellEditing; }

    // Add Board: the maximum message from three boards on (the dialog is not
    // run), else the dialog; then the duplicate message, or the chosen board
    // as row count + 1. Cancel and an empty type change nothing.
    void AddBoardRow(const BoardChooser &choose);
    // Removes the highlighted row (when it holds a board number and the count
    // is above 0); the highlight stays on that row.
    void DeleteBoardRow();

    // The in-place edit of `index`, or nullptr when that cell is not edited.
    const MaskedDigitEdit *cellEdit(const QModelIndex &index) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    BoardGridRules::Mode mode() const;
    BoardTable table() const;
    void showTable(const BoardTable &table);
    void ensureRows(int count);

    void sgBoardSetupKeyDown(const QKeyEvent &event);
    void sgBoardSetupKeyPress(QChar character);
    // Lets the grid move its current cell as for `key`.
    void navigate(int key, Qt::KeyboardModifiers modifiers);
    // A click that would make a refused cell current: the grid takes the
    // focus, the current cell stays.
    bool refusesClickAt(const QPoint &position);

    void startEdit();
    bool moveCaret(int key);
    void typeDigit(QChar digit);
    void endEdit();

    bool m_cellEditing = false;
    QLineEdit *m_countEdit = nullptr;
    std::optional<MaskedDigitEdit> m_edit;
    QPersistentModelIndex m_editCell;
};

} // namespace rigsheet
