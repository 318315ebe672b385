/*
 * Works the graph settings dialog through the main window as a user would, and its step field on
 * its own. A test passes its actions to configure, which opens the dialog by its button and runs
 * them inside the modal loop. What the dialog shows is checked within those actions; what it wrote
 * to the chart and window is checked after configure returns. The actions must therefore end by
 * closing the dialog, through OK, Cancel, Escape or close, or the click that opened it does not
 * return. The second fixture shows a bare step field and sends it keys and text without any
 * dialog.
 */
#include "WindowTestSupport.h"

#include "common/PosFloatEdit.h"
#include "common/RecordingMessageSink.h"
#include "ArrivingText.h"
#include "RealKeys.h"
#include "ui/SpinEdit.h"
#include "ui/TfrmRawDataGraphSettings.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using common::PosFloatEdit;

// The main window with a chart whose signals run from 0 to 100.
class GraphSettingsDialog : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The index runs from 0 to 100 and is the signal itself, which is where the 0.00 and
        // 100.00 in the dialog's scale fields come from.
        showWithSeries(minuteSeries(101, [](int i) { return double(i); }));
    }

    // Opens the dialog with the Configure button and lets act work on it.
    void configure(const std::function<void(TfrmRawDataGraphSettings *)> &act)
    {
        // The actions are registered before the click, because the click blocks until the dialog
        // closes and nothing after it could reach the open dialog.
        whenModalShows<TfrmRawDataGraphSettings>([this, act](TfrmRawDataGraphSettings *dialog) {
            opened = dialog;
            act(dialog);
        });
        button("btnConfigureGraph")->click();
        EXPECT_TRUE(findDialogs().isEmpty()) << "the dialog outlived the command";
    }

    static QList<TfrmRawDataGraphSettings *> findDialogs()
    {
        // The search covers hidden widgets too, so a dialog that was closed but not deleted is
        // also found.
        QList<TfrmRawDataGraphSettings *> found;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *dialog = qobject_cast<TfrmRawDataGraphSettings *>(widget))
                found << dialog;
        return found;
    }

    // Ctrl+A selects the old text, so the first key typed replaces it. The text arrives as key
    // presses and passes the field's own key handling, which setText would go around. The field
    // must be enabled, since a disabled widget takes no keys.
    static void typeInto(QWidget *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    static void ok(QWidget *dialog) { childOf<QPushButton>(dialog, "btnOK")->click(); }

    QWidget *opened = nullptr;
};

TEST_F(GraphSettingsDialog, OpensOnTheChartAsCreated)
{
    configure([](TfrmRawDataGraphSettings *d) {
        EXPECT_EQ(d->windowTitle(), "Graph Settings");
        EXPECT_EQ(d->objectName(), "frmRawDataGraphSettings");
        EXPECT_EQ(childOf<QLineEdit>(d, "EbxGraphTitle")->text(), "Raw Data");
        for (const char *box : {"cbxAutomaticYas", "cbxMinimumAutoYas", "cbxMaximumAutoYas"})
            EXPECT_TRUE(childOf<QCheckBox>(d, box)->isChecked()) << box;
        // While the automatic scale is on, both boxes below it are checked yet greyed, and so are
        // the two fields; this is the one scale control left to use.
        EXPECT_TRUE(childOf<QCheckBox>(d, "cbxAutomaticYas")->isEnabled());
        for (const char *greyed : {"cbxMinimumAutoYas", "cbxMaximumAutoYas", "edtYMin", "edtYMax"})
            EXPECT_FALSE(childOf<QWidget>(d, greyed)->isEnabled()) << greyed;
        EXPECT_EQ(childOf<PosFloatEdit>(d, "edtYMin")->text(), "0.00");
        EXPECT_EQ(childOf<PosFloatEdit>(d, "edtYMax")->text(), "100.00");
        EXPECT_EQ(childOf<SpinEdit>(d, "SpinEdit1")->text(), "5");
        EXPECT_FALSE(childOf<QCheckBox>(d, "cbxCheckLimits")->isChecked());
        EXPECT_EQ(childOf<QCheckBox>(d, "cbxCheckLimits")->text(), "Check &Limits");
        EXPECT_EQ(childOf<QCheckBox>(d, "cbxMinimumAutoYas")->text(), "Auto  Minimum");
        EXPECT_EQ(childOf<QCheckBox>(d, "cbxMaximumAutoYas")->text(), "Auto  Maximum");
        EXPECT_EQ(childOf<QLabel>(d, "lblGraphTitletxt")->text(), "Graph Title");
        EXPECT_EQ(childOf<QLabel>(d, "lblYasScaletxt")->text(), "Y-as scale");
        EXPECT_EQ(childOf<QLabel>(d, "Label51")->buddy(), childOf<QWidget>(d, "SpinEdit1"));
        EXPECT_EQ(childOf<QPushButton>(d, "BitBtn1")->text(), "Cancel");
        EXPECT_TRUE(childOf<QPushButton>(d, "btnOK")->isDefault());

        // Tab order with everything available.
        childOf<QCheckBox>(d, "cbxAutomaticYas")->setChecked(false);
        QStringList order;
        QWidget *w = childOf<QWidget>(d, "EbxGraphTitle");
        for (int i = 0; i < 10; ++i, w = w->nextInFocusChain()) {
            // Skips what Tab does not stop at, widgets without a name, and Qt's own inner parts
            // such as the line edit inside a spin box, so that only the dialog's named controls
            // are listed.
            while (!(w->focusPolicy() & Qt::TabFocus) || w->objectName().isEmpty()
                   || w->objectName().startsWith(QLatin1String("qt_")))
                w = w->nextInFocusChain();
            order << w->objectName();
        }
        EXPECT_EQ(order, QStringList({"EbxGraphTitle", "cbxAutomaticYas", "cbxMinimumAutoYas", "edtYMin",
                                      "cbxMaximumAutoYas", "edtYMax", "SpinEdit1", "cbxCheckLimits", "btnOK",
                                      "BitBtn1"}));
        d->reject();
    });
}

TEST_F(GraphSettingsDialog, EnablingRulesFollowTheBoxes)
{
    configure([](TfrmRawDataGraphSettings *d) {
        auto *automatic = childOf<QCheckBox>(d, "cbxAutomaticYas");
        auto *autoMinimum = childOf<QCheckBox>(d, "cbxMinimumAutoYas");
        auto *autoMaximum = childOf<QCheckBox>(d, "cbxMaximumAutoYas");
        // Clicks near the left edge, on the box itself. The default spot is the middle of the
        // widget, which may lie beyond the label's text, where a click does not toggle it.
        QTest::mouseClick(automatic, Qt::LeftButton, Qt::NoModifier, QPoint(5, automatic->height() / 2));
        // Turning the automatic scale off clears both boxes as well, which is what makes the
        // minimum and maximum fields available at once.
        EXPECT_FALSE(autoMinimum->isChecked() || autoMaximum->isChecked());
        for (const char *available : {"cbxMinimumAutoYas", "cbxMaximumAutoYas", "edtYMin", "edtYMax"})
            EXPECT_TRUE(childOf<QWidget>(d, available)->isEnabled()) << available;

        // Each box governs its own field: an automatic minimum greys edtYMin and leaves edtYMax
        // open.
        autoMinimum->click();
        EXPECT_FALSE(childOf<QWidget>(d, "edtYMin")->isEnabled());
        EXPECT_TRUE(childOf<QWidget>(d, "edtYMax")->isEnabled());
        autoMaximum->click();
        EXPECT_FALSE(childOf<QWidget>(d, "edtYMax")->isEnabled());
        EXPECT_FALSE(automatic->isChecked());   // only the axis turns it on

        automatic->click();
        EXPECT_FALSE(autoMinimum->isEnabled() || autoMaximum->isEnabled());
        d->reject();
    });
}

TEST_F(GraphSettingsDialog, FixedScaleTypedInIsWrittenOnOk)
{
    configure([](TfrmRawDataGraphSettings *d) {
        // This comes first because the scale fields are greyed while the axis is automatic and
        // would take no typing.
        childOf<QCheckBox>(d, "cbxAutomaticYas")->click();
        // The new minimum of 150 lies above the old maximum of 100. The pair gets through because
        // the maximum is written first: 200 replaces 100, and then 150 fits below it.
        typeInto(childOf<QWidget>(d, "edtYMin"), "150");
        typeInto(childOf<QWidget>(d, "edtYMax"), "200");
        typeInto(childOf<QWidget>(d, "EbxGraphTitle"), " Run 12 ");
        childOf<QCheckBox>(d, "cbxCheckLimits")->click();
        ok(d);
    });
    EXPECT_EQ(chart()->leftMinimum(), 150.0);
    EXPECT_EQ(chart()->leftMaximum(), 200.0);
    EXPECT_FALSE(chart()->leftAutomatic());
    // The spaces around the title are kept, not trimmed.
    EXPECT_EQ(chart()->titleLines(), QStringList({" Run 12 "}));
    EXPECT_TRUE(window->checkLimits());
    EXPECT_EQ(chart()->yAxis->range().lower, 150.0);   // redrawn

    // Reopened, it shows what was written; the menu item opens it too.
    whenModalShows<TfrmRawDataGraphSettings>([](TfrmRawDataGraphSettings *d) {
        EXPECT_FALSE(childOf<QCheckBox>(d, "cbxAutomaticYas")->isChecked());
        EXPECT_EQ(childOf<PosFloatEdit>(d, "edtYMin")->text(), "150.00");
        EXPECT_TRUE(childOf<QCheckBox>(d, "cbxCheckLimits")->isChecked());
        d->reject();
    });
    // The trigger blocks like the button's click, so the checks registered above run before it
    // returns.
    action("Configure1")->trigger();
}

// The typed 0 and 100 fit each other, but the maximum is written first and meets the old minimum:
// 100 is below 150, so it is refused. The write-back ends there, and the dialog closes all the
// same, as configure checks.
TEST_F(GraphSettingsDialog, MaximumBelowTheMinimumStopsTheWriteBackWithTheError)
{
    chart()->model().setAutomatic(Axis::Left, false);
    // The maximum is raised before the minimum, since 150 would otherwise stand above the old
    // maximum of 100.
    chart()->model().setMaximum(Axis::Left, 200.0);
    chart()->model().setMinimum(Axis::Left, 150.0);
    chart()->redraw();
    configure([](TfrmRawDataGraphSettings *d) {
        typeInto(childOf<QWidget>(d, "edtYMin"), "0");
        typeInto(childOf<QWidget>(d, "edtYMax"), "100");
        typeInto(childOf<QWidget>(d, "EbxGraphTitle"), "Kept");
        typeInto(childOf<QWidget>(d, "SpinEdit1"), "9");
        childOf<QCheckBox>(d, "cbxCheckLimits")->click();
        ok(d);
    });
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, common::RecordingMessageSink::Kind::Error);
    EXPECT_EQ(messages.messages()[0].text, "Axis Maximum Value must be >= Minimum.");
    EXPECT_EQ(chart()->leftMinimum(), 150.0);
    EXPECT_EQ(chart()->leftMaximum(), 200.0);
    // The title is written before the scale and so is kept. The zoom steps and the limits flag
    // come after it, so the typed 9 and the checked box are lost.
    EXPECT_EQ(chart()->titleLines(), QStringList({"Kept"}));
    EXPECT_EQ(chart()->model().animationSteps(), 5);
    EXPECT_FALSE(window->checkLimits());
}

TEST_F(GraphSettingsDialog, ZoomStepsTypedOutsideOneToTenOrNotWhole)
{
    // Numbers outside the range go to the nearer end: 50 gives 10, while 0 and -3 give 1. A text
    // that is not a whole number gives 1. Had the point in 2.5 been dropped, the field would read
    // 25 and give 10.
    const std::pair<const char *, int> cases[] = {{"50", 10}, {"0", 1}, {"2.5", 1}, {"-3", 1}, {"7", 7}};
    for (const auto &[typed, written] : cases) {
        // The init-capture copies the name into the lambda, because C++17 does not let a lambda
        // capture a structured binding directly.
        configure([typed = typed](TfrmRawDataGraphSettings *d) {
            typeInto(childOf<QWidget>(d, "SpinEdit1"), QString::fromLatin1(typed));
            // Return presses OK while the field still has the focus, so the value must be brought
            // into range without the field being left first.
            QTest::keyClick(childOf<QWidget>(d, "SpinEdit1"), Qt::Key_Return);   // the default button
        });
        EXPECT_EQ(chart()->model().animationSteps(), written) << typed;
    }
}

TEST_F(GraphSettingsDialog, SpinBoxKeysAndAccelerators)
{
    configure([this](TfrmRawDataGraphSettings *d) {
        auto *steps = childOf<SpinEdit>(d, "SpinEdit1");
        auto *checkLimits = childOf<QCheckBox>(d, "cbxCheckLimits");
        // Alt+S reaches the spin box through its label, Alt+L the flag.
        EXPECT_EQ(QKeySequence::mnemonic(childOf<QLabel>(d, "Label51")->text()), QKeySequence(Qt::ALT | Qt::Key_S));
        EXPECT_EQ(childOf<QLabel>(d, "Label51")->buddy(), steps);
        EXPECT_EQ(QKeySequence::mnemonic(checkLimits->text()), QKeySequence(Qt::ALT | Qt::Key_L));

        steps->setFocus();
        QTest::keyClick(steps, Qt::Key_Up);
        EXPECT_EQ(steps->text(), "6");
        // Six steps from 6 would reach 12, but the field stops at 10 after four. The steps past
        // the end make no sound, as the single beep counted below shows.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(steps, Qt::Key_Up);
        EXPECT_EQ(steps->text(), "10");
        QTest::keyClick(steps, Qt::Key_X);   // refused with a beep
        EXPECT_EQ(steps->text(), "10");
        EXPECT_EQ(messages.beeps(), 1);

        // Leaving the field brings a typed number into 1 to 10.
        typeInto(steps, "35");
        // The event is sent straight to the field, so the check does not depend on another widget
        // taking the focus. sendEvent returns only after it was handled, so the text can be read
        // at once.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(steps, &leave);
        EXPECT_EQ(steps->text(), "10");
        d->reject();
    });
    // The field held 10 when the dialog was rejected, so the 5 still in the model shows that
    // correcting the text on leaving writes nothing to the chart.
    EXPECT_EQ(chart()->model().animationSteps(), 5);
}

// A step field from 1 to 100, shown, with the focus.
class GraphSettingsSpinEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        steps.setRange(1, 100);
        steps.show();
        steps.setFocus();
        // The inner line edit belongs to the spin box, so this pointer is not deleted here. Tests
        // read it to see the raw text, which may be empty or out of range while someone is typing.
        text = steps.findChild<QLineEdit *>();
        ASSERT_NE(text, nullptr);
    }

    common::RecordingMessageSink messages;
    SpinEdit steps;
    QLineEdit *text = nullptr;
};

// The step field with keys as an X11 keyboard sends them: the editing keys
// and Ctrl keys carry control characters and must reach the field unrefused.
TEST_F(GraphSettingsSpinEdit, EditingKeysOfARealKeyboardReachTheField)
{
    using namespace common::test;
    text->setText("10");
    text->setCursorPosition(0);
    press(&steps, deleteKey);
    // Delete with the cursor at the start of 10 takes the 1. The 0 that remains is below the range
    // of 1 to 100 but is left alone during editing, as is the empty text further down.
    EXPECT_EQ(text->text(), "0");
    press(&steps, ctrlA);
    press(&steps, typed('5'));
    EXPECT_EQ(text->text(), "5");
    press(&steps, backspaceKey);
    EXPECT_EQ(text->text(), "");
    press(&steps, ctrlZ);
    EXPECT_EQ(text->text(), "5");
    // None of the keys so far was refused, neither the editing and Ctrl keys nor the digit, so the
    // one beep that follows belongs to the x alone.
    EXPECT_EQ(messages.beeps(), 0);
    press(&steps, typed('x'));
    EXPECT_EQ(text->text(), "5");
    EXPECT_EQ(messages.beeps(), 1);
}

TEST_F(GraphSettingsSpinEdit, TextIsJudgedHoweverItArrives)
{
    using namespace common::test;
    // A spin box takes no drops at all.
    for (const Arrival how : {Arrival::AltGr, Arrival::Paste, Arrival::InputMethod}) {
        SCOPED_TRACE(nameOf(how));
        // Arabic-Indic and full-width digits are digits, but no whole number reads them.
        for (const char *refused : {"abc", "\u20ac", "\u00b2", "\u0663", "\uff13"}) {
            text->setText("5");
            // The cursor goes to the end with nothing selected, so text let in by mistake would be
            // added to the 5 and be noticed.
            text->end(false);
            // The beep count runs on through the whole test, so each refusal is compared with the
            // count just before it. One more is enough, since a text of several characters may be
            // refused in several steps.
            const int beeps = messages.beeps();
            bring(&steps, how, QString::fromUtf8(refused));
            EXPECT_EQ(text->text(), "5") << refused;
            EXPECT_GT(messages.beeps(), beeps) << refused;
        }
        // An empty field lets 42 stand alone; after the 5 it would become 542, which is out of
        // range.
        text->clear();
        bring(&steps, how, "42");
        EXPECT_EQ(text->text(), "42");
        EXPECT_EQ(steps.typedValue(), 42);
    }
    text->setText("5");
    // A drop is tried apart from the others because only the unchanged text is expected here, not
    // a beep.
    bring(&steps, Arrival::Drop, "abc");
    EXPECT_EQ(text->text(), "5");
}

TEST_F(GraphSettingsDialog, CancelEscapeAndCloseLeaveEverythingAsItWas)
{
    // Each way out gets the same edits, and all rounds share one window. Anything a round let
    // through would fail its own checks and still be there for the next.
    const std::function<void(QWidget *)> closers[] = {
        [](QWidget *d) { childOf<QPushButton>(d, "BitBtn1")->click(); },
        [](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](QWidget *d) { d->close(); },
    };
    for (const auto &close : closers) {
        // Capturing the closer by reference is sound, because configure returns only after the
        // dialog has closed and the closer has run.
        configure([&close](TfrmRawDataGraphSettings *d) {
            childOf<QCheckBox>(d, "cbxAutomaticYas")->click();
            typeInto(childOf<QWidget>(d, "edtYMax"), "5");
            typeInto(childOf<QWidget>(d, "EbxGraphTitle"), "Changed");
            childOf<QCheckBox>(d, "cbxCheckLimits")->click();
            close(d);
        });
        EXPECT_TRUE(chart()->leftAutomatic());
        EXPECT_EQ(chart()->leftMaximum(), 100.0);
        EXPECT_EQ(chart()->titleLines(), QStringList({"Raw Data"}));
        EXPECT_FALSE(window->checkLimits());
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Clear leaves the title without lines: the dialog shows it empty and OK
// gives it a first line again.
TEST_F(GraphSettingsDialog, AfterClearTheTitleIsEmptyAndGetsAFirstLine)
{
    button("btnClear")->click();
    EXPECT_TRUE(chart()->titleLines().isEmpty());
    configure([](TfrmRawDataGraphSettings *d) {
        EXPECT_EQ(childOf<QLineEdit>(d, "EbxGraphTitle")->text(), "");
        // There is no first line to overwrite after Clear, so OK has to add one. An error on the
        // way would appear among the messages, which must stay empty.
        typeInto(childOf<QWidget>(d, "EbxGraphTitle"), "Calibration");
        ok(d);
    });
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(chart()->titleLines(), QStringList({"Calibration"}));
    // The title property must agree with the lines; with a single line it is that line's text.
    EXPECT_EQ(chart()->property("title").toString(), "Calibration");
}

} // namespace
