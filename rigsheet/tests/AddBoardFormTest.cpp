/*
 * Tests the dialog for adding a board through its widgets, found by object name, with simulated
 * keys and clicks. The fixture gives each test an empty temporary folder as the root for cb.cfg,
 * and a test adds files or a device walker to `sources` before it opens the form. The form builds
 * its lists from these sources, and the tests compare the list entries, the chosen row and the
 * recorded messages. Sources must be in place before open() or TAddBoardForm::choose(), because
 * the lists are built on showing.
 */
#include "ui/TAddBoardForm.h"
#include "ListedDevices.h"
#include "ModalAnswer.h"
#include "TestPrinters.h"

#include "common/core/ApplicationTitle.h"
#include "common/RecordingMessageSink.h"
#include "PlatformSkips.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace rigsheet;
using common::RecordingMessageSink;

namespace {

// Board #0 has no channel line and Board #1 has one, so two boards yield a single channel count.
const QByteArray twoBoardsWithoutChannels = "Board #0\r\n"
                                            "Board Type     BOARD-A\r\n"
                                            "  Base Address         300\r\n"
                                            "Board #1\r\n"
                                            "Board Type     BOARD-B\r\n"
                                            "  Base Address         310\r\n"
                                            "Number Of D/A Channels:    2\r\n";

class RigsheetAddBoardForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sources.cbConfigRoot = dir.path();
        // The title is global to the program; the message tests expect it as the caption, and
        // TearDown clears it for the tests that follow.
        common::setApplicationTitle("Instrument SetUp");
    }
    void TearDown() override { common::setApplicationTitle(QString()); }

    // A failed ASSERT leaves only this helper, not the test that called it. The file is closed,
    // and so fully written, when the helper returns.
    void writeCbConfig(const QString &relative, const QByteArray &bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dir.filePath(relative)).path()));
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Shown as the program shows it; the lists are built on showing.
    std::unique_ptr<TAddBoardForm> open()
    {
        auto form = std::make_unique<TAddBoardForm>(sources);
        form->show();
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    // Gives null when the form has no list of that name; the callers use the result unchecked.
    static QComboBox *list(QWidget *form, const char *name) { return form->findChild<QComboBox *>(name); }

    static QStringList entries(QWidget *form, const char *name)
    {
        QStringList texts;
        QComboBox *combo = list(form, name);
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    }

    // The operator picks the entry at `position` with the keyboard.
    static void choose(QWidget *form, const char *name, int position)
    {
        QComboBox *combo = list(form, name);
        combo->setFocus();
        // Home first, so that `position` counts from the first entry whatever was selected before.
        // Each Down is a selection of its own, so the other lists follow through the entries in
        // between as well.
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < position; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
    }

    QTemporaryDir dir;
    BoardSources sources;
    RecordingMessageSink messages;
};

// With an empty folder and no walker only three candidates remain, and two of them share the type
// ACRO917MB. The board number and base address tell these apart: 0 at 100 and 1 at 101.
TEST_F(RigsheetAddBoardForm, WithoutSourcesOffersTheFixedBoards)
{
    auto form = open();
    EXPECT_EQ(entries(form.get(), "TypeComboBox"), (QStringList{"QVO-RELAY24", "ACRO917MB", "ACRO917MB"}));
    EXPECT_EQ(form->chosenBoard(), (BoardRow{"0", "QVO-RELAY24", "500", "24"}));

    // Any list can lead: here the board number moves the others to the third candidate, then the
    // base address moves them to the second.
    choose(form.get(), "BoardNumComboBox", 2);
    EXPECT_EQ(form->chosenBoard(), (BoardRow{"1", "ACRO917MB", "101", "4"}));
    choose(form.get(), "BaseAddComboBox", 1);
    EXPECT_EQ(form->chosenBoard(), (BoardRow{"0", "ACRO917MB", "100", "4"}));
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Positions pair up, whatever they hold: a board without a channel count in
// cb.cfg shifts the channel counts, and the last candidate has none.
TEST_F(RigsheetAddBoardForm, ListsFollowByPositionAndShowNoSelectionWhereOneRunsOut)
{
    writeCbConfig("cb/cb.cfg", twoBoardsWithoutChannels);
    sources.walker = std::make_shared<ListedDevices>(QList<DeviceInstance>{{"NUDAQ", "PCI7256", true}});
    auto form = open();
    EXPECT_EQ(entries(form.get(), "TypeComboBox"),
              (QStringList{"BOARD-A", "BOARD-B", "PCI7256", "QVO-RELAY24", "ACRO917MB", "ACRO917MB"}));
    // Five counts stand against six types. The 2 belongs to BOARD-B but sits at position 0, so
    // BOARD-A shows it; 16 falls to BOARD-B and 24 to PCI7256.
    EXPECT_EQ(entries(form.get(), "NoChanComboBox"), (QStringList{"2", "16", "24", "4", "4"}));
    EXPECT_EQ(form->chosenBoard(), (BoardRow{"0", "BOARD-A", "300", "2"}));

    choose(form.get(), "TypeComboBox", 2);
    EXPECT_EQ(form->chosenBoard(), (BoardRow{"0", "PCI7256", "400", "24"}));
    choose(form.get(), "TypeComboBox", 5);
    // Position 5 is past the end of the five counts, so the channel text is empty.
    EXPECT_EQ(form->chosenBoard(), (BoardRow{"1", "ACRO917MB", "101", ""}));
    EXPECT_EQ(list(form.get(), "NoChanComboBox")->currentIndex(), -1);

    // A selection the program makes moves no other list.
    list(form.get(), "BoardNumComboBox")->setCurrentIndex(0);
    // Only the number changed, from 1 to 0; address 101 stays, which gives a row that matches none
    // of the candidates.
    EXPECT_EQ(form->chosenBoard(), (BoardRow{"0", "ACRO917MB", "101", ""}));
}

// Every opening reads its sources again; nothing is kept from the last one.
TEST_F(RigsheetAddBoardForm, EachOpeningReadsCbConfigAgain)
{
    writeCbConfig("mcc/cb.cfg", "Board #0\r\nBoard Type     FROM-MCC\r\n");
    EXPECT_EQ(entries(open().get(), "TypeComboBox").first(), "FROM-MCC");
    writeCbConfig("cb/cb.cfg", "Board #0\r\nBoard Type     FROM-CB\r\n");
    // Both files exist by now, and FROM-MCC is gone: the file under cb is taken instead of the one
    // under mcc, not in addition to it.
    EXPECT_EQ(entries(open().get(), "TypeComboBox"), (QStringList{"FROM-CB", "QVO-RELAY24", "ACRO917MB", "ACRO917MB"}));
}

// A file that is there but cannot be read gives one message, and the form then offers the fixed
// boards as if there were no cb.cfg.
TEST_F(RigsheetAddBoardForm, UnreadableCbConfigSaysTryFailedAndGoesOn)
{
    SKIP_ON_WINDOWS("a FIFO in place of cb.cfg: no FIFOs on Windows");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("cb")));
    // A FIFO exists without being a regular file. Opening it for plain reading would wait for a
    // writer, so a reader that did so would hang this test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("cb/cb.cfg")).constData(), 0600), 0);
    auto form = open();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, RecordingMessageSink::Kind::Plain);
    EXPECT_EQ(messages.messages()[0].caption, "Instrument SetUp");
    EXPECT_EQ(messages.messages()[0].text, "Try failed");
    EXPECT_EQ(form->chosenBoard(), (BoardRow{"0", "QVO-RELAY24", "500", "24"}));
}

// The error box reports the value's name, and the dialog opens with empty
// lists: not even the fixed entries.
TEST_F(RigsheetAddBoardForm, AValueOfTheWrongTypeLeavesTheListsEmpty)
{
    writeCbConfig("cb/cb.cfg", twoBoardsWithoutChannels);
    // This walker is set up to fail on the value "Class". Without the failure the list would hold
    // the two boards of cb.cfg, the devices and the fixed boards.
    sources.walker = std::make_shared<ListedDevices>(
        QList<DeviceInstance>{{"NUDAQ", "PCI7256", true}, {"NUDAQ", "PCI7256", true}}, 1, "Class");
    auto form = open();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, RecordingMessageSink::Kind::Error);
    EXPECT_EQ(messages.messages()[0].caption, "Instrument SetUp");
    EXPECT_EQ(messages.messages()[0].text, "Invalid data type for 'Class'.");
    for (const char *name : {"TypeComboBox", "BoardNumComboBox", "BaseAddComboBox", "NoChanComboBox"})
        EXPECT_EQ(list(form.get(), name)->count(), 0) << name;
    // With nothing selected in any list, the chosen row has only empty texts.
    EXPECT_EQ(form->chosenBoard(), BoardRow{});
}

TEST_F(RigsheetAddBoardForm, LabelsButtonsAndTabOrder)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Add a Board");
    // Equal limits mean that the window cannot be resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());

    auto *layout = form->findChild<QFormLayout *>();
    ASSERT_NE(layout, nullptr);
    QStringList labels;
    QStringList fields;
    // Reads the rows from top to bottom, so the comparison covers the order on screen and which
    // label stands beside which list.
    for (int row = 0; row < layout->rowCount(); ++row) {
        labels.append(qobject_cast<QLabel *>(layout->itemAt(row, QFormLayout::LabelRole)->widget())->text());
        fields.append(layout->itemAt(row, QFormLayout::FieldRole)->widget()->objectName());
    }
    EXPECT_EQ(labels, (QStringList{"Board Type :", "Board Number :", "Base Address", "No of Channels"}));
    EXPECT_EQ(fields, (QStringList{"TypeComboBox", "BoardNumComboBox", "BaseAddComboBox", "NoChanComboBox"}));

    auto *ok = form->findChild<QPushButton *>("OkBitBtn");
    auto *cancel = form->findChild<QPushButton *>("CancelBitBtn");
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(cancel->text(), "Cancel");
    EXPECT_TRUE(ok->isDefault());

    list(form.get(), "TypeComboBox")->setFocus();
    QStringList order{QApplication::focusWidget()->objectName()};
    // Five Tab presses from the first list reach the other three lists and both buttons, six names
    // in all.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(order, (QStringList{"TypeComboBox", "BoardNumComboBox", "BaseAddComboBox", "NoChanComboBox", "OkBitBtn",
                                  "CancelBitBtn"}));
}

// choose() runs the dialog modally: Enter on a list presses OK; Esc, Cancel
// and the close box give nothing.
TEST_F(RigsheetAddBoardForm, EndsWithTheChosenBoardOnlyAfterOk)
{
    // One way to end the dialog and the result expected from it; `name` identifies the case in a
    // failure.
    struct Case
    {
        const char *name;
        std::function<void(QDialog *)> end;
        std::optional<BoardRow> chosen;
    };
    // The second candidate, not the one preselected on opening, so a result that ignored the
    // operator's choice would not match.
    const BoardRow second{"0", "ACRO917MB", "100", "4"};
    const Case cases[] = {
        {"Enter", [](QDialog *d) { QTest::keyClick(list(d, "TypeComboBox"), Qt::Key_Return); }, second},
        {"OK", [](QDialog *d) { QTest::mouseClick(d->findChild<QPushButton *>("OkBitBtn"), Qt::LeftButton); }, second},
        {"Esc", [](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); }, std::nullopt},
        {"Cancel", [](QDialog *d) { QTest::mouseClick(d->findChild<QPushButton *>("CancelBitBtn"), Qt::LeftButton); },
         std::nullopt},
        {"close box", [](QDialog *d) { d->close(); }, std::nullopt},
    };
    for (const Case &c : cases) {
        // Set up before the dialog opens, because TAddBoardForm::choose() does not return until
        // the dialog has ended.
        rigsheet::test::answerModal<QDialog>([&c](QDialog *dialog) {
            // The entry is picked in every case, so the cancelling ones also show that a changed
            // selection is dropped.
            choose(dialog, "TypeComboBox", 1);
            c.end(dialog);
        });
        EXPECT_EQ(TAddBoardForm::choose(sources, nullptr), c.chosen) << c.name;
    }
}

} // namespace
