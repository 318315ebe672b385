/*
 * Runs a SetupFileSession on files in a temporary folder and checks the path it holds, the record
 * it fills, the messages it shows and the bytes it leaves on disk. Callables with a fixed answer
 * stand in for the file dialogs, and a recording sink collects the messages, so no session test
 * waits for a user. Refusals and missing files arrive as informations, while unreadable files and
 * bad numbers arrive as a thrown AppError. The last two tests look at the file dialog itself.
 */
#include "ui/SetupFileDialog.h"
#include "ui/SetupFileSession.h"
#include "FifoWatchdog.h"
#include "TestPrinters.h"

#include "common/core/AppError.h"
#include "common/RecordingMessageSink.h"
#include "PlatformSkips.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace rigsheet;

namespace {

// Holds just enough for a save to be accepted: one instrument in use, with whole numbers for port,
// channels and time-out. Tests also compare against a fresh call to show that a record was not
// changed.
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

    // The answer is captured by copy, so the callable does not depend on the argument's lifetime.
    // std::nullopt plays the cancelled dialog.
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
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The path is fixed as an absolute one at construction: it is checked after the working
    // directory has been put back.
    const SetupFileSession session;
    QDir::setCurrent(previous);
    EXPECT_EQ(session.path(), dir.path() + "/Key.ini");
    // The folder holds no Key.ini, so true is a starting value and not the result of a look at the
    // disk.
    EXPECT_TRUE(session.fileFound());
}

TEST_F(RigsheetSetupFileSession, SavesBackInTheEncodingTheFileCameIn)
{
    // Two of these letters are missing from Windows-1252, so a save that fell back to the code
    // page could not keep the name.
    const QString name = QString::fromUtf8("\u0141\u00f3d\u017a \u2013 A");
    const QByteArray unicodeFile = QByteArray("\xFF\xFE")
        + QStringEncoder(QStringConverter::Utf16LE)
              .encode(QString::fromLatin1("[Use]\r\nInstrument1=1\r\n[Instrument1]\r\nName=") + name
                      + QString::fromLatin1("\r\nComPort=1\r\nChannels=1\r\nTimeOut=1\r\n"));
    SetupFileSession session;
    session.setPath(dir.filePath("Key.ini"));
    {
        // The inner scope closes the file, which flushes it before load reads it.
        QFile file(session.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(unicodeFile);
    }
    SetupRecord record;
    lists.comPorts = {"1"};
    ASSERT_TRUE(session.load(record, lists).fileFound);
    EXPECT_EQ(record.instruments[0].name, name);

    // Saved as UTF-16 with its mark, under the old name and under a new one.
    for (const QString &target : {dir.filePath("Key.ini"), dir.filePath("Copy.ini")}) {
        // Copy.ini does not exist yet, so its encoding can only come from what the session kept
        // from the load.
        ASSERT_TRUE(session.saveOther(record, nullptr, choosing(target)));
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        ASSERT_TRUE(saved.startsWith("\xFF\xFE")) << target.toStdString();
        const QString text = QStringDecoder(QStringConverter::Utf16LE).decode(saved.mid(2));
        EXPECT_TRUE(text.contains(QString::fromLatin1("\r\nName=") + name + QString::fromLatin1("\r\n")));
    }
}

TEST_F(RigsheetSetupFileSession, FifoAsKeyFileReachesTheErrorHandlerWithoutBlocking)
{
    SKIP_ON_WINDOWS("no FIFOs or device nodes on Windows");
    SetupFileSession session;
    session.setPath(dir.filePath("Key.ini"));
    ASSERT_TRUE(makeFifo(session.path()));
    SetupRecord record = savableRecord();
    // Started before the load, because a blocking open would never return to start it afterwards.
    FifoWatchdog watchdog(session.path());
    EXPECT_THROW(session.load(record, lists), common::AppError);
    EXPECT_FALSE(watchdog.finish()) << "blocked on the FIFO";
    EXPECT_EQ(record, savableRecord());
    EXPECT_TRUE(session.fileFound());
    EXPECT_TRUE(messages.messages().isEmpty());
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
    // The path moves although nothing was loaded; the save below relies on that to create the
    // file.
    EXPECT_EQ(session.path(), newFile);

    EXPECT_TRUE(session.save(record));
    EXPECT_TRUE(QFile::exists(newFile));
    // The load's result and the session's flag are separate: the result reports the new file as
    // found, the flag stays false.
    EXPECT_TRUE(session.load(record, lists).fileFound);
    EXPECT_FALSE(session.fileFound());  // nothing sets it true again
}

TEST_F(RigsheetSetupFileSession, CancelledDialogsChangeNothing)
{
    SetupFileSession session;
    const QString before = session.path();
    SetupRecord record;
    EXPECT_FALSE(session.loadOther(record, lists, nullptr, choosing(std::nullopt)).has_value());
    // The record is one that could be saved, so false here comes from the cancel and not from a
    // refusal.
    EXPECT_FALSE(session.saveOther(savableRecord(), nullptr, choosing(std::nullopt)));
    EXPECT_EQ(session.path(), before);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(session.fileFound());
}

TEST_F(RigsheetSetupFileSession, RefusalIsAnInformationAndThePathStaysSwitched)
{
    SetupFileSession session;
    const QString target = dir.filePath("Other.ini");
    // An empty record uses no option, which is what gets it refused.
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
    // The number is converted before the file is created, so a failure leaves no Key.ini behind.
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
    // A native dialog has no Qt child widgets, so the name field could not be found in it.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDirectory(dir.path());
    dialog->show();
    auto *nameEdit = dialog->findChild<QLineEdit *>("fileNameEdit");
    ASSERT_NE(nameEdit, nullptr);
    nameEdit->setText("NewSite");
    QTest::keyClick(nameEdit, Qt::Key_Return);
    // AnyFile mode matters here: ExistingFile would not accept a name that is not on disk.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->selectedFiles(), QStringList{QDir(dir.path()).filePath("NewSite.ini")});
}

} // namespace
