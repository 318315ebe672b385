/*
 * Runs the export command from request to finished file and checks both the file and the messages
 * shown. In the fixture the dialog is replaced by a runner that returns a preset request, so a
 * test fills in the request, runs the command and then reads the result back with Python or the
 * recording reader. The chart is the single source of points, and the expected values come from
 * its series. The last test runs the real dialog instead, with helpers that answer its windows
 * while it blocks.
 */
#include "ui/ExportDataCommand.h"
#include "ui/ExportDataDialog.h"
#include "ui/RawDataChart.h"

#include "core/RecReader.h"

#include "common/RecordingMessageSink.h"
#include "FileDialogOperator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Two files, newest first, 1000 points each, one a second, signals with many digits.
RawSeries twoFiles()
{
    // Times count days, so 1/24 is an hour and 1/86400 a second. File 1 is pushed first: indexes 0
    // to 999 start an hour after 45356.5 and indexes 1000 to 1999 start at 45356.5 itself, so the
    // times do not ascend over the whole series.
    RawSeries s;
    for (int file : {1, 0})
        for (int i = 0; i < 1000; ++i) {
            s.times.push_back(45356.5 + file / 24.0 + i / 86400.0);
            s.signalValues.push_back(std::sin(i * 0.37 + file) * 1234.56789);
        }
    return s;
}

// The command is built from the chart and the parent widget, so both must be declared before it:
// members are constructed in declaration order and destroyed in reverse.
class ExportDataCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chart.resize(800, 500);
        chart.setSeries(twoFiles());
        // The runner reads the request when the command calls it, so a test can set it after
        // SetUp. Left unset, it counts as a cancelled dialog.
        command.setDialogRunner([this](QWidget *) { return request; });
    }

    common::RecordingMessageSink messages;
    QTemporaryDir folder;
    RawDataChart chart;
    QWidget parent;
    ExportDataCommand command{chart, &parent};
    std::optional<ExportDataRequest> request;
};

TEST_F(ExportDataCommandTest, AllPointsAsCsvReadBackByPythonsCsvModule)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "no python3 here";
    const QString path = folder.filePath("all.csv");
    request = ExportDataRequest{path, ExportFormat::Csv, false};
    command.run();
    EXPECT_TRUE(messages.messages().isEmpty());

    // Every row as Python reads it: the time text and the signal as a float,
    // printed back in its shortest form.
    QProcess python;
    // The path goes in as an argument, not as part of the script, so that no character in it needs
    // quoting. With newline='' the line ends reach the csv module untouched.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, sys\n"
                                 "rows = list(csv.reader(open(sys.argv[1], newline='')))\n"
                                 "print(','.join(rows[0]))\n"
                                 "for t, s in rows[1:]: print(t, repr(float(s)))\n"),
                  path});
    ASSERT_TRUE(python.waitForFinished(30000));
    // Without trimming, the line feed after the last row would give split one empty extra line and
    // break the count.
    const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
    const RawSeries &s = chart.series();
    ASSERT_EQ(lines.size(), qsizetype(s.size() + 1)) << python.readAllStandardError().toStdString();
    EXPECT_EQ(lines[0], "Time,Signal");
    // The first point of each file, written out.
    EXPECT_TRUE(lines[1].startsWith("2024-03-05T13:00:00.000 ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1001].startsWith("2024-03-05T12:00:00.000 ")) << lines[1001].toStdString();
    EXPECT_TRUE(lines[1002].startsWith("2024-03-05T12:00:01.000 ")) << lines[1002].toStdString();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const QList<QByteArray> fields = lines[qsizetype(i + 1)].split(' ');
        ASSERT_EQ(fields.size(), 2);
        // Exact comparison is meant: repr prints enough digits to read back as the same double, so
        // a digit lost in the export would show here.
        EXPECT_EQ(std::strtod(fields[1].constData(), nullptr), s.signalValues[i]) << i;
    }
}

TEST_F(ExportDataCommandTest, VisibleRangeAsARecordingLoadsBackToThosePoints)
{
    // The view from 12:00:10 to 12:00:19.5: points 10 to 19 of the older file.
    chart.setZoomAnimation(false);
    const double second = 1 / 86400.0;
    // The second and fourth pairs are the time ranges. The signal ranges of -2000 to 2000 exceed
    // the amplitude of 1234.56789, so time alone decides what is visible. The left edge lies on
    // point 10, which counts as visible, and the right edge half a second past point 19 keeps
    // point 20 out.
    chart.model().setZoomedRanges({{{-2000, 2000}, {45356.5 + 10 * second, 45356.5 + 19.5 * second}, {-2000, 2000},
                                    {45356.5 + 10 * second, 45356.5 + 19.5 * second}}});
    chart.redraw();
    const QString path = folder.filePath("visible.rec");
    request = ExportDataRequest{path, ExportFormat::Rec, true};
    command.run();
    EXPECT_TRUE(messages.messages().isEmpty());

    LoadBuffer buffer(1);
    EXPECT_EQ(readRecFile(path, buffer).status, RecReadResult::Status::Ok);
    const RawSeries back = buffer.take();
    const RawSeries &s = chart.series();
    ASSERT_EQ(back.size(), 10u);
    // The older file begins at index 1000, so its points 10 to 19 are 1010 to 1019; the end
    // iterator at 1020 is exclusive.
    EXPECT_EQ(back.times, std::vector<double>(s.times.begin() + 1010, s.times.begin() + 1020));
    EXPECT_EQ(back.signalValues, std::vector<double>(s.signalValues.begin() + 1010, s.signalValues.begin() + 1020));
}

TEST_F(ExportDataCommandTest, FailureTellsWhyAndLeavesNoFile)
{
    // A file stands where the folder should be.
    const QString notAFolder = folder.filePath("RawData");
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(notAFolder).open(QIODevice::WriteOnly);
    const QString path = notAFolder + "/out.csv";
    request = ExportDataRequest{path, ExportFormat::Csv, false};
    command.run();
    const QStringList shown = messages.texts(common::RecordingMessageSink::Kind::Information);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Unable to export the data to ") + QDir::toNativeSeparators(path) +
                                    QStringLiteral(": ")))
        << shown[0].toStdString();
    // A text longer than the fixed words plus the path proves that a reason follows the last
    // colon.
    EXPECT_GT(shown[0].size(), QStringLiteral("Unable to export the data to : ").size() + path.size());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"RawData"});
}

TEST_F(ExportDataCommandTest, NothingToExportOrCancelled)
{
    bool asked = false;
    command.setDialogRunner([&asked](QWidget *) {
        asked = true;
        return std::optional<ExportDataRequest>();
    });
    command.run();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    chart.clearSeries();
    asked = false;
    command.run();
    // An empty series is reported before the dialog is run, so the user is not asked for a path in
    // vain.
    EXPECT_FALSE(asked);
    EXPECT_EQ(messages.texts(common::RecordingMessageSink::Kind::Information),
              QStringList{"There are no points to export."});
}

// The file dialog adds the suffix before it asks about replacing a file, so
// typing "data" beside data.csv asks about data.csv.
TEST(ExportDataDialogTest, ANameWithoutTheSuffixIsAskedAboutAsTheFileThatWillBeWritten)
{
    common::RecordingMessageSink messages;
    QTemporaryDir folder;
    const QString existing = folder.filePath("data.csv");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    QTimer points;   // the second dialog: which points
    // Each run blocks in modal event loops, so the timer has to act from inside them. The cast
    // gives null for the file dialog, which is left to the operator helper.
    QObject::connect(&points, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<ExportDataDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    points.start(5);
    {
        common::test::FileDialogOperator operatorAnswers({folder.filePath("data")}, false);
        EXPECT_EQ(ExportDataDialog::run(nullptr), std::nullopt);
        ASSERT_EQ(operatorAnswers.questions.size(), 1);
        EXPECT_TRUE(operatorAnswers.questions[0].contains(QLatin1String("data.csv")))
            << operatorAnswers.questions[0].toStdString();
    }
    {
        common::test::FileDialogOperator operatorAnswers({folder.filePath("data")}, true);
        const std::optional<ExportDataRequest> request = ExportDataDialog::run(nullptr);
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->path, existing);
        EXPECT_EQ(request->format, ExportFormat::Csv);
        EXPECT_EQ(operatorAnswers.questions.size(), 1);
    }
    {
        // A name with the other kind's ending is of that kind.
        common::test::FileDialogOperator operatorAnswers({folder.filePath("more.REC")}, false);
        // No more.REC exists, so no question comes up and the false answer goes unused. The ending
        // counts in capitals too, and the name stays as typed.
        const std::optional<ExportDataRequest> request = ExportDataDialog::run(nullptr);
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->path, folder.filePath("more.REC"));
        EXPECT_EQ(request->format, ExportFormat::Rec);
        EXPECT_TRUE(operatorAnswers.questions.isEmpty());
    }
    // The dialog only returns a request and writes nothing, so the old content survives even the
    // run that agreed to replace it.
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep me");
}

} // namespace
