/*
 * Drives the computer boards page with key and mouse events and checks the bytes that end up in
 * Key.ini. A test writes a set-up file, opens the editor past the login dialog, loads, changes the
 * grid, saves and reads the file back. The add-a-board dialog is modal, so its answer has to be
 * queued before the click that opens it. The timer tick that matches the "Computer Boards" box to
 * the grid is called directly, which keeps the tests free of waiting.
 */
#include "EditorTestSupport.h"
#include "ModalAnswer.h"

#include "ui/BoardSetupGrid.h"
#include "ui/TAddBoardForm.h"
#include "ui/UseOptionsGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

using namespace rigsheet;
using namespace rigsheet::test;

namespace {

// The use flag follows from the argument: no boards gives ComputerBoards=0, board lines give 1.
// The section heading is written either way, so an empty argument leaves an empty [ComputerBoards]
// section.
QByteArray setupFile(const QByteArray &boards)
{
    return "[Use]\r\nInstrument1=1\r\nComputerBoards=" + QByteArray(boards.isEmpty() ? "0" : "1")
           + "\r\n[Instrument1]\r\nType=Model-05\r\nName=Line A\r\nComPort=1\r\nChannels=2\r\nTimeOut=5\r\n"
             "Configuration=Stack 4\r\nDSR=1\r\n[ComputerBoards]\r\n"
           + boards;
}

// Three boards fill the table to its maximum. The order matters to the restricted test, which
// edits the second line and expects its neighbours unchanged.
const QByteArray threeBoards = "Board#0=0,QVO-RELAY24,500,24\r\nBoard#1=0,ACRO917MB,100,4\r\n"
                               "Board#2=1,ACRO917MB,101,4\r\n";

class RigsheetEditorBoards : public EditorFixture
{
protected:
    // Answers the next add-a-board dialog: the board-number entry at
    // `position`, then OK.
    void answerAddBoardDialog(int position)
    {
        // The lambda runs later, when the dialog shows, so it takes a copy of `position`.
        answerModal<TAddBoardForm>([this, position](TAddBoardForm *dialog) {
            ++dialogsAnswered;
            auto *numbers = dialog->findChild<QComboBox *>("BoardNumComboBox");
            // Home makes `position` count from the first entry, whatever was selected before: 2
            // means two presses of Down and so the third entry.
            QTest::keyClick(numbers, Qt::Key_Home);
            for (int i = 0; i < position; ++i)
                QTest::keyClick(numbers, Qt::Key_Down);
            QTest::mouseClick(dialog->findChild<QPushButton *>("OkBitBtn"), Qt::LeftButton);
        });
    }

    static void clickAddBoard(TFormRigsheet &window)
    {
        QTest::mouseClick(child<QToolButton>(&window, "tbtnAddBoard"), Qt::LeftButton);
    }

    static BoardSetupGrid *grid(const TFormRigsheet &window) { return child<BoardSetupGrid>(&window, "sgBoardSetup"); }
    static QString boardCount(const TFormRigsheet &window) { return child<QLineEdit>(&window, "ebBoardCount")->text(); }

    int dialogsAnswered = 0;
};

// The acceptance path: a board added through the dialog, saved, loaded again.
TEST_F(RigsheetEditorBoards, AddedBoardIsSavedAndLoadedAgain)
{
    writeFile("Key.ini", setupFile({}));
    const auto window = openEditor();
    window->bbLoadClick();
    auto *tabs = child<QTabWidget>(window.get(), "pctInstrument");
    EXPECT_EQ(tabs->currentIndex(), 0);

    answerAddBoardDialog(2);
    clickAddBoard(*window);
    EXPECT_EQ(dialogsAnswered, 1);
    EXPECT_EQ(tabs->currentWidget()->objectName(), "tshBoards");
    EXPECT_EQ(grid(*window)->rows().first(), (BoardRow{"1", "ACRO917MB", "101", "4"}));
    EXPECT_EQ(boardCount(*window), "1");

    // One tick called by hand brings cbBoards into line with the board count before the save.
    window->DetailsCheckTimerTimer();
    EXPECT_TRUE(child<QCheckBox>(window.get(), "cbBoards")->isChecked());
    window->bbSaveClick();
    const QByteArray saved = readFile("Key.ini");
    EXPECT_TRUE(saved.contains("ComputerBoards=1\r\n"));
    EXPECT_TRUE(saved.contains("[ComputerBoards]\r\nBoard#0=1,ACRO917MB,101,4\r\n")) << saved.toStdString();

    // A second window has no rows of its own, so what it shows after the load came from the file.
    const auto again = openEditor();
    again->bbLoadClick();
    EXPECT_EQ(grid(*again)->rows().first(), (BoardRow{"1", "ACRO917MB", "101", "4"}));
    EXPECT_EQ(boardCount(*again), "1");
    EXPECT_TRUE(informationTexts().isEmpty());
}

TEST_F(RigsheetEditorBoards, DeletingTheLastBoardSavesNoBoardSection)
{
    writeFile("Key.ini", setupFile("Board#0=0,QVO-RELAY24,500,24\r\n"));
    const auto window = openEditor();
    window->bbLoadClick();
    // No row is chosen first: the key acts on the row that is current after the load, here the one
    // filled row.
    QTest::keyClick(grid(*window), Qt::Key_Delete);
    EXPECT_EQ(boardCount(*window), "0");
    window->DetailsCheckTimerTimer();
    EXPECT_FALSE(child<QCheckBox>(window.get(), "cbBoards")->isChecked());
    window->bbSaveClick();
    const QByteArray saved = readFile("Key.ini");
    EXPECT_TRUE(saved.contains("ComputerBoards=0\r\n"));
    EXPECT_FALSE(saved.contains("[ComputerBoards]")) << saved.toStdString();
}

// Three boards: the page is shown and the maximum message given, no dialog.
TEST_F(RigsheetEditorBoards, MaximumIsReportedOnTheBoardsPage)
{
    writeFile("Key.ini", setupFile(threeBoards));
    const auto window = openEditor();
    window->bbLoadClick();
    // No answer is queued, so a dialog opening here would be left waiting for input.
    clickAddBoard(*window);
    EXPECT_EQ(child<QTabWidget>(window.get(), "pctInstrument")->currentWidget()->objectName(), "tshBoards");
    EXPECT_EQ(informationTexts(), QStringList{BoardTable::maximumMessage});
    EXPECT_EQ(boardCount(*window), "3");
}

// A wrong login: board numbers and base addresses are overtyped and saved,
// Delete removes nothing, Add Board is gone.
TEST_F(RigsheetEditorBoards, RestrictedModeEditsAreSaved)
{
    writeFile("Key.ini", setupFile(threeBoards));
    const auto window = openEditor(LoginAnswer{"sites", "wrong"});
    ASSERT_TRUE(window->restricted());
    EXPECT_FALSE(child<QToolButton>(window.get(), "tbtnAddBoard")->isVisible());
    BoardSetupGrid *boards = grid(*window);
    EXPECT_TRUE(boards->cellEditing());

    boards->setFocus();
    QTest::keyClick(boards, Qt::Key_Delete);
    // Moves from the first row to the second, whose board number 0 is then overtyped with 2.
    QTest::keyClick(boards, Qt::Key_Down);
    QTest::keyClicks(boards, "2");
    QTest::mouseClick(boards->viewport(), Qt::LeftButton, {},
                      boards->visualRect(boards->model()->index(1, BoardTable::BaseAddress)).center());
    QTest::keyClick(boards, Qt::Key_F2);
    // Digits replace what stands in the cell one by one and the letter is dropped: 100 becomes 300
    // with the 3, then 310 with the 1.
    QTest::keyClicks(boards, "3a1");
    EXPECT_EQ(boardCount(*window), "3");

    window->bbSaveClick();
    const QByteArray saved = readFile("Key.ini");
    EXPECT_TRUE(saved.contains("[ComputerBoards]\r\nBoard#0=0,QVO-RELAY24,500,24\r\nBoard#1=2,ACRO917MB,310,4\r\n"
                               "Board#2=1,ACRO917MB,101,4\r\n"))
        << saved.toStdString();
}

} // namespace
