#include "core/RawDataFolderScanner.h"

#include "core/RawDataFolderJournal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Report = RawDataFolderScanner::Report;
using Status = RawDataFolderContents::Status;

QStringList namesOf(const std::vector<RawDataFileInfo> &files)
{
    QStringList names;
    for (const RawDataFileInfo &file : files)
        names << file.name;
    names.sort();
    return names;
}

QStringList sorted(const QSet<QString> &names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list;
}

void writeRecording(const QString &folder, const char *name)
{
    QFile file(QDir(folder).filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("46371.5\t1\r\n");
}

class RawDataFolderScannerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temporary.isValid());
        ASSERT_TRUE(QDir().mkpath(path));
        write("a.rec");
        write("b.rec");
    }

    void write(const char *name) { writeRecording(path, name); }

    // Until every look asked for is reported.
    void settle() { ASSERT_TRUE(QTest::qWaitFor([this] { return !scanner.isBusy(); }, 5000)); }

    QTemporaryDir temporary;
    const QString path = temporary.filePath(QStringLiteral("RawData"));
    std::vector<Report> reports;
    RawDataFolderScanner scanner{path, [this](Report report) { reports.push_back(std::move(report)); }};
};

TEST_F(RawDataFolderScannerTest, ReportsTheWholeFolderThenWhatCameAndWent)
{
    // Sorted as a list sorted by name, descending, would stand.
    RawDataListSort byName;
    byName.columnClick(RawDataListSort::kNameColumn, {});
    byName.columnClick(RawDataListSort::kNameColumn, {});
    scanner.listWhole(byName);
    EXPECT_TRUE(scanner.listingWhole());
    settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, Report::Kind::Whole);
    EXPECT_EQ(reports[0].status, Status::Read);
    ASSERT_EQ(reports[0].files.size(), 2u);
    EXPECT_EQ(reports[0].files[0].name, "b.rec");
    EXPECT_EQ(reports[0].files[1].name, "a.rec");
    EXPECT_TRUE(reports[0].orderedBy == byName);
    EXPECT_FALSE(scanner.listingWhole());

    // Nothing changed: nothing told.
    scanner.lookForChanges();
    settle();
    EXPECT_EQ(reports.size(), 1u);

    write("c.rec");
    ASSERT_TRUE(QFile::remove(QDir(path).filePath(QStringLiteral("a.rec"))));
    // Many asks while it looks are one or two looks: c is reported once.
    for (int i = 0; i < 20; ++i)
        scanner.lookForChanges();
    settle();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].kind, Report::Kind::Changes);
    EXPECT_EQ(reports[1].status, Status::Read);
    EXPECT_EQ(namesOf(reports[1].files), QStringList({"c.rec"}));
    EXPECT_TRUE(reports[1].files[0].lastWrite.isValid());
    EXPECT_EQ(sorted(reports[1].removed), QStringList({"a.rec"}));
}

TEST_F(RawDataFolderScannerTest, AFolderGoneTakesItsFilesAndComesBackWithItsNewOnes)
{
    scanner.listWhole(RawDataListSort());
    settle();
    ASSERT_TRUE(QDir(path).removeRecursively());
    scanner.lookForChanges();
    settle();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].status, Status::Missing);
    EXPECT_EQ(sorted(reports[1].removed), QStringList({"a.rec", "b.rec"}));

    // Still gone: nothing new to tell.
    scanner.lookForChanges();
    settle();
    EXPECT_EQ(reports.size(), 2u);

    ASSERT_TRUE(QDir().mkpath(path));
    write("b.rec");
    scanner.lookForChanges();
    settle();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].status, Status::Read);
    EXPECT_EQ(namesOf(reports[2].files), QStringList({"b.rec"}));
    EXPECT_TRUE(reports[2].removed.isEmpty());
}

TEST_F(RawDataFolderScannerTest, AWholeListingAnswersTheLooksAskedBeforeIt)
{
    // The look may be taken before the listing is asked for, or be answered by it.
    scanner.lookForChanges();
    scanner.listWhole(RawDataListSort());
    settle();
    ASSERT_GE(reports.size(), 1u);
    ASSERT_LE(reports.size(), 2u);
    EXPECT_EQ(reports.back().kind, Report::Kind::Whole);
    EXPECT_EQ(namesOf(reports.back().files), QStringList({"a.rec", "b.rec"}));
}

#ifdef Q_OS_LINUX
TEST(RawDataFolderJournal, NotesTheNamesThatComeAndGoUntilTheFolderItselfGoes)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QString path = temporary.filePath(QStringLiteral("RawData"));
    ASSERT_TRUE(QDir().mkpath(path));
    writeRecording(path, "old.rec");
    RawDataFolderJournal journal;
    ASSERT_TRUE(journal.start(path));   // the temporary folder is on a disk of this machine
    EXPECT_EQ(journal.take(), QSet<QString>());

    writeRecording(path, "new.rec");
    ASSERT_TRUE(QFile::rename(QDir(path).filePath(QStringLiteral("old.rec")), QDir(path).filePath(QStringLiteral("old.bak"))));
    std::optional<QSet<QString>> names = journal.take();
    ASSERT_TRUE(names);
    EXPECT_EQ(sorted(*names), QStringList({"new.rec", "old.bak", "old.rec"}));
    EXPECT_EQ(journal.take(), QSet<QString>());   // each change once

    ASSERT_TRUE(QDir(path).removeRecursively());
    EXPECT_EQ(journal.take(), std::nullopt);
    EXPECT_FALSE(journal.isKept());
    EXPECT_FALSE(journal.start(path));
}

// A share written by another machine: below a FUSE mount of the folder
// (bindfs), the system's notifications on the mount tell nothing of what is
// written to the folder itself. The folder's times tell the scanner to read it.
class SharedFolderScannerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temporary.isValid());
        ASSERT_TRUE(QDir().mkpath(source) && QDir().mkpath(mount));
        writeRecording(source, "a.rec");
        QProcess bindfs;
        bindfs.start(QStringLiteral("bindfs"), {source, mount});
        if (!bindfs.waitForFinished(10000) || bindfs.exitStatus() != QProcess::NormalExit || bindfs.exitCode() != 0)
            GTEST_SKIP() << "no FUSE mount here: " << bindfs.errorString().toStdString()
                         << bindfs.readAllStandardError().toStdString();
        mounted = true;
    }

    void TearDown() override
    {
        if (mounted)
            QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), mount});
    }

    QTemporaryDir temporary;
    const QString source = temporary.filePath(QStringLiteral("RawData"));
    const QString mount = temporary.filePath(QStringLiteral("share"));
    bool mounted = false;
};

TEST_F(SharedFolderScannerTest, FilesWrittenBehindTheMountAreFoundByTheFoldersTimes)
{
    std::vector<Report> reports;
    RawDataFolderJournal journal;
    EXPECT_FALSE(journal.start(mount));   // the notifications would not tell
    RawDataFolderScanner scanner(mount, [&reports](Report report) { reports.push_back(std::move(report)); });
    auto settle = [&scanner] { ASSERT_TRUE(QTest::qWaitFor([&scanner] { return !scanner.isBusy(); }, 5000)); };
    scanner.listWhole(RawDataListSort());
    settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(namesOf(reports[0].files), QStringList({"a.rec"}));

    // Asked again and again while nothing changes: nothing to tell.
    for (int i = 0; i < 3; ++i) {
        scanner.lookForChanges();
        settle();
    }
    EXPECT_EQ(reports.size(), 1u);

    // Asked every 100 ms, as a periodic look does: the mount may show the
    // folder's old times for a while (attributes are cached, as on a share).
    writeRecording(source, "b.rec");
    ASSERT_TRUE(QFile::remove(QDir(source).filePath(QStringLiteral("a.rec"))));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (!scanner.isBusy())
                scanner.lookForChanges();
            return reports.size() > 1;
        },
        5000));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(namesOf(reports[1].files), QStringList({"b.rec"}));
    EXPECT_EQ(sorted(reports[1].removed), QStringList({"a.rec"}));
}
#endif

} // namespace
