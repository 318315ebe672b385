/*
 * Checks the board rules without a window: BoardTable holds the rows and a separate count,
 * BoardGridRules decides what keys, characters and columns do in each mode, and MaskedDigitEdit
 * runs one cell edit. The table's rows are numbered from 1, and the count, not the filled rows,
 * decides where a board is added and which rows are compared. Most cases therefore set rows and
 * count apart from each other and check both afterwards.
 */
#include "core/BoardGridRules.h"
#include "core/BoardTable.h"
#include "core/MaskedDigitEdit.h"
#include "TestPrinters.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

using namespace rigsheet;

namespace {

using Outcome = BoardTable::AddOutcome;
using Mode = BoardGridRules::Mode;
using KeyRole = BoardGridRules::KeyRole;

// Any two of these can stand in one table: three share number 0 but differ in type, and the two
// ACRO917MB rows differ in number.
const BoardRow relay{"0", "QVO-RELAY24", "500", "24"};
const BoardRow acro0{"0", "ACRO917MB", "100", "4"};
const BoardRow acro1{"1", "ACRO917MB", "101", "4"};
const BoardRow nudaq{"0", "PCI7256", "400", "16"};

TEST(RigsheetBoardTable, MessagesAreExactlyTheOperatorsTexts)
{
    EXPECT_EQ(BoardTable::maximumMessage,
              QString("       Sorry can not add any more boards.\r\nYou have reached the allowed maximum number."));
    EXPECT_EQ(BoardTable::duplicateMessage, QString("      Board already exist.\r\nPlease choose a different one."));
}

// The table has four rows but adding stops at a count of three, so the fourth row can be filled
// from a file and not by adding. An empty addRefusal means another board may be added.
TEST(RigsheetBoardTable, AddsUpToThreeBoardsAsRowsAfterTheCount)
{
    BoardTable table;
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.addRefusal(), QString());
    EXPECT_EQ(table.append(relay), Outcome::Added);
    EXPECT_EQ(table.append(acro0), Outcome::Added);
    EXPECT_EQ(table.addRefusal(), QString());
    EXPECT_EQ(table.append(acro1), Outcome::Added);
    EXPECT_EQ(table.count(), 3);
    EXPECT_EQ(table.rows(), (QList<BoardRow>{relay, acro0, acro1, {}}));
    EXPECT_EQ(table.addRefusal(), BoardTable::maximumMessage);
}

TEST(RigsheetBoardTable, FourBoardsFromAFileAreRefusedMoreToo)
{
    // The limit has to hold for counts above three as well; a test for exactly three would let a
    // fifth board in here.
    const BoardTable table({relay, acro0, acro1, nudaq}, 4);
    EXPECT_EQ(table.addRefusal(), BoardTable::maximumMessage);
}

// Only board number and type make a duplicate, compared as whole texts with
// regard to case; a refused board changes nothing.
TEST(RigsheetBoardTable, DuplicateTestComparesNumberAndType)
{
    struct Case
    {
        const char *name;
        BoardRow second;
        Outcome outcome;
    };
    const Case cases[] = {
        {"same number and type", {"0", "ACRO917MB", "300", "8"}, Outcome::Duplicate},
        {"same type, other number", {"1", "ACRO917MB", "100", "4"}, Outcome::Added},
        {"other type, same number and address", {"0", "QVO-RELAY24", "100", "4"}, Outcome::Added},
        {"type in other case", {"0", "acro917mb", "100", "4"}, Outcome::Added},
        {"number with a blank", {"0 ", "ACRO917MB", "100", "4"}, Outcome::Added},
        {"empty type", {"2", "", "", ""}, Outcome::EmptyType},
    };
    for (const Case &c : cases) {
        BoardTable table;
        ASSERT_EQ(table.append(acro0), Outcome::Added);
        EXPECT_EQ(table.append(c.second), c.outcome) << c.name;
        const int expectedCount = c.outcome == Outcome::Added ? 2 : 1;
        EXPECT_EQ(table.count(), expectedCount) << c.name;
        // Row 2 is where the new board would go, so a refusal must leave it empty as well as leave
        // the count at 1.
        EXPECT_EQ(table.row(2), c.outcome == Outcome::Added ? c.second : BoardRow{}) << c.name;
    }
}

// The duplicate test runs before the empty-type test: a dialog that gives an
// empty type and the number of a row with an empty type is a duplicate.
TEST(RigsheetBoardTable, DuplicateTestComesBeforeTheEmptyTypeTest)
{
    BoardTable table({{"0", "", "300", "8"}}, 1);
    EXPECT_EQ(table.append({"0", "", "", ""}), Outcome::Duplicate);
}

// A Load may leave rows after the count filled: adding still writes row
// count + 1 and only rows 1..count take part in the duplicate test.
TEST(RigsheetBoardTable, AddWritesTheRowAfterTheCountOverWhateverIsThere)
{
    BoardTable table({relay, acro0}, 1);
    // acro0 already stands in row 2, but with a count of 1 only relay is compared, so this is no
    // duplicate. It is written over row 2, the count becomes 2, and the next board goes to row 3.
    EXPECT_EQ(table.append(acro0), Outcome::Added);
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(table.append({"9", "X", "1", "1"}), Outcome::Added);
    EXPECT_EQ(table.rows(), (QList<BoardRow>{relay, acro0, {"9", "X", "1", "1"}, {}}));
}

// A row is deleted only if the count is above 0 and the row has a board number; otherwise rows and
// count both stay. After a deletion the list keeps its length, because an empty row is put at the
// end: with five rows held, deleting row 2 leaves four boards and one empty row.
TEST(RigsheetBoardTable, DeleteMovesTheLaterRowsUp)
{
    struct Case
    {
        const char *name;
        BoardTable table;
        int row;
        bool deleted;
        QList<BoardRow> rows;
        int count;
    };
    const Case cases[] = {
        {"first of three", BoardTable({relay, acro0, acro1}, 3), 1, true, {acro0, acro1, {}, {}}, 2},
        {"middle of three", BoardTable({relay, acro0, acro1}, 3), 2, true, {relay, acro1, {}, {}}, 2},
        {"last of three", BoardTable({relay, acro0, acro1}, 3), 3, true, {relay, acro0, {}, {}}, 2},
        {"last grid row", BoardTable({relay, acro0, acro1, nudaq}, 4), 4, true, {relay, acro0, acro1, {}}, 3},
        {"the only board", BoardTable({relay}, 1), 1, true, {{}, {}, {}, {}}, 0},
        {"empty row", BoardTable({relay}, 1), 2, false, {relay, {}, {}, {}}, 1},
        {"count 0", BoardTable({relay}, 0), 1, false, {relay, {}, {}, {}}, 0},
        {"empty board number", BoardTable({{"", "X", "1", "2"}, relay}, 2), 1, false, {{"", "X", "1", "2"}, relay, {}, {}}, 2},
        {"heading row", BoardTable({relay}, 1), 0, false, {relay, {}, {}, {}}, 1},
        // Rows beyond the fourth, from a file, move up like the others.
        {"held fifth row", BoardTable({relay, acro0, acro1, nudaq, {"2", "Y", "3", "4"}}, 5), 2, true,
         {relay, acro1, nudaq, {"2", "Y", "3", "4"}, {}}, 4},
    };
    for (const Case &c : cases) {
        // Deleting changes the table, and the cases are const, so each one works on a copy.
        BoardTable table = c.table;
        EXPECT_EQ(table.DeleteBoardRow(c.row), c.deleted) << c.name;
        EXPECT_EQ(table.rows(), c.rows) << c.name;
        EXPECT_EQ(table.count(), c.count) << c.name;
    }
}

// Editing a cell is not adding a board: a number typed into empty row 2 shows there while the
// count stays 1. A row number past the end, such as 9, is ignored and does not lengthen the table.
TEST(RigsheetBoardTable, CellsAreEditedWithoutTouchingTheCount)
{
    BoardTable table({relay}, 1);
    table.setCell(1, BoardTable::BaseAddress, "510");
    table.setCell(2, BoardTable::BoardNumber, "7");
    table.setCell(9, BoardTable::BoardNumber, "7");
    EXPECT_EQ(table.row(1), (BoardRow{"0", "QVO-RELAY24", "510", "24"}));
    EXPECT_EQ(table.cell(2, BoardTable::BoardNumber), "7");
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.count(), 1);
}

TEST(RigsheetBoardGridRules, KeysCharactersColumnsAndMasks)
{
    // Backspace moves left in both modes, while Delete depends on the mode: it removes a row in
    // full mode and only moves left in restricted mode, where cells are being edited.
    EXPECT_EQ(BoardGridRules::keyRole(Qt::Key_Backspace, Mode::Full), KeyRole::Left);
    EXPECT_EQ(BoardGridRules::keyRole(Qt::Key_Backspace, Mode::Restricted), KeyRole::Left);
    EXPECT_EQ(BoardGridRules::keyRole(Qt::Key_Delete, Mode::Full), KeyRole::DeleteRow);
    EXPECT_EQ(BoardGridRules::keyRole(Qt::Key_Delete, Mode::Restricted), KeyRole::Left);
    EXPECT_EQ(BoardGridRules::keyRole(Qt::Key_Left, Mode::Full), KeyRole::AsTyped);
    EXPECT_EQ(BoardGridRules::keyRole(Qt::Key_Return, Mode::Restricted), KeyRole::AsTyped);

    for (char c = '0'; c <= '9'; ++c)
        EXPECT_TRUE(BoardGridRules::acceptsCharacter(QLatin1Char(c))) << c;
    // The last character, U+0663, is an Arabic-Indic digit that QChar::isDigit accepts. Only ASCII
    // 0 to 9 may pass, so a test by Unicode class would be too wide.
    for (const QChar c : {QChar('a'), QChar(' '), QChar('-'), QChar('\b'), QChar('\r'), QChar(0x1B), QChar(0x0663)})
        EXPECT_FALSE(BoardGridRules::acceptsCharacter(c)) << int(c.unicode());

    // The columns that can become current, 0 and 2, are the same ones that have a mask; the empty
    // masks belong to columns the user cannot enter.
    EXPECT_EQ((std::array{BoardGridRules::canBecomeCurrent(0), BoardGridRules::canBecomeCurrent(1),
                          BoardGridRules::canBecomeCurrent(2), BoardGridRules::canBecomeCurrent(3)}),
              (std::array{true, false, true, false}));
    EXPECT_EQ((QStringList{BoardGridRules::editMask(0), BoardGridRules::editMask(1), BoardGridRules::editMask(2),
                           BoardGridRules::editMask(3)}),
              (QStringList{"0", "", "000", ""}));
}

// Typed digits overtype position by position; an edit that leaves the mask
// unfilled, or types nothing, keeps the cell's text.
TEST(RigsheetMaskedDigitEdit, OvertypesPositionByPosition)
{
    struct Case
    {
        const char *name;
        const char *mask;
        const char *cell;
        const char *keys;   // digits and letters are typed, '<' is Left, '>' is Right
        const char *shown;
        int caret;
        const char *result;
    };
    // The caret runs from 0 to the mask length. In "12<<9" the digits give 120 with the caret at
    // 2, two moves left bring it to 0, and 9 makes 920 with the caret at 1. A cell text longer
    // than the mask shows only its first three characters, yet 1000 comes back whole if nothing is
    // typed. In 0x3 the x shows as a blank; moving right and typing 9 fills it and gives 093.
    const Case cases[] = {
        {"base address overtyped", "000", "300", "45", "450", 2, "450"},
        {"all three", "000", "300", "123", "123", 3, "123"},
        {"no room after the last", "000", "300", "1234", "123", 3, "123"},
        {"left then overtype", "000", "300", "12<<9", "920", 1, "920"},
        {"left stops at the first", "000", "300", "<<<7", "700", 1, "700"},
        {"right then overtype", "000", "300", ">>5", "305", 3, "305"},
        {"letters refused", "000", "300", "a4x", "400", 1, "400"},
        {"board number", "0", "1", "3", "3", 1, "3"},
        {"empty board number", "0", "", "2", "2", 1, "2"},
        {"empty address left incomplete", "000", "", "12", "12_", 2, ""},
        {"nothing typed keeps a long text", "000", "1000", "", "100", 0, "1000"},
        {"non-digit cell text shows a blank", "000", "0x3", "", "0_3", 0, "0x3"},
        {"blank filled", "000", "0x3", ">9", "093", 2, "093"},
    };
    for (const Case &c : cases) {
        MaskedDigitEdit edit(QString::fromLatin1(c.mask), QString::fromLatin1(c.cell));
        for (const char *k = c.keys; *k; ++k) {
            if (*k == '<')
                edit.moveLeft();
            else if (*k == '>')
                edit.moveRight();
            else
                edit.type(QLatin1Char(*k));
        }
        // The display and the result are checked apart because they can differ: with an empty cell
        // and the keys 12, the display is 12_ but the result is still the empty cell text.
        EXPECT_EQ(edit.display(QLatin1Char('_')), QString::fromLatin1(c.shown)) << c.name;
        EXPECT_EQ(edit.caret(), c.caret) << c.name;
        EXPECT_EQ(edit.result(), QString::fromLatin1(c.result)) << c.name;
    }
}

// The return value tells whether the digit was taken. A refused letter leaves the caret in place,
// so 6 still fits; after it the single position is used up and 7 is refused without changing the
// result.
TEST(RigsheetMaskedDigitEdit, RefusesWhatItDoesNotTake)
{
    MaskedDigitEdit edit("0", "5");
    EXPECT_FALSE(edit.type('x'));
    EXPECT_TRUE(edit.type('6'));
    EXPECT_FALSE(edit.type('7'));
    EXPECT_EQ(edit.result(), "6");
}

} // namespace
