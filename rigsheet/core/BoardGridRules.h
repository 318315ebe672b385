#pragma once

#include <QChar>
#include <QString>

namespace rigsheet {

// How the board grid treats keys, typed characters, cell selection and
// in-place editing. Columns count from 0, as in BoardTable.
class BoardGridRules
{
public:
    // Full mode: whole rows highlighted, nothing editable, Delete deletes the
    // highlighted row. Restricted mode: board numbers and base addresses are
    // edited in place, no row is ever deleted.
    enum class Mode { Full, Restricted };

    // What a key does before the grid handles it.
    enum class KeyRole { AsTyped, Left, DeleteRow };

    // sgBoardSetupKeyDown: Backspace acts as Left in both modes; Delete acts
    // as Left in restricted mode and deletes the highlighted row in full mode.
    // So an in-place edit never loses a digit to either key. `key` is a Qt::Key.
    static KeyRole keyRole(int key, Mode mode);

    // sgBoardSetupKeyPress: only the digits 0 to 9 get through; anything else
    // (also what Backspace, Enter and Esc type) is dropped with a beep.
    static bool acceptsCharacter(QChar character);

    // sgBoardSetupSelectCell: "Type" and "No of Channels" never become the
    // current cell, neither by a click nor by a key.
    static bool canBecomeCurrent(int column);

    // sgBoardSetupGetEditMask: "0" (one digit) for a board number, "000"
    // (three digits) for a base address, the empty text for the other columns.
    static QString editMask(int column);
};

} // namespace rigsheet
