/*
 * Opens the print preview on a known chart and checks the page it draws, the controls beside it
 * and what it leaves behind when closed. The fixture owns the chart, the printer and the layout,
 * and each preview works on these same objects, which is how settings pass from one preview to the
 * next. Page tests compare rectangles reported by the page view with pixels grabbed from it. The
 * keyboard tests send events to single controls and count the clicks that reach the print button.
 */
#include "WindowTestSupport.h"

#include "core/PrintPageLayout.h"
#include "ui/ChartPreviewer.h"
#include "ui/PaperChart.h"
#include "ui/PrintPageView.h"
#include "ui/RawDataChart.h"

#include "common/RecordingMessageSink.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSignalSpy>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// A chart 800 by 400 on screen with a day of a rising signal, in print
// colours, previewed with the program's printer and layout.
class ChartPreviewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chart.resize(800, 400);
        RawSeries series;
        for (int i = 0; i < 1440; ++i) {
            // One point a minute, as 1/1440 of a day.
            series.times.push_back(46371.0 + i / 1440.0);
            // A sine over about 2.3 periods, between -1 and 1.
            series.signalValues.push_back(std::sin(i / 100.0));
        }
        chart.setSeries(std::move(series));
        for (ForegroundSetting setting : kForegroundSettings)
            chart.setForegroundColour(setting, Qt::black);
    }

    std::unique_ptr<ChartPreviewer> open()
    {
        auto preview = std::make_unique<ChartPreviewer>(chart, printer, layout);
        preview->show();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
        return preview;
    }

    // The grab uses the view's own coordinates, so positions from pageOnScreen() and
    // chartOnScreen() can be looked up in it.
    static QImage pageImage(ChartPreviewer &preview) { return preview.pageView()->grab().toImage(); }

    common::RecordingMessageSink messages;
    RawDataChart chart;
    QPrinter printer;
    PrintPageLayout layout;
};

TEST_F(ChartPreviewerTest, ShowsTheChartOnWhitePaperWithinTheMargins)
{
    const auto preview = open();
    EXPECT_EQ(preview->windowTitle(), "Raw Data Print Preview");
    EXPECT_FALSE(preview->isMaximized() || preview->isMinimized());
    EXPECT_TRUE(childOf<QCheckBox>(preview.get(), "cbxProportional")->isChecked());
    for (const char *name : {"edtMarginLeft", "edtMarginTop", "edtMarginRight", "edtMarginBottom"})
        EXPECT_EQ(childOf<QDoubleSpinBox>(preview.get(), name)->value(), 10.0) << name;

    PrintPageView *view = preview->pageView();
    const QRectF page = view->pageOnScreen();
    const QRectF chartArea = view->chartOnScreen();
    // Proportional: twice as wide as high, as on screen; centred in the box.
    EXPECT_NEAR(chartArea.width() / chartArea.height(), 2.0, 0.02);
    // The margins are percentages of the page: 10 puts the left edge at a tenth of its width.
    EXPECT_NEAR(chartArea.left() - page.left(), page.width() * 0.1, 1.0);
    EXPECT_NEAR(chartArea.center().y(), page.center().y(), 1.0);

    const QImage image = pageImage(*preview);
    // Halfway between the edge of the page and the edge of the chart, so surely inside the margin.
    const QPoint margin((page.left() + chartArea.left()) / 2, page.center().y());
    EXPECT_EQ(image.pixel(margin), kWhite);
    EXPECT_EQ(image.pixel(QPoint(chartArea.left() + 2, chartArea.top() + 2)), kWhite);   // no chart background
    int black = 0;
    int lime = 0;
    for (int y = int(chartArea.top()); y < int(chartArea.bottom()); ++y) {
        for (int x = int(chartArea.left()); x < int(chartArea.right()); ++x) {
            // The plot area is filled with pure black and can be matched exactly, while the
            // smoothed line needs a range of greens. Each match adds one.
            black += image.pixel(x, y) == kBlack;
            const QColor c = image.pixelColor(x, y);
            lime += c.green() > 150 && c.red() < 100 && c.blue() < 100;   // drawn smooth on paper
        }
    }
    // The limits are loose on purpose, as the exact counts depend on fonts and screen: a third of
    // the chart's area for the black, a third of its width for the line.
    EXPECT_GT(black, int(chartArea.width() * chartArea.height() / 3));   // the plot area
    EXPECT_GT(lime, int(chartArea.width() / 3));                         // the line
}

TEST_F(ChartPreviewerTest, MarginsProportionsOrientationAndDetailAreKeptForTheNextPreview)
{
    {
        const auto preview = open();
        auto *left = childOf<QDoubleSpinBox>(preview.get(), "edtMarginLeft");
        left->setValue(25.0);
        // The layout takes the value as soon as it is set; nothing waits for the dialog to close.
        EXPECT_EQ(layout.margin(PrintPageLayout::Side::Left), 25.0);
        childOf<QDoubleSpinBox>(preview.get(), "edtMarginRight")->setValue(80.0);   // leaves the chart its tenth
        // With 25 at the left, 65 is the most that leaves the chart a tenth of the width: 100 - 25
        // - 10.
        EXPECT_EQ(childOf<QDoubleSpinBox>(preview.get(), "edtMarginRight")->value(), 65.0);

        childOf<QPushButton>(preview.get(), "btnResetMargins")->click();
        EXPECT_EQ(left->value(), 10.0);
        // Default margins are those of a freshly made Margins, so the reset needs no other record
        // of them.
        EXPECT_EQ(layout.margins(), PrintPageLayout::Margins{});

        const QSizeF portrait = preview->pageView()->pageSize();
        childOf<QRadioButton>(preview.get(), "rbLandscape")->click();
        // The orientation is kept in the printer, not in the layout, which is why both must
        // outlive the preview.
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(preview->pageView()->pageSize(), portrait.transposed());

        childOf<QCheckBox>(preview.get(), "cbxProportional")->click();
        const QRectF page = preview->pageView()->pageOnScreen();
        // Without proportions the chart fills the box between the margins: 100 - 10 - 10 = 80
        // percent each way.
        EXPECT_NEAR(preview->pageView()->chartOnScreen().width(), page.width() * 0.8, 1.0);
        EXPECT_NEAR(preview->pageView()->chartOnScreen().height(), page.height() * 0.8, 1.0);

        childOf<QSlider>(preview.get(), "tbDetail")->setValue(80);
        EXPECT_EQ(layout.detail(), 80);
        // Changed after the reset, so the next preview can be told apart from one with default
        // margins.
        left->setValue(15.0);
        childOf<QPushButton>(preview.get(), "btnClose")->click();
        // Closing ends the dialog as rejected, and still the settings made in it are kept.
        EXPECT_EQ(preview->result(), QDialog::Rejected);
    }
    // The first preview is gone by now, so what this one shows can only come from the shared
    // printer and layout.
    const auto again = open();
    EXPECT_EQ(childOf<QDoubleSpinBox>(again.get(), "edtMarginLeft")->value(), 15.0);
    EXPECT_TRUE(childOf<QRadioButton>(again.get(), "rbLandscape")->isChecked());
    EXPECT_FALSE(childOf<QCheckBox>(again.get(), "cbxProportional")->isChecked());
    EXPECT_EQ(childOf<QSlider>(again.get(), "tbDetail")->value(), 80);
}

TEST_F(ChartPreviewerTest, ChartEdgesResizeByDraggingButTheChartDoesNotMove)
{
    const auto preview = open();
    PrintPageView *view = preview->pageView();
    const QRectF before = view->chartOnScreen();

    // The right edge dragged 60 pixels left: the left edge stays, the bottom follows.
    const QPoint rightEdge(int(std::round(before.right())), int(before.center().y()));
    // Moving without a button must already show the resize cursor at the edge.
    QTest::mouseMove(view, rightEdge);
    EXPECT_EQ(view->cursor().shape(), Qt::SizeHorCursor);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, rightEdge);
    QTest::mouseMove(view, rightEdge - QPoint(30, 0));
    QTest::mouseMove(view, rightEdge - QPoint(60, 0));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, rightEdge - QPoint(60, 0));
    const QRectF resized = view->chartOnScreen();
    EXPECT_NEAR(resized.left(), before.left(), 1.0);
    EXPECT_NEAR(resized.top(), before.top(), 1.0);
    EXPECT_NEAR(resized.width(), before.width() - 60, 1.5);
    // The proportions hold during the drag, so 60 pixels less in width take about 30 from the
    // height.
    EXPECT_NEAR(resized.width() / resized.height(), 2.0, 0.02);
    // Dragging the edge is another way to set the margin, so the field has to follow.
    EXPECT_GT(childOf<QDoubleSpinBox>(preview.get(), "edtMarginRight")->value(), 10.0);

    // A drag from inside the chart moves nothing.
    const QPoint inside = resized.center().toPoint();
    QTest::mouseMove(view, inside);
    EXPECT_NE(view->cursor().shape(), Qt::SizeAllCursor);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, inside);
    QTest::mouseMove(view, inside + QPoint(40, 30));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, inside + QPoint(40, 30));
    // Compared exactly: a drag that does nothing must not even round the rectangle anew.
    EXPECT_EQ(view->chartOnScreen(), resized);
}

TEST_F(ChartPreviewerTest, TheHourglassOfThePrintCommandEndsWhenThePreviewShows)
{
    // Stands for the wait cursor that is on when the preview opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        const auto preview = open();
        // The override is still there but changed to an arrow; taking it off would leave the
        // restore below without its partner.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    }
    QApplication::restoreOverrideCursor();
    // One restore must empty the stack, so the preview may not leave a cursor of its own on it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ChartPreviewerTest, FinerDetailDrawsSmallerTextOnTheSamePage)
{
    // The title's height on paper, at coarse and fine detail.
    auto titleRows = [this](double detailScale) {
        QImage page(600, 300, QImage::Format_RGB32);
        page.fill(Qt::white);
        QCPPainter painter(&page);
        drawChartOnPaper(chart, painter, QRectF(0, 0, 600, 300), QSizeF(6.0, 3.0), detailScale);
        painter.end();
        int rows = 0;
        int y = 0;
        // Walks down the middle column to the first pure black pixel. The bounds test comes first,
        // so a page without black ends the loop before a row outside the image is read.
        while (y < page.height() && page.pixel(300, y) != kBlack)   // down to the plot area
            ++y;
        for (int row = 0; row < y; ++row) {
            bool ink = false;
            // One pixel that is not white marks the whole row as inked, so the sum is a height in
            // rows and not an amount of ink.
            for (int x = 0; x < page.width() && !ink; ++x)
                ink = page.pixel(x, row) != kWhite;
            rows += ink;
        }
        return rows;
    };
    const int coarse = titleRows(0.5);
    const int fine = titleRows(2.0);
    EXPECT_GT(coarse, 0);
    EXPECT_GT(fine, 0);
    // The scales differ by a factor of four; asking for more than two leaves room for rounding to
    // whole rows and font sizes.
    EXPECT_GT(coarse, 2 * fine);
}

// Enter as a real keyboard sends it, pressed and released on the widget.
void pressEnter(QWidget *widget)
{
    // The carriage return is the text a keyboard delivers with this key. sendEvent() handles both
    // events before it returns, so they can live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

TEST_F(ChartPreviewerTest, EnterInAMarginFieldCommitsItAndOnlyEnterOnPrintPrints)
{
    const auto preview = open();
    auto *print = childOf<QPushButton>(preview.get(), "btnPrint");
    print->setEnabled(true);   // as with a printer installed
    // Counts the clicks, whichever way they come about.
    QSignalSpy printed(print, &QPushButton::clicked);
    preview->activateWindow();

    // Print had the focus once; a field's Enter still does not print.
    print->setFocus();
    auto *left = childOf<QDoubleSpinBox>(preview.get(), "edtMarginLeft");
    // The spin box edits through a line edit inside it, and that is where typed keys have to go.
    auto *field = left->findChild<QLineEdit *>();
    left->setFocus();
    // The typed digits replace the old number instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, "20");
    pressEnter(field);
    EXPECT_EQ(left->value(), 20.0);
    EXPECT_EQ(layout.margin(PrintPageLayout::Side::Left), 20.0);
    EXPECT_EQ(printed.count(), 0);
    // Enter in a field must not close the dialog either.
    EXPECT_TRUE(preview->isVisible());

    // A check box and a radio button have no use for Enter themselves, so a default button would
    // be pressed in their place.
    for (const char *other : {"cbxProportional", "rbPortrait"}) {
        auto *control = childOf<QWidget>(preview.get(), other);
        control->setFocus();
        pressEnter(control);
        EXPECT_EQ(printed.count(), 0) << other;
    }

    print->setFocus();
    pressEnter(print);
    // Exactly one: the press and the release together make a single click.
    EXPECT_EQ(printed.count(), 1);
}

TEST_F(ChartPreviewerTest, EveryMnemonicIsItsOwn)
{
    const auto preview = open();
    QStringList texts;
    for (const QAbstractButton *button : preview->findChildren<QAbstractButton *>())
        texts << button->text();
    for (const QGroupBox *group : preview->findChildren<QGroupBox *>())
        texts << group->title();
    for (const QLabel *label : preview->findChildren<QLabel *>())
        texts << label->text();

    QMap<QChar, QString> owners;
    for (const QString &text : texts) {
        // A doubled ampersand is a literal one and no mnemonic. It is replaced by two other
        // characters, so the index found still fits the unchanged text.
        const qsizetype at = QString(text).replace(QLatin1String("&&"), QLatin1String("__")).indexOf(QLatin1Char('&'));
        // Texts without a mnemonic, or with the mark as their last character, have no key to
        // compare.
        if (at < 0 || at + 1 >= text.size())
            continue;
        // Alt does not tell upper from lower case, so "P" and "p" would clash.
        const QChar key = text.at(at + 1).toLower();
        EXPECT_FALSE(owners.contains(key)) << "Alt+" << QString(key).toStdString() << ": "
                                           << owners.value(key).toStdString() << " and " << text.toStdString();
        owners.insert(key, text);
    }
    // Two known owners prove that mnemonics were found at all; with an empty map the loop would
    // have passed unnoticed.
    EXPECT_EQ(owners.value(QLatin1Char('o')), "P&ortrait");
    EXPECT_TRUE(owners.values().contains("Propor&tional"));
}

} // namespace
