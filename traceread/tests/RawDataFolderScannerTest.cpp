#include "core/RawDataFolderScanner.h"

#include <QDir>
#include <QFile>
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

    void write(const char *name)
    {
        QFile file(QDir(path).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("46371.5\t1\r\n");
    }

    // Until every look asked for is reported.
    void settle() { ASSERT_TRUE(QTest::qWaitFor([this] { return !scanner.isBusy(); }, 5000)); }

    QTemporaryDir temporary;
    const QString path = temporary.filePath(QStringLiteral("RawData"));
    std::vector<Report> reports;
    RawDataFolderScanner scanner{path, [this](Report report) { reports.push_back(std::move(report)); }};
};

TEST_F(RawDataFolderScannerTest, ReportsTheWholeFolderThenWhatCameAndWent)
{
    scanner.listWhole();
    EXPECT_TRUE(scanner.listingWhole());
    settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, Report::Kind::Whole);
    EXPECT_EQ(reports[0].status, Status::Read);
    EXPECT_EQ(namesOf(reports[0].files), QStringList({"a.rec", "b.rec"}));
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
    scanner.listWhole();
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
    scanner.listWhole();
    settle();
    ASSERT_GE(reports.size(), 1u);
    ASSERT_LE(reports.size(), 2u);
    EXPECT_EQ(reports.back().kind, Report::Kind::Whole);
    EXPECT_EQ(namesOf(reports.back().files), QStringList({"a.rec", "b.rec"}));
}

} // namespace
