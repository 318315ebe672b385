#include "WindowTestSupport.h"

#include "common/PosFloatEdit.h"
#include "ui/SpinEdit.h"
#include "ui/TfrmRawDataGraphSettings.h"

#include <QCheckBox>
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
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        RawSeries series;
        for (int i = 0; i <= 100; ++i) {
            series.times.push_back(46371.0 + i / 1440.0);
            series.signalValues.push_back(i);
        }
        chart()->setSeries(std::move(series));
    }

    // Opens the dialog with the Configure button and lets act work on it.
    void configure(const std::function<void(TfrmRawDataGraphSettings *)> &act)
    {
        whenModalShows<TfrmRawDataGraphSettings>([this, act](TfrmRawDataGraphSettings *dialog) {
            opened = dialog;
            act(dialog);
        });
        button("btnConfigureGraph")->click();
        EXPECT_TRUE(findDialogs().isEmpty()) << "the dialog outlived the command";
    }

    static QList<TfrmRawDataGraphSettings *> findDialogs()
    {
        QList<TfrmRawDataGraphSettings *> found;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *dialog = qobject_cast<TfrmRawDataGraphSettings *>(widget))
                found << dialog;
        return found;
    }

    template <typename T>
    static T *in(QWidget *dialog, const char *name)
    {
        T *found = dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static void typeInto(QWidget *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    static void ok(QWidget *dialog) { in<QPushButton>(dialog, "btnOK")->click(); }

    QWidget *opened = nullptr;
};

TEST_F(GraphSettingsDialog, OpensOnTheChartAsCreated)
{
    configure([](TfrmRawDataGraphSettings *d) {
        EXPECT_EQ(d->windowTitle(), "Graph Settings");
        EXPECT_EQ(d->objectName(), "frmRawDataGraphSettings");
        EXPECT_EQ(in<QLineEdit>(d, "EbxGraphTitle")->text(), "Raw Data");
        for (const char *box : {"cbxAutomaticYas", "cbxMinimumAutoYas", "cbxMaximumAutoYas"})
            EXPECT_TRUE(in<QCheckBox>(d, box)->isChecked()) << box;
        EXPECT_TRUE(in<QCheckBox>(d, "cbxAutomaticYas")->isEnabled());
        for (const char *greyed : {"cbxMinimumAutoYas", "cbxMaximumAutoYas", "edtYMin", "edtYMax"})
            EXPECT_FALSE(in<QWidget>(d, greyed)->isEnabled()) << greyed;
        EXPECT_EQ(in<PosFloatEdit>(d, "edtYMin")->text(), "0.00");
        EXPECT_EQ(in<PosFloatEdit>(d, "edtYMax")->text(), "100.00");
        EXPECT_EQ(in<SpinEdit>(d, "SpinEdit1")->text(), "5");
        EXPECT_FALSE(in<QCheckBox>(d, "cbxCheckLimits")->isChecked());
        EXPECT_EQ(in<QCheckBox>(d, "cbxCheckLimits")->text(), "Check &Limits");
        EXPECT_EQ(in<QCheckBox>(d, "cbxMinimumAutoYas")->text(), "Auto  Minimum");
        EXPECT_EQ(in<QCheckBox>(d, "cbxMaximumAutoYas")->text(), "Auto  Maximum");
        EXPECT_EQ(in<QLabel>(d, "lblGraphTitletxt")->text(), "Graph Title");
        EXPECT_EQ(in<QLabel>(d, "lblYasScaletxt")->text(), "Y-as scale");
        EXPECT_EQ(in<QLabel>(d, "Label51")->buddy(), in<QWidget>(d, "SpinEdit1"));
        EXPECT_EQ(in<QPushButton>(d, "BitBtn1")->text(), "Cancel");
        EXPECT_TRUE(in<QPushButton>(d, "btnOK")->isDefault());

        // Tab order with everything available.
        in<QCheckBox>(d, "cbxAutomaticYas")->setChecked(false);
        QStringList order;
        QWidget *w = in<QWidget>(d, "EbxGraphTitle");
        for (int i = 0; i < 10; ++i, w = w->nextInFocusChain()) {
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
        auto *automatic = in<QCheckBox>(d, "cbxAutomaticYas");
        auto *autoMinimum = in<QCheckBox>(d, "cbxMinimumAutoYas");
        auto *autoMaximum = in<QCheckBox>(d, "cbxMaximumAutoYas");
        QTest::mouseClick(automatic, Qt::LeftButton, Qt::NoModifier, QPoint(5, automatic->height() / 2));
        EXPECT_FALSE(autoMinimum->isChecked() || autoMaximum->isChecked());
        for (const char *available : {"cbxMinimumAutoYas", "cbxMaximumAutoYas", "edtYMin", "edtYMax"})
            EXPECT_TRUE(in<QWidget>(d, available)->isEnabled()) << available;

        autoMinimum->click();
        EXPECT_FALSE(in<QWidget>(d, "edtYMin")->isEnabled());
        EXPECT_TRUE(in<QWidget>(d, "edtYMax")->isEnabled());
        autoMaximum->click();
        EXPECT_FALSE(in<QWidget>(d, "edtYMax")->isEnabled());
        EXPECT_FALSE(automatic->isChecked());   // only the axis turns it on

        automatic->click();
        EXPECT_FALSE(autoMinimum->isEnabled() || autoMaximum->isEnabled());
        d->reject();
    });
}

TEST_F(GraphSettingsDialog, FixedScaleTypedInIsWrittenOnOk)
{
    configure([](TfrmRawDataGraphSettings *d) {
        in<QCheckBox>(d, "cbxAutomaticYas")->click();
        typeInto(in<QWidget>(d, "edtYMin"), "150");
        typeInto(in<QWidget>(d, "edtYMax"), "200");
        typeInto(in<QWidget>(d, "EbxGraphTitle"), " Run 12 ");
        in<QCheckBox>(d, "cbxCheckLimits")->click();
        ok(d);
    });
    EXPECT_EQ(chart()->leftMinimum(), 150.0);
    EXPECT_EQ(chart()->leftMaximum(), 200.0);
    EXPECT_FALSE(chart()->leftAutomatic());
    EXPECT_EQ(chart()->titleLines(), QStringList({" Run 12 "}));
    EXPECT_TRUE(window->checkLimits());
    EXPECT_EQ(chart()->yAxis->range().lower, 150.0);   // redrawn

    // Reopened, it shows what was written; the menu item opens it too.
    whenModalShows<TfrmRawDataGraphSettings>([](TfrmRawDataGraphSettings *d) {
        EXPECT_FALSE(in<QCheckBox>(d, "cbxAutomaticYas")->isChecked());
        EXPECT_EQ(in<PosFloatEdit>(d, "edtYMin")->text(), "150.00");
        EXPECT_TRUE(in<QCheckBox>(d, "cbxCheckLimits")->isChecked());
        d->reject();
    });
    action("Configure1")->trigger();
}

TEST_F(GraphSettingsDialog, MaximumBelowTheMinimumStopsTheWriteBackWithTheError)
{
    chart()->model().setAutomatic(Axis::Left, false);
    chart()->model().setMaximum(Axis::Left, 200.0);
    chart()->model().setMinimum(Axis::Left, 150.0);
    chart()->redraw();
    configure([](TfrmRawDataGraphSettings *d) {
        typeInto(in<QWidget>(d, "edtYMin"), "0");
        typeInto(in<QWidget>(d, "edtYMax"), "100");
        typeInto(in<QWidget>(d, "EbxGraphTitle"), "Kept");
        typeInto(in<QWidget>(d, "SpinEdit1"), "9");
        in<QCheckBox>(d, "cbxCheckLimits")->click();
        ok(d);
    });
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, common::RecordingMessageSink::Kind::Error);
    EXPECT_EQ(messages.messages()[0].text, "Axis Maximum Value must be >= Minimum.");
    EXPECT_EQ(chart()->leftMinimum(), 150.0);
    EXPECT_EQ(chart()->leftMaximum(), 200.0);
    EXPECT_EQ(chart()->titleLines(), QStringList({"Kept"}));
    EXPECT_EQ(chart()->model().animationSteps(), 5);
    EXPECT_FALSE(window->checkLimits());
}

TEST_F(GraphSettingsDialog, ZoomStepsTypedOutsideOneToTenOrNotWhole)
{
    const std::pair<const char *, int> cases[] = {{"50", 10}, {"0", 1}, {"2.5", 1}, {"-3", 1}, {"7", 7}};
    for (const auto &[typed, written] : cases) {
        configure([typed = typed](TfrmRawDataGraphSettings *d) {
            typeInto(in<QWidget>(d, "SpinEdit1"), QString::fromLatin1(typed));
            QTest::keyClick(in<QWidget>(d, "SpinEdit1"), Qt::Key_Return);   // the default button
        });
        EXPECT_EQ(chart()->model().animationSteps(), written) << typed;
    }
}

TEST_F(GraphSettingsDialog, SpinBoxKeysAndAccelerators)
{
    configure([this](TfrmRawDataGraphSettings *d) {
        auto *steps = in<SpinEdit>(d, "SpinEdit1");
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));   // accelerators work in the active window
        QTest::keyClick(d, Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(steps->hasFocus());
        QTest::keyClick(steps, Qt::Key_Up);
        EXPECT_EQ(steps->text(), "6");
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(steps, Qt::Key_Up);
        EXPECT_EQ(steps->text(), "10");
        QTest::keyClick(steps, Qt::Key_X);   // refused with a beep
        EXPECT_EQ(steps->text(), "10");
        EXPECT_EQ(messages.beeps(), 1);

        // Leaving the field brings a typed number into 1 to 10.
        typeInto(steps, "35");
        QTest::keyClick(d, Qt::Key_L, Qt::AltModifier);
        EXPECT_EQ(steps->text(), "10");
        auto *checkLimits = in<QCheckBox>(d, "cbxCheckLimits");
        EXPECT_TRUE(checkLimits->hasFocus());
        EXPECT_TRUE(QTest::qWaitFor([checkLimits] { return checkLimits->isChecked(); }, 2000));   // an animated click
        d->reject();
    });
    EXPECT_FALSE(window->checkLimits());
}

TEST_F(GraphSettingsDialog, CancelEscapeAndCloseLeaveEverythingAsItWas)
{
    const std::function<void(QWidget *)> closers[] = {
        [](QWidget *d) { in<QPushButton>(d, "BitBtn1")->click(); },
        [](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](QWidget *d) { d->close(); },
    };
    for (const auto &close : closers) {
        configure([&close](TfrmRawDataGraphSettings *d) {
            in<QCheckBox>(d, "cbxAutomaticYas")->click();
            typeInto(in<QWidget>(d, "edtYMax"), "5");
            typeInto(in<QWidget>(d, "EbxGraphTitle"), "Changed");
            in<QCheckBox>(d, "cbxCheckLimits")->click();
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
        EXPECT_EQ(in<QLineEdit>(d, "EbxGraphTitle")->text(), "");
        typeInto(in<QWidget>(d, "EbxGraphTitle"), "Calibration");
        ok(d);
    });
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(chart()->titleLines(), QStringList({"Calibration"}));
    EXPECT_EQ(chart()->property("title").toString(), "Calibration");
}

} // namespace
