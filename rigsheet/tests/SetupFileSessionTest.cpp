#include "ui/SetupFileDialog.h"
#include "ui/SetupFileSession.h"
#include "TestPrinters.h"

#include "common/AppError.h"
#include "common/RecordingMessageSink.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace rigsheet;

namespace {

SetupRecord savableRecord()
{
    SetupRecord record;
    record.setUse(UseFlag::Instrument1, true);
    record.instruments[0] = {"Model-01", "Line", "1", "1", "1", "", "Yes"};
    return record;
}

class RigsheetSetupFileSession : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    SetupFileSession::PathChooser choosing(const std::optional<QString> &answer)
    {
        return [answer](QWidget *) { return answer; };
    }

    QStringList informationTexts() const
    {
        return messages.texts(common::RecordingMessageSink::Kind::Information);
    }

    QTemporaryDir dir;
    common::RecordingMessageSink messages;
    SetupLists lists;
};

TEST_F(RigsheetSetupFileSession, StartsOnKeyIniInTheWorkingDirectoryWithTheFileFound)
{
    const SetupFileSession session;
    EXPECT_EQ(session.path(), QDir::current().filePath("Key.ini"));
    EXPECT_TRUE(session.fileFound());
}

TEST_F(RigsheetSetupFileSession, LoadOtherOnAMissingNameSwitchesThePathSoSaveCreatesIt)
{
    SetupFileSession session;
    SetupRecord record = savableRecord();
    const QString newFile = dir.filePath("Site.ini");

    const std::optional<SetupLoadResult> loaded = session.loadOther(record, lists, nullptr, choosing(newFile));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_FALSE(loaded->fileFound);
    EXPECT_EQ(informationTexts(), QStringList{"The Key file does not exists"});
    EXPECT_FALSE(session.fileFound());
    EXPECT_EQ(record, savableRecord());
    EXPECT_EQ(session.path(), newFile);

    EXPECT_TRUE(session.save(record));
    EXPECT_TRUE(QFile::exists(newFile));
    EXPECT_TRUE(session.load(record, lists).fileFound);
    EXPECT_FALSE(session.fileFound());  // nothing sets it true again
}

TEST_F(RigsheetSetupFileSession, CancelledDialogsChangeNothing)
{
    SetupFileSession session;
    const QString before = session.path();
    SetupRecord record;
    EXPECT_FALSE(session.loadOther(record, lists, nullptr, choosing(std::nullopt)).has_value());
    EXPECT_FALSE(session.saveOther(savableRecord(), nullptr, choosing(std::nullopt)));
    EXPECT_EQ(session.path(), before);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(session.fileFound());
}

TEST_F(RigsheetSetupFileSession, RefusalIsAnInformationAndThePathStaysSwitched)
{
    SetupFileSession session;
    const QString target = dir.filePath("Other.ini");
    EXPECT_FALSE(session.saveOther(SetupRecord{}, nullptr, choosing(target)));
    EXPECT_EQ(informationTexts(), QStringList{"You are required to use one or more of the available options "});
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(session.path(), target);
}

TEST_F(RigsheetSetupFileSession, ValueThatIsNoWholeNumberReachesTheErrorHandler)
{
    SetupFileSession session;
    session.setPath(dir.filePath("Key.ini"));
    SetupRecord record = savableRecord();
    record.instruments[0].timeOut.clear();
    EXPECT_THROW(session.save(record), common::AppError);
    EXPECT_FALSE(QFile::exists(session.path()));
}

TEST(RigsheetSetupFileDialog, FilterDefaultExtensionAndOverwrite)
{
    for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        const auto dialog = makeSetupFileDialog(nullptr, mode);
        EXPECT_EQ(dialog->acceptMode(), mode);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Configuration Settings (*.ini)"});
        EXPECT_EQ(dialog->defaultSuffix(), "ini");
        EXPECT_EQ(dialog->testOption(QFileDialog::DontConfirmOverwrite), mode == QFileDialog::AcceptSave);
    }
}

TEST(RigsheetSetupFileDialog, OpenDialogAcceptsANewNameAndAddsTheExtension)
{
    QTemporaryDir dir;
    const auto dialog = makeSetupFileDialog(nullptr, QFileDialog::AcceptOpen);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDirectory(dir.path());
    dialog->show();
    auto *nameEdit = dialog->findChild<QLineEdit *>("fileNameEdit");
    ASSERT_NE(nameEdit, nullptr);
    nameEdit->setText("NewSite");
    QTest::keyClick(nameEdit, Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->selectedFiles(), QStringList{QDir(dir.path()).filePath("NewSite.ini")});
}

} // namespace
