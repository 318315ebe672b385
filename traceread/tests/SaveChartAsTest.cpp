/*
 * Drives the chart's save-as-picture command through a real main window and judges the results by
 * reading the written files back. Most tests replace the window's picture dialog with a canned
 * answer, trigger the action, then check the message sink, the folder and the pixels. The last
 * test runs the real dialog instead, with timers answering it from inside its own event loop. The
 * fixture is shared by all of them, and saving must leave the on-screen chart and the cursor as
 * they were.
 */
#include "FailingWrites.h"
#include "FileDialogOperator.h"
#include "WindowTestSupport.h"

#include "ui/SaveChartDialog.h"
#include "PlatformSkips.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#ifndef WITHOUT_QT_SVG
#include <QSvgRenderer>
#endif
#include <QTest>

#include <cmath>

namespace {

using common::RecordingMessageSink;

const QSize kPictureSize(640, 360);

// The three classes leave a gap between them, so blended edge pixels count as none: a grey of 150
// is neither white nor ink.
bool isWhite(const QColor &c) { return c.red() > 220 && c.green() > 220 && c.blue() > 220; }
bool isInk(const QColor &c) { return c.red() < 110 && c.green() < 110 && c.blue() < 110; }
bool isLime(const QColor &c) { return c.green() > 150 && c.red() < 110 && c.blue() < 110; }

// The picture as a 640 by 360 image, whatever the format.
QImage readPicture(ChartPictureFormat format, const QString &path, const QString &scratch)
{
    switch (format) {
    case ChartPictureFormat::Png: return QImage(path);
    case ChartPictureFormat::Svg: {
#ifdef WITHOUT_QT_SVG
        return QImage();
#else
        QSvgRenderer svg(path);
        QImage image(kPictureSize, QImage::Format_RGB32);
        image.fill(Qt::magenta);   // the drawing must cover it
        QPainter painter(&image);
        svg.render(&painter);
        return image;
#endif
    }
    case ChartPictureFormat::Pdf: {
        // At 96 dots per inch a page of 480 by 270 points comes out as 640 by 360 pixels, which is
        // the size the caller expects. With -singlefile the tool adds only ".png" to the scratch
        // name, with no page number, hence the path read below.
        QProcess convert;
        convert.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                                                   QStringLiteral("-singlefile"), path, scratch});
        if (!convert.waitForFinished(30000) || convert.exitCode() != 0)
            return QImage();
        return QImage(scratch + QStringLiteral(".png"));
    }
    }
    return QImage();
}

// The main window with a day of a sine wave drawn.
class SaveChartAs : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // One sample a minute for 1440 minutes; a full wave takes about 754 samples (2 pi times
        // 120), so nearly two waves cross the chart.
        showWithSeries(minuteSeries(1440, [](int i) { return std::sin(i / 120.0); }));
    }

    void saveAs(std::optional<ChartPictureRequest> request)
    {
        // The request is captured by value because the runner belongs to the window and may
        // outlive this call. An empty request stands for a cancelled dialog.
        window->setPictureDialogRunner([this, request](QWidget *, const QSize &chartSize) {
            offeredSize = chartSize;
            return request;
        });
        action("SaveChartAs1")->trigger();
    }

    void expectScreenLook() const
    {
        // The picture is drawn for white paper while the screen uses white foregrounds, so colours
        // changed for saving have to be put back, after a failure too. A null override cursor
        // shows that no busy cursor was left set.
        for (ForegroundSetting setting : kForegroundSettings)
            EXPECT_EQ(chart()->foregroundColour(setting), QColor(Qt::white)) << int(setting);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // Chart size handed to the dialog runner by the latest saveAs; invalid until the runner has
    // been called.
    QSize offeredSize;
};

TEST_F(SaveChartAs, PngPdfAndSvgShowThePrintedChartOnWhite)
{
    SKIP_ON_WINDOWS("reads PDFs back with pdftoppm and SVGs with Qt Svg, neither in the Windows build");
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    const std::pair<ChartPictureFormat, const char *> formats[] = {
        {ChartPictureFormat::Png, "chart.png"}, {ChartPictureFormat::Pdf, "chart.pdf"}, {ChartPictureFormat::Svg, "chart.svg"}};
    for (const auto &[format, name] : formats) {
        const QString path = folder.filePath(QLatin1String(name));
        saveAs(ChartPictureRequest{path, format, kPictureSize});
        EXPECT_TRUE(messages.messages().isEmpty()) << name << messages.messages().value(0).text.toStdString();
        EXPECT_EQ(offeredSize, chart()->size());
        expectScreenLook();

        const QImage picture = readPicture(format, path, folder.filePath(QStringLiteral("pdfpage")));
        ASSERT_FALSE(picture.isNull()) << name;
        // One pixel of slack allows for rounding when a page measured in points is turned into
        // pixels.
        EXPECT_NEAR(picture.width(), kPictureSize.width(), 1) << name;
        EXPECT_NEAR(picture.height(), kPictureSize.height(), 1) << name;
        for (const QPoint corner : {QPoint(1, 1), QPoint(picture.width() - 2, 1), QPoint(1, picture.height() - 2)})
            EXPECT_TRUE(isWhite(picture.pixelColor(corner))) << name;
        // For 640 by 360 this is pixel (320, 90): the plot area stays dark although the paper
        // around it is white.
        EXPECT_TRUE(isInk(picture.pixelColor(picture.width() / 2, picture.height() / 4))) << name;   // the plot area
        int lime = 0;
        int ink = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // A bool adds 0 or 1, so these are pixel counts. The trace needs more than half
                // the width, over 320 pixels at 640, so a small lime mark alone does not pass.
                lime += isLime(picture.pixelColor(x, y));
                ink += y < 20 && isInk(picture.pixelColor(x, y));   // the title on the paper
            }
        }
        EXPECT_GT(lime, picture.width() / 2) << name;
        EXPECT_GT(ink, 10) << name;
    }
}

TEST_F(SaveChartAs, AFolderThatIsNotThereIsReportedAndNothingIsWritten)
{
    const QString path = folder.filePath(QStringLiteral("missing/chart.png"));
    saveAs(ChartPictureRequest{path, ChartPictureFormat::Png, kPictureSize});
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, RecordingMessageSink::Kind::Error);
    // Only the fixed start of the message is compared; the reason after the colon is left open.
    EXPECT_TRUE(messages.messages()[0].text.startsWith("The chart could not be saved to " + path + ": "))
        << messages.messages()[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    expectScreenLook();
}

TEST_F(SaveChartAs, AnExistingPictureIsReplacedWholeAndCancelWritesNothing)
{
    const QString path = writeFile(QStringLiteral("old.png"), "not a picture");
    // The old content cannot be decoded and would give an empty size, so reading back 200 by 100
    // proves that the file was replaced.
    saveAs(ChartPictureRequest{path, ChartPictureFormat::Png, QSize(200, 100)});
    EXPECT_EQ(QImage(path).size(), QSize(200, 100));

    saveAs(std::nullopt);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"old.png"}));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(SaveChartAs, APictureThatCannotBeWrittenKeepsTheOldFileAndSaysWhy)
{
    // An ASSERT inside this lambda returns from the lambda only, and the test body then continues
    // with the check of ran.
    const bool ran = common::test::inRunsWithFailingWrites([this](common::test::FailingFolder &disk) {
        std::vector<std::pair<ChartPictureFormat, QString>> pictures = {{ChartPictureFormat::Png, "old.png"},
                                                                        {ChartPictureFormat::Pdf, "old.pdf"}};
#ifndef WITHOUT_QT_SVG
        pictures.emplace_back(ChartPictureFormat::Svg, "old.svg");
#endif
        for (const auto &picture : pictures) {
            // The old files must be complete before the limit below is set; each QFile closes, and
            // so flushes, at the end of its pass.
            QFile old(disk.filePath(picture.second));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("an earlier picture");
        }
        disk.failWritesBeyond(100);
        for (const auto &[format, name] : pictures) {
            const QString path = disk.filePath(name);
            saveAs(ChartPictureRequest{path, format, QSize(200, 100)});
            ASSERT_EQ(messages.messages().size(), 1) << name.toStdString();
            EXPECT_EQ(messages.messages()[0].kind, RecordingMessageSink::Kind::Error);
            EXPECT_EQ(messages.messages()[0].text.toStdString(),
                      ("The chart could not be saved to " + path + ": " + disk.reason() + ".").toStdString());
            // Cleared so that the next format can again expect exactly one message.
            messages.clear();
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), "an earlier picture") << name.toStdString();
        }
        // Hidden files are listed too, so a leftover temporary file would raise the count above
        // the two or three old pictures.
        QStringList files = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
        files.removeAll("filler");
        EXPECT_EQ(files.size(), qsizetype(pictures.size()));
        expectScreenLook();
    });
    if (!ran)
        GTEST_SKIP() << "writes cannot be made to fail here";
}

// Answers the file dialogs and the questions as FileDialogOperator does, and
// accepts the size.
class SaveAsOperator : public common::test::FileDialogOperator
{
public:
    // The timer fires within the modal dialog's nested event loop, which is what lets a blocking
    // run() be answered. It accepts only a SaveChartDialog; other modal windows are left to the
    // base class. Destroying the operator stops the timer, so each case below keeps its own in a
    // block.
    SaveAsOperator(QStringList names, bool replace) : FileDialogOperator(std::move(names), replace)
    {
        m_sizes.setInterval(5);
        m_sizes.start();
        QObject::connect(&m_sizes, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<SaveChartDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
    }

private:
    QTimer m_sizes;
};

TEST_F(SaveChartAs, ANameWithoutTheSuffixIsAskedAboutAsTheFileThatWillBeWritten)
{
    writeFile(QStringLiteral("run.png"), "keep me");
    {
        SaveAsOperator operatorAnswers({folder.filePath(QStringLiteral("run"))}, false);
        // Typing "run" leads to a question about run.png, and refusing to replace it ends the
        // dialog without a request.
        EXPECT_EQ(SaveChartDialog::run(window.get(), QSize(400, 300)), std::nullopt);
        ASSERT_EQ(operatorAnswers.questions.size(), 1);
        EXPECT_TRUE(operatorAnswers.questions[0].contains(QLatin1String("run.png")))
            << operatorAnswers.questions[0].toStdString();
    }
    {
        SaveAsOperator operatorAnswers({folder.filePath(QStringLiteral("run"))}, true);
        const auto request = SaveChartDialog::run(window.get(), QSize(400, 300));
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->path, folder.filePath(QStringLiteral("run.png")));
        EXPECT_EQ(operatorAnswers.questions.size(), 1);
    }

    // Another ending: the suffix comes after the dialog, so the file is offered again and asked about.
    writeFile(QStringLiteral("run.v2.png"), "keep me too");
    {
        SaveAsOperator operatorAnswers({folder.filePath(QStringLiteral("run.v2"))}, false);
        EXPECT_EQ(SaveChartDialog::run(window.get(), QSize(400, 300)), std::nullopt);
        // The first offer, run.v2, does not exist and raises no question; the second, run.v2.png,
        // does exist, so there are two offers but one question.
        ASSERT_EQ(operatorAnswers.offered.size(), 2);
        EXPECT_EQ(operatorAnswers.offered[1], folder.filePath(QStringLiteral("run.v2.png")));
        ASSERT_EQ(operatorAnswers.questions.size(), 1);
        EXPECT_TRUE(operatorAnswers.questions[0].contains(QLatin1String("run.v2.png")));
    }
    QFile kept(folder.filePath(QStringLiteral("run.v2.png")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me too");
}

} // namespace
