/*
 * Runs the Print command with a made-up printer list and a preview replaced by a callback. The
 * callback notes the chart's foreground colours and the cursor while the preview would be open,
 * and can throw to play a failure. Each test then checks that the colours are white again and no
 * override cursor is left, whether the preview ran, failed or was never reached.
 */
#include "WindowTestSupport.h"

#include "common/core/AppError.h"

#include <QCursor>

namespace {

using common::RecordingMessageSink;

// The Print command with the system's printers and the preview stood in for.
class PrintCommand : public WindowTest
{
protected:
    // What the chart and the cursor were while the preview was open.
    struct DuringPreview
    {
        QList<QColor> colours;
        bool hourglass = false;
    };

    // The runner keeps a reference to during, so that object must live until the command has run.
    // With fail set it throws only after noting everything, so the notes and the count are there
    // in both cases.
    void previewRecords(DuringPreview &during, bool fail = false)
    {
        window->setPreviewRunner([this, &during, fail] {
            for (ForegroundSetting setting : kForegroundSettings)
                during.colours << chart()->foregroundColour(setting);
            // overrideCursor returns null when none is set, hence the test before its shape is
            // read.
            const QCursor *cursor = QApplication::overrideCursor();
            during.hourglass = cursor && cursor->shape() == Qt::WaitCursor;
            ++previews;
            if (fail)
                throw common::AppError(QStringLiteral("The preview could not be prepared"));
        });
    }

    void expectScreenColours() const
    {
        for (ForegroundSetting setting : kForegroundSettings)
            EXPECT_EQ(chart()->foregroundColour(setting), QColor(255, 255, 255)) << int(setting);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    int previews = 0;
};

TEST_F(PrintCommand, WithoutPrintersOnlyThePrinterMessageShows)
{
    // An empty list must stop the command before the preview: previews stays 0 and one error is
    // shown.
    window->setPrinterList([] { return QStringList(); });
    DuringPreview during;
    previewRecords(during);
    button("btnPrintRawData")->click();

    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, RecordingMessageSink::Kind::Error);
    EXPECT_EQ(messages.messages()[0].caption, "Printer");
    EXPECT_EQ(messages.messages()[0].text, "There is no default printer currently selected");
    EXPECT_EQ(previews, 0);
    expectScreenColours();
}

TEST_F(PrintCommand, PreviewSeesTheFifteenColoursBlackThenTheyTurnWhiteAgain)
{
    window->setPrinterList([] { return QStringList({"Office"}); });
    DuringPreview during;
    previewRecords(during);
    action("Print1")->trigger();

    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(during.hourglass);
    // The size is asserted first, since an empty list would let the loop below pass without
    // checking a colour.
    ASSERT_EQ(during.colours.size(), 15);
    for (int i = 0; i < during.colours.size(); ++i)
        EXPECT_EQ(during.colours[i], QColor(0, 0, 0)) << i;
    expectScreenColours();
    EXPECT_TRUE(messages.messages().isEmpty());
    // The plot area behind them stays black, the line lime.
    EXPECT_EQ(chart()->plottable(0)->pen().color(), QColor(0, 255, 0));
}

// Notes what the chart and the cursor look like when an error is shown.
class ErrorWitness final : public common::MessageSink
{
public:
    // The previous sink is read in the initialiser list, before the body installs this one; the
    // other way round the witness would restore itself.
    explicit ErrorWitness(const RawDataChart *chart) : m_chart(chart), m_previous(&common::messageSink())
    {
        common::setMessageSink(this);
    }
    ~ErrorWitness() override { common::setMessageSink(m_previous); }
    void information(QWidget *, const QString &) override {}
    void error(QWidget *, const QString &, const QString &text) override
    {
        texts << text;
        // State is read inside the call, as a check made after the command could not tell whether
        // the restoring came before or after the message.
        titleColour = m_chart->foregroundColour(ForegroundSetting::Title);
        cursorRestored = QApplication::overrideCursor() == nullptr;
    }
    void plain(QWidget *, const QString &, const QString &) override {}
    void beep() override {}

    QStringList texts;
    QColor titleColour;
    bool cursorRestored = false;

private:
    const RawDataChart *m_chart;
    common::MessageSink *m_previous;
};

TEST_F(PrintCommand, AnErrorInThePreviewRestoresColoursAndCursorBeforeItIsShown)
{
    window->setPrinterList([] { return QStringList({"Office"}); });
    DuringPreview during;
    previewRecords(during, true);
    // Takes over from the sink in use until the end of the test, so the error is found in
    // witness.texts. The chart is only borrowed.
    ErrorWitness witness(chart());
    button("btnPrintRawData")->click();

    // The text was thrown without a full stop and is shown with one.
    EXPECT_EQ(witness.texts, QStringList({"The preview could not be prepared."}));
    EXPECT_EQ(witness.titleColour, QColor(255, 255, 255));
    EXPECT_TRUE(witness.cursorRestored);
    expectScreenColours();
}

} // namespace
