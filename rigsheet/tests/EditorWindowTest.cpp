#include "EditorTestSupport.h"

#include "ui/BoardSetupGrid.h"
#include "ui/ChannelSpinEdit.h"
#include "ui/UseOptionsGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using namespace rigsheet;
using namespace rigsheet::test;

namespace {

QStringList entries(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

class RigsheetEditorWindow : public EditorFixture
{
};

TEST_F(RigsheetEditorWindow, FixedSizeWindowWithMinimiseOnly)
{
    const auto window = openEditor();
    EXPECT_EQ(window->objectName(), "FormRigsheet");
    EXPECT_EQ(window->windowTitle(), "QVO Instrument Specification");
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST_F(RigsheetEditorWindow, ToolBarHasFourGroupsOfPictureButtonsWithTheirHints)
{
    const auto window = openEditor();
    const auto *toolBar = window->findChild<QToolBar *>();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);

    // Buttons left to right, "|" for a group boundary, each with its hint.
    QStringList layout;
    for (QAction *action : toolBar->actions()) {
        if (action->isSeparator()) {
            layout.append("|");
            continue;
        }
        auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
        layout.append(button->objectName() + ":" + button->toolTip());
    }
    EXPECT_EQ(layout, QStringList({"tbtnExit:Exit", "|", "tbtnLoad:Load Key File", "tbtnSave:Save Key File", "|",
                                   "tbtnAddBoard:Add Board", "|", "tbtnViewSW:", "tbtnLoadOther:",
                                   "tbtnSaveOther:"}));
}

TEST_F(RigsheetEditorWindow, PagesAndUseGroupAsCreated)
{
    const auto window = openEditor();
    window->show();

    auto *tabs = child<QTabWidget>(window.get(), "pctInstrument");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->currentIndex(), 0);
    const QStringList expectedTabs = {"Instrument 1", "Instrument 2", "Computer Boards"};
    const QStringList expectedPages = {"tshInstrument1", "tshInstrument2", "tshBoards"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->tabText(i), expectedTabs[i]);
        EXPECT_EQ(tabs->widget(i)->objectName(), expectedPages[i]);
    }

    // The "Use" boxes top to bottom, "Low" level with "Modbus Vaporig"; all clear.
    auto *group = child<QGroupBox>(window.get(), "gbAllowed");
    EXPECT_EQ(group->title(), "Use");
    QList<QCheckBox *> boxes = group->findChildren<QCheckBox *>();
    auto *low = child<QCheckBox>(window.get(), "cbLowVaporig");
    auto *vaporig = child<QCheckBox>(window.get(), "cbMbusVaporig");
    EXPECT_EQ(low->text(), "Low");
    EXPECT_EQ(low->y(), vaporig->y());
    EXPECT_GT(low->x(), vaporig->x());
    boxes.removeOne(low);
    std::sort(boxes.begin(), boxes.end(), [](QCheckBox *a, QCheckBox *b) { return a->y() < b->y(); });
    QStringList captions;
    for (QCheckBox *box : boxes) {
        captions.append(box->text());
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_EQ(captions, QStringList({"Instrument 1", "Instrument 2", "Computer Boards", "PLC Modbus Link",
                                     "OPC Client", "OPC Server", "Modbus Vaporig", "Modbus SW Box",
                                     "Modbus Conditioner", "Modbus ECooler", "Modbus Probe", "Dilution Gas MFC",
                                     "Diluted Sample MFM", "Rotary Gas Meter", "Vent Cracker",
                                     "Heater Pressure Regulator", "LHA", "Oxygen Monitor"}));
    auto *comLabel = child<QLabel>(window.get(), "Label3");
    auto *o2Port = child<QComboBox>(window.get(), "cbO2Port");
    EXPECT_EQ(comLabel->text(), "COM");
    EXPECT_GT(o2Port->y(), boxes.last()->y());
}

TEST_F(RigsheetEditorWindow, ListsAreFilledFromTheTypesSwbIniAndTheProbedPorts)
{
    const auto window = openEditor();
    const QStringList types = {"Model-01", "Model-02", "Model-03", "Model-04", "Model-05", "Model-06", "Model-07",
                               "Model-08", "Model-09", "Model-10", "Model-11", "Model-12", "Model-13", "Model-14"};
    for (const char *page : {"1", "2"}) {
        SCOPED_TRACE(page);
        auto name = [page](const char *stem) { return QByteArray(stem) + page; };
        auto *type = child<QComboBox>(window.get(), name("cbType"));
        auto *port = child<QComboBox>(window.get(), name("cbPort"));
        auto *configuration = child<QComboBox>(window.get(), name("cbConfig"));
        auto *dsr = child<QComboBox>(window.get(), name("cbDSR"));
        EXPECT_EQ(entries(type), types);
        EXPECT_EQ(type->currentIndex(), -1);
        EXPECT_EQ(entries(configuration), QStringList({"Stack 4", "Stack 3", "Spare", "Process 9"}));
        EXPECT_EQ(configuration->currentIndex(), -1);
        EXPECT_EQ(entries(port), QStringList({"1", "34"}));
        EXPECT_EQ(port->currentText(), "1");
        EXPECT_EQ(entries(dsr), QStringList({"Yes", "No"}));
        EXPECT_EQ(dsr->currentText(), "Yes");
        EXPECT_EQ(child<QLineEdit>(window.get(), name("ebTimeout"))->text(), "1");
        EXPECT_EQ(child<QLineEdit>(window.get(), name("ebName"))->text(), "");
        EXPECT_EQ(child<ChannelSpinEdit>(window.get(), name("ebChannels"))->value(), "1");
        EXPECT_TRUE(child<QLabel>(window.get(), name("Image"))->pixmap().isNull());
    }
    auto *o2Port = child<QComboBox>(window.get(), "cbO2Port");
    EXPECT_EQ(entries(o2Port), QStringList({"1", "34"}));
    EXPECT_EQ(o2Port->currentIndex(), -1);
}

TEST_F(RigsheetEditorWindow, BoardPageHasTheHeadingsAndAHiddenCountOfZero)
{
    const auto window = openEditor();
    auto *grid = child<BoardSetupGrid>(window.get(), "sgBoardSetup");
    ASSERT_EQ(grid->columnCount(), 4);
    QStringList headings;
    for (int column = 0; column < 4; ++column)
        headings.append(grid->horizontalHeaderItem(column)->text());
    EXPECT_EQ(headings, QStringList({"Board No", "Type", "Base Address", "No of Channels"}));
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    auto *count = child<QLineEdit>(window.get(), "ebBoardCount");
    EXPECT_EQ(count->text(), "0");
    EXPECT_TRUE(count->isHidden());
}

} // namespace
