#include "ui/BoardSetupGrid.h"
#include "ArrivingText.h"
#include "RealKeys.h"
#include "TestPrinters.h"

#include "common/RecordingMessageSink.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace rigsheet;
using common::RecordingMessageSink;

namespace {

const BoardRow relay{"0", "QVO-RELAY24", "500", "24"};
const BoardRow acro0{"0", "ACRO917MB", "100", "4"};
const BoardRow acro1{"1", "ACRO917MB", "101", "4"};
const BoardRow pci{"0", "PCI7256", "400", "16"};

// The grid on a page with its hidden count, as the window holds them.
class RigsheetBoardGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&page);
        grid = new BoardSetupGrid(&page);
        grid->setHeadings(BoardSetupGrid::defaultHeadings());
        count = new QLineEdit("0", &page);
        count->hide();
        grid->setCountEdit(count);
        layout->addWidget(grid);
        page.resize(520, 220);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        grid->setFocus();
    }

    void load(const QList<BoardRow> &rows, int boards)
    {
        grid->setRows(rows);
        count->setText(QString::number(boards));
    }

    // Board row `row` (from 1) and column as the grid shows it.
    QPoint cellCentre(int row, int column) const
    {
        return grid->visualRect(grid->model()->index(row - 1, column)).center();
    }
    void click(int row, int column) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(row, column)); }
    void key(Qt::Key k) { QTest::keyClick(grid, k); }
    void type(const char *text) { QTest::keyClicks(grid, text); }

    // The current cell as (board row, column).
    std::pair<int, int> current() const { return {grid->currentRow() + 1, grid->currentColumn()}; }
    QList<BoardRow> shown() const { return grid->rows().mid(0, 4); }

    QWidget page;
    BoardSetupGrid *grid = nullptr;
    QLineEdit *count = nullptr;
    RecordingMessageSink messages;
};

TEST_F(RigsheetBoardGrid, ShowsTheHeadingAndFourRowsWithRowOneHighlighted)
{
    EXPECT_EQ(grid->toolTip(), "Press Delete to delete the highlighted Row");
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(current(), std::make_pair(1, 0));
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(0, {}));
    // Every row is seen whole without scrolling.
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(3, 3))));
}

// Delete right after opening removes row 1; later rows move up, the last row
// ends empty, the highlight stays on row 1.
TEST_F(RigsheetBoardGrid, FullModeDeleteRemovesTheHighlightedRow)
{
    load({relay, acro0, acro1}, 3);
    key(Qt::Key_Delete);
    EXPECT_EQ(shown(), (QList<BoardRow>{acro0, acro1, {}, {}}));
    EXPECT_EQ(count->text(), "2");
    EXPECT_EQ(current().first, 1);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Board No");

    // An empty row and a zero count: nothing happens.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Delete);
    EXPECT_EQ(count->text(), "2");
    load({relay}, 0);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_Delete);
    EXPECT_EQ(grid->rows().first(), relay);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(RigsheetBoardGrid, TypeAndChannelCellsNeverBecomeCurrent)
{
    load({relay, acro0, acro1}, 3);
    click(2, BoardTable::Type);
    EXPECT_EQ(current(), std::make_pair(1, 0));
    click(3, BoardTable::ChannelCount);
    EXPECT_EQ(current(), std::make_pair(1, 0));
    key(Qt::Key_Right);
    key(Qt::Key_End);
    EXPECT_EQ(current(), std::make_pair(1, 0));
    key(Qt::Key_Delete);
    EXPECT_EQ(shown(), (QList<BoardRow>{acro0, acro1, {}, {}}));

    click(2, BoardTable::BaseAddress);
    EXPECT_EQ(current(), std::make_pair(2, 2));
    key(Qt::Key_Left);
    key(Qt::Key_Right);
    EXPECT_EQ(current(), std::make_pair(2, 2));
    key(Qt::Key_Up);
    EXPECT_EQ(current(), std::make_pair(1, 2));
}

// Nothing is editable in full mode: characters other than digits beep
// (Backspace, Enter and Esc type such characters), digits do nothing.
TEST_F(RigsheetBoardGrid, FullModeTypingOnlyBeeps)
{
    load({relay}, 1);
    type("7");
    EXPECT_EQ(messages.beeps(), 0);
    type("a");
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    key(Qt::Key_Backspace);
    key(Qt::Key_F2);
    EXPECT_EQ(messages.beeps(), 4);
    EXPECT_EQ(grid->rows().first(), relay);
    EXPECT_EQ(grid->cellEdit(grid->currentIndex()), nullptr);
}

TEST_F(RigsheetBoardGrid, RestrictedModeOvertypesUnderTheMasks)
{
    load({relay, acro0}, 2);
    grid->setCellEditing(true);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectItems);

    // A typed digit starts the edit and overtypes the one position.
    type("3");
    EXPECT_EQ(grid->rows().at(0).boardNumber, "3");
    type("4");   // no position left
    EXPECT_EQ(grid->rows().at(0).boardNumber, "3");
    EXPECT_EQ(messages.beeps(), 1);

    // Right does not reach the base address, a click does; F2 starts there.
    key(Qt::Key_Right);
    EXPECT_EQ(current(), std::make_pair(1, 0));
    click(1, BoardTable::BaseAddress);
    key(Qt::Key_F2);
    type("4");
    EXPECT_EQ(grid->rows().at(0).baseAddress, "400");
    // Backspace and Delete move the caret left, erasing nothing.
    key(Qt::Key_Backspace);
    key(Qt::Key_Delete);
    type("61");
    EXPECT_EQ(grid->rows().at(0).baseAddress, "610");
    // Enter and a letter only beep; the edit goes on.
    messages.clear();
    key(Qt::Key_Return);
    type("x");
    type("2");
    EXPECT_EQ(messages.beeps(), 2);
    EXPECT_EQ(grid->rows().at(0).baseAddress, "612");
    EXPECT_EQ(grid->rows().at(0).boardType, "QVO-RELAY24");

    // Down ends the edit; the next digit overtypes row 2 from its first position.
    key(Qt::Key_Down);
    EXPECT_EQ(grid->cellEdit(grid->model()->index(0, 2)), nullptr);
    type("7");
    EXPECT_EQ(grid->rows().at(1).baseAddress, "700");
    EXPECT_EQ(count->text(), "2");
    EXPECT_EQ(grid->rows().size(), 4);
}

// Real keyboard events: Delete and Backspace carry control characters and
// still only move the caret; keys held with Ctrl or Alt type no digit and
// do not beep, even where they carry one.
TEST_F(RigsheetBoardGrid, RealKeysInTheMaskedEditTypeOnlyDigits)
{
    using namespace common::test;
    load({relay}, 1);
    grid->setCellEditing(true);
    click(1, BoardTable::BaseAddress);
    typeText(grid, "61");
    press(grid, deleteKey);
    press(grid, backspaceKey);   // beeps: it types a character that is no digit
    typeText(grid, "2");
    EXPECT_EQ(grid->rows().at(0).baseAddress, "210");
    EXPECT_EQ(messages.beeps(), 1);

    messages.clear();
    for (const RealKey &command : {ctrlA, ctrlC, ctrlV, ctrlZ, RealKey{Qt::Key_7, Qt::AltModifier, "7"},
                                   RealKey{Qt::Key_9, Qt::ControlModifier, "9"}})
        press(grid, command);
    EXPECT_EQ(grid->rows().at(0), (BoardRow{"0", "QVO-RELAY24", "210", "24"}));
    EXPECT_EQ(messages.beeps(), 0);
    EXPECT_EQ(count->text(), "1");
}

// Characters that come by AltGr or from an input method are judged as typed
// ones: digits overtype, anything else beeps. Pastes and drops bring nothing.
TEST_F(RigsheetBoardGrid, DigitCellsJudgeCharactersHoweverTheyArrive)
{
    using namespace common::test;
    load({relay}, 1);
    grid->setCellEditing(true);
    for (const Arrival how : kArrivals) {
        SCOPED_TRACE(nameOf(how));
        click(1, BoardTable::BaseAddress);
        messages.clear();
        bring(grid, how, QString::fromUtf8("\u20ac\u00b2a"));
        EXPECT_EQ(grid->rows().at(0).baseAddress, "500");
        const bool typing = how == Arrival::AltGr || how == Arrival::InputMethod;
        EXPECT_EQ(messages.beeps(), typing ? 3 : 0);
        bring(grid, how, "321");
        EXPECT_EQ(grid->rows().at(0).baseAddress, typing ? "321" : "500");
        EXPECT_EQ(current(), std::make_pair(1, int(BoardTable::BaseAddress)));
        load({relay}, 1);
    }
}

// An edit that does not fill its mask keeps the cell; a digit typed into an
// empty row shows there while the count stays.
TEST_F(RigsheetBoardGrid, RestrictedModeKeepsIncompleteEditsOut)
{
    load({relay}, 1);
    grid->setCellEditing(true);
    click(2, BoardTable::BaseAddress);
    type("12");
    key(Qt::Key_Left);
    key(Qt::Key_Up);
    EXPECT_EQ(grid->rows().at(1).baseAddress, "");
    click(3, BoardTable::BoardNumber);
    type("5");
    EXPECT_EQ(grid->rows().at(2).boardNumber, "5");
    EXPECT_EQ(count->text(), "1");
}

TEST_F(RigsheetBoardGrid, RestrictedModeDeleteRemovesNoRow)
{
    load({relay, acro0}, 2);
    grid->setCellEditing(true);
    key(Qt::Key_Delete);
    EXPECT_EQ(shown(), (QList<BoardRow>{relay, acro0, {}, {}}));
    EXPECT_EQ(count->text(), "2");
    EXPECT_EQ(messages.beeps(), 0);
}

// A file listing five boards: the fifth is held out of sight and moves up
// when a row above it is deleted.
TEST_F(RigsheetBoardGrid, RowsBeyondTheFourthAreHeld)
{
    const BoardRow fifth{"2", "PCI7230", "400", "8"};
    load({relay, acro0, acro1, pci, fifth}, 5);
    EXPECT_EQ(grid->rows().size(), 5);
    EXPECT_TRUE(grid->isRowHidden(4));
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(current().first, 4);
    click(2, BoardTable::BoardNumber);
    key(Qt::Key_Delete);
    EXPECT_EQ(grid->rows(), (QList<BoardRow>{relay, acro1, pci, fifth, {}}));
    EXPECT_EQ(count->text(), "4");
}

TEST_F(RigsheetBoardGrid, AddBoardRowFollowsTheTableRules)
{
    int dialogs = 0;
    auto choosing = [&dialogs](std::optional<BoardRow> answer) {
        return [&dialogs, answer] {
            ++dialogs;
            return answer;
        };
    };

    grid->AddBoardRow(choosing(relay));
    grid->AddBoardRow(choosing(std::nullopt));          // Cancel
    grid->AddBoardRow(choosing(BoardRow{"1", "", "", ""}));  // no type
    grid->AddBoardRow(choosing(BoardRow{"0", "QVO-RELAY24", "510", "24"}));
    EXPECT_EQ(count->text(), "1");
    EXPECT_EQ(messages.texts(RecordingMessageSink::Kind::Information), QStringList{BoardTable::duplicateMessage});

    grid->AddBoardRow(choosing(acro0));
    grid->AddBoardRow(choosing(acro1));
    EXPECT_EQ(dialogs, 6);
    grid->AddBoardRow(choosing(pci));
    EXPECT_EQ(dialogs, 6);
    EXPECT_EQ(shown(), (QList<BoardRow>{relay, acro0, acro1, {}}));
    EXPECT_EQ(count->text(), "3");
    EXPECT_EQ(messages.texts(RecordingMessageSink::Kind::Information),
              (QStringList{BoardTable::duplicateMessage, BoardTable::maximumMessage}));
}

} // namespace
