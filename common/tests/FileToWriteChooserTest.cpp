/*
 * Checks where the save dialog opens, which path comes back and what is asked before a file is
 * replaced. A FileToWriteChooser remembers the folder of the last file chosen, so the calls within
 * a test build on each other. choose() waits in a modal dialog that the timers of a
 * FileDialogOperator answer, so the operator must exist before the call; its lists then tell what
 * was offered and asked.
 */
#include "common/FileToWriteChooser.h"

#include "FileDialogOperator.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using common::FileToWriteChooser;

namespace {

// The position in this list is the kind that choose() takes and gives back: 0 for csv, 1 for rec.
const QList<common::FileKind> kKinds = {{QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv")},
                                        {QStringLiteral("Raw Data files (*.rec)"), QStringLiteral("rec")}};

// A home folder of the test's own, for the standard folders found in it.
class FileToWriteChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifdef Q_OS_WIN
        GTEST_SKIP() << "the user's folders come from the shell on Windows, not from the home folder";
#endif
        ASSERT_TRUE(home.isValid());
        m_home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        // QStandardPaths also reads the user's folder settings from the configuration folder;
        // without this variable it looks for them under the new home, where there are none.
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override { qputenv("HOME", m_home); }

    QTemporaryDir home;
    QTemporaryDir elsewhere;

private:
    QByteArray m_home;
};

TEST_F(FileToWriteChooserTest, OpensInTheStandardFolderFirstThenWhereTheLastFileWent)
{
    // The folder has to exist, as a missing standard folder gives way to the home folder.
    ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
    FileToWriteChooser chooser("Export Data As", kKinds, QStandardPaths::DocumentsLocation, "ExportDataFileDialog");
    // An empty name accepts the file offered; "second" is typed without a suffix and comes back as
    // second.csv.
    common::test::FileDialogOperator operatorAnswers({QString(), elsewhere.filePath("second"), QString()}, true);

    const auto first = chooser.choose(nullptr, "Raw Data.csv");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->path, home.filePath("Documents/Raw Data.csv"));
    EXPECT_EQ(first->kind, 0);
    const auto second = chooser.choose(nullptr, "Raw Data.csv");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->path, elsewhere.filePath("second.csv"));
    const auto third = chooser.choose(nullptr, "Raw Data.rec", 1);
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->path, elsewhere.filePath("Raw Data.rec"));
    EXPECT_EQ(third->kind, 1);
    // The second dialog still opens in Documents, where the first file went; the path typed there
    // moves the third.
    EXPECT_EQ(operatorAnswers.folders,
              QStringList({home.filePath("Documents"), home.filePath("Documents"), elsewhere.path()}));

    // Without a Pictures folder, the home folder.
    const FileToWriteChooser pictures("Save Chart As", kKinds, QStandardPaths::PicturesLocation, "SaveChartFileDialog");
    EXPECT_EQ(pictures.folder(), home.path());
}

// The suffix comes with the kind chosen before the question about replacing
// a file; a name with another ending gets it after the dialog, and is asked
// about again.
TEST_F(FileToWriteChooserTest, AsksAboutTheFileThatWillBeWritten)
{
    common::test::writeBytes(elsewhere.filePath("data.csv"), "keep");
    common::test::writeBytes(elsewhere.filePath("data.v2.csv"), "keep too");
    FileToWriteChooser chooser("Export Data As", kKinds, QStandardPaths::DocumentsLocation, "ExportDataFileDialog");
    {
        common::test::FileDialogOperator operatorAnswers({elsewhere.filePath("data")}, false);
        EXPECT_EQ(chooser.choose(nullptr, "Raw Data.csv"), std::nullopt);
        EXPECT_EQ(operatorAnswers.questions.size(), 1);
        EXPECT_TRUE(operatorAnswers.questions.value(0).contains("data.csv"));
    }
    {
        // The ending .v2 keeps the dialog from adding a suffix, and no file data.v2 exists, so it
        // closes without a question. The chooser then adds .csv and opens a second dialog offering
        // data.v2.csv. The operator has no name left, keeps that one, and answers No to the single
        // question.
        common::test::FileDialogOperator operatorAnswers({elsewhere.filePath("data.v2")}, false);
        EXPECT_EQ(chooser.choose(nullptr, "Raw Data.csv"), std::nullopt);
        EXPECT_EQ(operatorAnswers.offered.value(1), elsewhere.filePath("data.v2.csv"));
        EXPECT_EQ(operatorAnswers.questions.size(), 1);
    }
    EXPECT_EQ(common::test::readBytes(elsewhere.filePath("data.csv")), "keep");
    EXPECT_EQ(common::test::readBytes(elsewhere.filePath("data.v2.csv")), "keep too");
}

} // namespace
