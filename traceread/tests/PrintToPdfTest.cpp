/*
 * Prints for real, through a CUPS scheduler that the tests start themselves, and looks at what
 * comes out. One printer object serves the whole suite and is stopped after each test, so a test
 * that needs the scheduler starts it, or is skipped with the reason. The tests cover printing with
 * no scheduler running, the printed page read back pixel by pixel, the attributes the job carries,
 * and jobs the queue refuses. A token in the job name links each job to its PDF.
 */
#include "CupsPdfPrinter.h"
#include "WindowTestSupport.h"

#include "ui/ChartPreviewer.h"
#include "ui/PrinterJob.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

namespace {

// Colours on the printed page, read at 100 dots per inch (edges are blended).
bool isWhite(const QColor &c) { return c.red() > 220 && c.green() > 220 && c.blue() > 220; }
// The three colour tests cannot overlap: lime needs green above 120, ink all channels below 110,
// white all above 220. Mid greys match none of them.
bool isInk(const QColor &c) { return c.red() < 110 && c.green() < 110 && c.blue() < 110; }
bool isLime(const QColor &c) { return c.green() > 120 && c.red() < 110 && c.blue() < 110; }

// Pixels by colour; other takes the blended edges and any colour the three tests do not match.
struct Count
{
    int ink = 0;
    int white = 0;
    int lime = 0;
    int other = 0;
};

// The area must lie within the page. Both ends are included, as QRect's right and bottom are the
// last pixels inside it.
Count countIn(const QImage &page, const QRect &area)
{
    Count count;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (isWhite(c))
                ++count.white;
            else if (isLime(c))
                ++count.lime;
            else if (isInk(c))
                ++count.ink;
            else
                ++count.other;
        }
    }
    return count;
}

// Printing through a scheduler of the test's own: first without it running,
// then to its PDF queue.
class PrintToPdf : public WindowTest
{
protected:
    // The process is pointed at the printer's own scheduler before any test runs, but nothing is
    // started here; the test without a scheduler relies on that.
    static void SetUpTestSuite()
    {
        s_printer = new CupsPdfPrinter;
        s_printer->useInThisProcess();
    }
    static void TearDownTestSuite()
    {
        delete s_printer;
        s_printer = nullptr;
    }
    // The window goes first and the scheduler after it. Stopping after every test keeps the tests
    // independent of their order.
    void TearDown() override
    {
        WindowTest::TearDown();
        s_printer->stop();
    }
    // Starts the scheduler; why it cannot when it cannot.
    static std::string whyNoScheduler()
    {
        QString why = CupsPdfPrinter::unavailableReason();
        // Tries to start only if nothing is known to be lacking. An empty result means the
        // scheduler is running, so calling this is what starts it.
        if (why.isEmpty() && !s_printer->start(&why))
            why.prepend(QStringLiteral("no scheduler: "));
        return why.toStdString();
    }

    // Static because the suite's set-up and tear-down are static and the tests share the one
    // object.
    static CupsPdfPrinter *s_printer;
};

CupsPdfPrinter *PrintToPdf::s_printer = nullptr;

TEST_F(PrintToPdf, WithoutASchedulerThePrinterMessageShowsAndNothingChanges)
{
    button("btnPrintRawData")->click();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].caption, "Printer");
    EXPECT_EQ(messages.messages()[0].text, "There is no default printer currently selected");
    for (ForegroundSetting setting : kForegroundSettings)
        EXPECT_EQ(chart()->foregroundColour(setting), QColor(Qt::white)) << int(setting);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PrintToPdf, PrintedPageIsWhiteWithBlackTextTheBlackPlotAreaAndTheLimeLine)
{
    if (const std::string why = whyNoScheduler(); !why.empty())
        GTEST_SKIP() << why;

    QByteArray lines;
    // 720 points a minute apart make half a day, from 06:00 on; the sine runs through nearly two
    // periods, so the line crosses the plot's middle several times. Eight decimals of a day keep
    // the times to about a millisecond.
    for (int i = 0; i < 720; ++i)
        lines += QByteArray::number(46371.25 + i / 1440.0, 'f', 8) + '\t' + QByteArray::number(std::sin(i / 60.0), 'f', 5)
                 + '\n';
    window->resize(1000, 640);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->LoadRawDataFiles({writeFile(QStringLiteral("print.rec"), lines)});
    // The title names the job, and so the file the printer writes.
    const QString token = QStringLiteral("Print%1check").arg(QCoreApplication::applicationPid());
    chart()->setTitleLines({token});

    QStringList printers;
    QString current;
    // Set up before the click below, which opens the modal preview. What the preview shows is
    // copied out, to be checked once it has closed.
    whenModalShows<ChartPreviewer>([&](ChartPreviewer *preview) {
        auto *list = preview->findChild<QComboBox *>(QStringLiteral("cbPrinter"));
        for (int i = 0; i < list->count(); ++i)
            printers << list->itemText(i);
        current = list->currentText();
        preview->findChild<QPushButton *>(QStringLiteral("btnPrint"))->click();
    });
    button("btnPrintRawData")->click();
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().value(0).text.toStdString();
    EXPECT_EQ(printers, QStringList({CupsPdfPrinter::kQueue}));
    EXPECT_EQ(current, CupsPdfPrinter::kQueue);
    EXPECT_EQ(chart()->foregroundColour(ForegroundSetting::Title), QColor(Qt::white));

    // The PDF is written by the scheduler in its own time, so the job being sent does not mean the
    // file is there.
    const QString pdf = s_printer->waitForPdf(token, 60000);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF came";
    // Given without an extension, because pdftoppm adds .png itself; with -singlefile it adds no
    // page number either.
    const QString png = folder.filePath(QStringLiteral("page"));
    QProcess convert;
    convert.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                               QStringLiteral("-singlefile"), pdf, png});
    ASSERT_TRUE(convert.waitForFinished(30000) && convert.exitCode() == 0);
    QFile::remove(pdf);
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());

    // White paper around the chart, the margins kept.
    QRect inked;
    // Grows a rectangle around every pixel that is not white. It starts null, and uniting a null
    // rectangle with another gives the other.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!isWhite(page.pixelColor(x, y)))
                inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isNull());
    EXPECT_GE(inked.left(), page.width() / 20);
    EXPECT_LE(inked.right(), page.width() - page.width() / 20);
    EXPECT_GE(inked.top(), page.height() / 20);
    EXPECT_LE(inked.bottom(), page.height() - page.height() / 20);

    // The plot area: black from the middle out to where the paper shows.
    const QPoint middle = inked.center();
    // The search below starts here and would stop at once on white paper.
    ASSERT_FALSE(isWhite(page.pixelColor(middle)));
    // Each side moves out along the middle row or column until the next pixel is white. The limit
    // is tested before the pixel is read, so no read falls outside the inked area.
    QRect plot(middle, middle);
    while (plot.left() > inked.left() && !isWhite(page.pixelColor(plot.left() - 1, middle.y())))
        plot.setLeft(plot.left() - 1);
    while (plot.right() < inked.right() && !isWhite(page.pixelColor(plot.right() + 1, middle.y())))
        plot.setRight(plot.right() + 1);
    while (plot.top() > inked.top() && !isWhite(page.pixelColor(middle.x(), plot.top() - 1)))
        plot.setTop(plot.top() - 1);
    while (plot.bottom() < inked.bottom() && !isWhite(page.pixelColor(middle.x(), plot.bottom() + 1)))
        plot.setBottom(plot.bottom() + 1);
    // Two pixels are taken off each side to leave out the blended border.
    const Count inside = countIn(page, plot.adjusted(2, 2, -2, -2));
    EXPECT_GT(inside.ink, (plot.width() * plot.height()) / 2);
    EXPECT_EQ(inside.white, 0);
    // A line across the whole plot colours about one pixel or more in each column, so fewer lime
    // pixels than columns would mean a broken or missing line.
    EXPECT_GT(inside.lime, plot.width());

    // Title above, signal labels left, time labels below: black on white.
    const QRect title(inked.left(), inked.top(), inked.width(), plot.top() - 2 - inked.top());
    const QRect left(inked.left(), plot.top(), plot.left() - 2 - inked.left(), plot.height());
    const QRect below(inked.left(), plot.bottom() + 3, inked.width(), inked.bottom() - plot.bottom() - 2);
    for (const auto &[name, area] : {std::pair{"title", title}, {"signal labels", left}, {"time labels", below}}) {
        const Count count = countIn(page, area);
        EXPECT_GT(count.ink, 5) << name;
        EXPECT_EQ(count.lime, 0) << name;
        // Mostly white tells dark text on paper from a dark background, which the ink count alone
        // would accept.
        EXPECT_GT(count.white, count.ink) << name;
    }
}

// The set-up the operator made on the printer reaches the scheduler with the
// job, though the page goes there through a PDF of its own.
TEST_F(PrintToPdf, TheJobCarriesCopiesColourModeAndTheDialogsOptions)
{
    if (const std::string why = whyNoScheduler(); !why.empty())
        GTEST_SKIP() << why;

    const QString token = QStringLiteral("Options%1check").arg(QCoreApplication::applicationPid());
    QPrinter printer(QPrinter::HighResolution);
    // Asserted before anything is sent: the default printer must be the test's queue, or the job
    // would go to some other printer.
    ASSERT_EQ(printer.printerName(), CupsPdfPrinter::kQueue);
    printer.setDocName(token);
    printer.setCopyCount(2);
    printer.setCollateCopies(false);
    printer.setColorMode(QPrinter::GrayScale);
    // Where Qt's print dialog keeps the CUPS choices it has no setter for.
    printer.printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00),
                                       QStringList{QStringLiteral("job-priority"), QStringLiteral("70")});
    {
        PrinterJob job(printer);
        QPainter painter(&job.device());
        painter.drawText(QPointF(600, 600), token);
        // The painter is ended while the argument is worked out, so the page is complete before
        // finish runs, and finish is told whether ending succeeded. An empty string means no
        // error.
        EXPECT_EQ(job.finish(painter.end()), QString());
    }

    // Sides was never set on the printer, so one-sided is the default being sent along; the
    // priority comes from the stored dialog options.
    const std::map<std::string, std::string> expected{
        {"job-name", token.toStdString()},
        {"copies", "2"},
        {"multiple-document-handling", "separate-documents-uncollated-copies"},
        {"sides", "one-sided"},
        {"print-color-mode", "monochrome"},
        {"job-priority", "70"},
    };
    EXPECT_EQ(s_printer->latestJobAttributes({"job-name", "copies", "multiple-document-handling", "sides",
                                              "print-color-mode", "job-priority"}),
              expected);
    // Waits for the output so that it can be deleted and does not stay behind in the printer's
    // folder.
    QFile::remove(s_printer->waitForPdf(token, 60000));
}

// A job the scheduler refuses after the preview was opened: the queue
// rejecting jobs, or the printer removed. Qt's print engine reports neither.
TEST_F(PrintToPdf, AJobThePrinterRefusesIsReportedNamingThePrinterAndTheColoursComeBack)
{
    const QString unavailable = CupsPdfPrinter::unavailableReason();
    if (!unavailable.isEmpty())
        GTEST_SKIP() << unavailable.toStdString();
    // Pointers to members, so that one loop body can run both ways of refusing on the shared
    // printer.
    const std::pair<const char *, bool (CupsPdfPrinter::*)(QString *) const> refusals[] = {
        {"rejecting jobs", &CupsPdfPrinter::refuseJobs},
        {"removed", &CupsPdfPrinter::removeQueue},
    };
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    chart()->setSeries(RawSeries{{46371.0, 46371.5}, {1.0, 2.0}});
    for (const auto &entry : refusals) {
        // Named copies: a lambda cannot capture a structured binding in C++20 as clang 14 reads it.
        const char *refusal = entry.first;
        const auto refuse = entry.second;
        SCOPED_TRACE(refusal);
        QString error;
        // Started anew for each refusal, since the one before has changed the queue. A skip here
        // leaves the whole test, not just this round.
        if (!s_printer->start(&error))
            GTEST_SKIP() << "no scheduler: " << error.toStdString();
        messages.clear();
        const QString token = QStringLiteral("Refused%1check").arg(QCoreApplication::applicationPid());
        chart()->setTitleLines({token});

        bool stayedOpen = false;
        QColor titleDuringPreview;
        whenModalShows<ChartPreviewer>([&](ChartPreviewer *preview) {
            QString adminError;
            // Refused only now, with the preview already open; earlier, the command might have
            // found no printer and never shown it.
            EXPECT_TRUE((s_printer->*refuse)(&adminError)) << adminError.toStdString();
            preview->findChild<QPushButton *>(QStringLiteral("btnPrint"))->click();
            // Read right after the click: a failed print must leave the preview open. It is then
            // closed by its own button, as the command does not go on while the modal preview is
            // up.
            stayedOpen = preview->isVisible();
            titleDuringPreview = chart()->foregroundColour(ForegroundSetting::Title);
            if (stayedOpen)
                preview->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        });
        button("btnPrintRawData")->click();

        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages()[0].kind, common::RecordingMessageSink::Kind::Error);
        EXPECT_TRUE(messages.messages()[0].text.startsWith(
            QStringLiteral("The chart could not be printed on %1: ").arg(CupsPdfPrinter::kQueue)))
            << messages.messages()[0].text.toStdString();
        EXPECT_TRUE(stayedOpen);
        // Still black after the failure, because the colours come back only when the preview
        // closes.
        EXPECT_EQ(titleDuringPreview, QColor(Qt::black));
        for (ForegroundSetting setting : kForegroundSettings)
            EXPECT_EQ(chart()->foregroundColour(setting), QColor(Qt::white)) << int(setting);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // No file is expected, so the wait is far shorter than the 60000 given where one must
        // come.
        EXPECT_TRUE(s_printer->waitForPdf(token, 1500).isEmpty());
        // Stopped within the loop so that the next refusal gets a fresh start; TearDown stops it
        // once more after the last.
        s_printer->stop();
    }
}

} // namespace
