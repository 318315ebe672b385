/*
 * Drives the calculator window with simulated keys and clicks and compares the texts it then
 * shows. The fixture builds a fresh window for each test under a fixed locale and keeps pointers
 * to the three inputs. Tests change inputs with typeInto, which does not count as leaving a field,
 * or with leave, which presses Tab and so sets off the reformatting and the bounds check. Error
 * boxes and beeps end up in the recording sink, where the tests count and read them.
 */
#include "ui/TfrmHgCl2Main.h"

#include "common/core/ApplicationTitle.h"
#include "common/PosFloatEdit.h"
#include "common/RecordingMessageSink.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using common::PosFloatEdit;
using common::RecordingMessageSink;

namespace {

// Dosimix sets no title of its own: the error box is titled with the
// program's file name, here that of this test program, dosimix_window_tests.
const QString kProgramTitle = QStringLiteral("Dosimix_window_tests");

// The output texts as displayed, not their numbers, so a comparison also covers rounding, trimmed
// zeroes and the "<empty>" of a null field.
struct Outputs
{
    QString humidGasFlow, hgConc, dryHgConc;
    bool operator==(const Outputs &) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the three texts when a
// comparison fails; it has to stay in the namespace of Outputs.
void PrintTo(const Outputs &o, std::ostream *os)
{
    *os << '{' << o.humidGasFlow.toStdString() << ", " << o.hgConc.toStdString() << ", "
        << o.dryHgConc.toStdString() << '}';
}

// The real window, shown and active, driven through its widgets.
class CalculatorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected texts use a decimal point, so the locale is fixed before the window and its
        // edits are created.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        window = std::make_unique<TfrmHgCl2Main>();
        window->show();
        window->activateWindow();
        // Keyboard focus belongs to the active window only, so the tests that ask for
        // focusWidget() depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        dry = field("edtDryGasFlow");
        liq = field("edtLiqStdFlow");
        conc = field("edtLiqStdHgConc");
    }

    void TearDown() override
    {
        // The window goes first, so that it never lives under the restored locale.
        window.reset();
        QLocale::setDefault(previousLocale);
    }

    // Looks an edit up by object name. ASSERT works only in functions returning void, so a wrong
    // name is recorded by EXPECT and the caller then gets null.
    PosFloatEdit *field(const char *name) const
    {
        auto *edit = window->findChild<PosFloatEdit *>(QString::fromLatin1(name));
        EXPECT_NE(edit, nullptr) << name;
        return edit;
    }

    Outputs outputs() const
    {
        return {field("edtHumidGasFlow")->text(), field("edtHgConc")->text(), field("edtDryHgConc")->text()};
    }

    // Replaces an input's text by typing, without leaving it. The focus is
    // moved by the program, so the field it comes from does not count as left.
    static void typeInto(PosFloatEdit *edit, const QString &keys)
    {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        // Typing no keys would leave the selected text standing, so an empty string is entered by
        // deleting the selection.
        if (keys.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, keys);
    }

    // Leaves the field as an operator does. Pending events are handled before returning, so the
    // caller sees the final focus, texts and messages.
    static void leave(PosFloatEdit *edit)
    {
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // Initialised when the fixture is constructed, before SetUp replaces the default locale.
    const QLocale previousLocale;
    // Declared before the window, so it is destroyed after it.
    RecordingMessageSink sink;
    std::unique_ptr<TfrmHgCl2Main> window;
    // Children of the window, not owned here: valid from SetUp until TearDown destroys the window.
    PosFloatEdit *dry = nullptr;
    PosFloatEdit *liq = nullptr;
    PosFloatEdit *conc = nullptr;
};

TEST_F(CalculatorWindowTest, StartsWithTheStoredFiguresAndTheFirstInputSelected)
{
    EXPECT_EQ(window->windowTitle(), "Dosimix");
    EXPECT_EQ(window->minimumSize(), QSize(394, 294));
    EXPECT_EQ(window->maximumSize(), QSize(394, 294));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(dry->text(), "10");
    EXPECT_EQ(liq->text(), "1");
    EXPECT_EQ(conc->text(), "100");
    // 10 + 1.3364 gives 11.34, 100 / 11.34 gives 8.82 and 100 / 10 gives 10. The constructor
    // writes these as constants, so this check and the retyping below tie them to the formulas.
    EXPECT_EQ(outputs(), (Outputs{"11.34", "8.82", "10"}));
    EXPECT_EQ(QApplication::focusWidget(), dry);
    EXPECT_EQ(dry->selectedText(), "10");
    EXPECT_TRUE(sink.messages().isEmpty());

    // Typing the same inputs again gives the same figures.
    typeInto(dry, "10");
    typeInto(liq, "1");
    typeInto(conc, "100");
    EXPECT_EQ(outputs(), (Outputs{"11.34", "8.82", "10"}));
}

TEST_F(CalculatorWindowTest, LabelsUnitsColoursAndTabOrder)
{
    const struct
    {
        const char *field;
        const char *caption;
        QString unit;
    } rows[] = {
        {"DryGasFlow", "Dry Gas Flow", QStringLiteral("L min-\u00B9 (20\u00B0C, 1 atm)")},
        {"LiqStdFlow", "Liq. Std Flow", QStringLiteral("ml min-\u00B9")},
        {"LiqStdHgConc", "Liq. Std. Hg Concentration", QStringLiteral("ppb (m/v)")},
        {"HumidGasFlow", "Humidified Gas Flow", QStringLiteral("L min-\u00B9 (20\u00B0C, 1 atm)")},
        {"HgConc", "Hg Concentration", QStringLiteral("\u00B5g m-\u00B3 (20\u00B0C, 1 atm)")},
        {"DryHgConc", "Dry Hg Concentration", QStringLiteral("\u00B5g m-\u00B3 (20\u00B0C, 1 atm)")},
    };
    // Captions and units are found through the naming rule of addField: "HgConc" leads to
    // lblHgConc and lblHgConcUnit.
    for (const auto &row : rows) {
        const QString name = QString::fromLatin1(row.field);
        auto *caption = window->findChild<QLabel *>("lbl" + name);
        auto *unit = window->findChild<QLabel *>("lbl" + name + "Unit");
        ASSERT_TRUE(caption && unit) << row.field;
        EXPECT_EQ(caption->text(), QString::fromLatin1(row.caption));
        EXPECT_EQ(unit->text(), row.unit);
    }

    const QColor skyBlue(166, 202, 240), aqua(0, 255, 255);
    EXPECT_EQ(field("edtHumidGasFlow")->palette().color(QPalette::Base), skyBlue);
    EXPECT_EQ(field("edtHgConc")->palette().color(QPalette::Base), aqua);
    EXPECT_EQ(field("edtDryHgConc")->palette().color(QPalette::Base), skyBlue);
    // Inputs keep the application's ordinary background; only the outputs are coloured.
    EXPECT_EQ(dry->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    for (const char *output : {"edtHumidGasFlow", "edtHgConc", "edtDryHgConc"})
        EXPECT_TRUE(field(output)->isReadOnly()) << output;

    auto *close = window->findChild<QPushButton *>("Button1");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    // Focus starts in the dry gas flow, so the first Tab leads to the liquid flow. The last one
    // wraps round from the button, which shows that the read-only outputs are passed over.
    const QWidget *expected[] = {liq, conc, close, dry};
    for (const QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    EXPECT_TRUE(sink.messages().isEmpty());
}

TEST_F(CalculatorWindowTest, OutputsFollowTheInputs)
{
    // The rows run one after another in the same window. In the second, 5 ml/min adds 6.682 to 20,
    // shown as 26.68; 5000 / 26.68 gives 187.41 and 5000 / 20 gives 250. A blank input counts as
    // 0: without dry gas only the dry concentration is null, and without liquid as well both
    // divisions are 0/0.
    const struct
    {
        const char *dry, *liq, *conc;
        Outputs expected;
    } cases[] = {
        // 500 / 7.68 as shown, not 500 / 7.68201 (which would show 65.09).
        {"1", "5", "100", {"7.68", "65.1", "500"}},
        {"20", "5", "1000", {"26.68", "187.41", "250"}},
        {"", "1", "100", {"1.34", "74.63", "<empty>"}},
        {"", "", "100", {"0", "<empty>", "<empty>"}},
        {"10", "1", "0", {"11.34", "0", "0"}},
        {"10", "1", "100", {"11.34", "8.82", "10"}},
    };
    for (const auto &c : cases) {
        typeInto(dry, QString::fromLatin1(c.dry));
        typeInto(liq, QString::fromLatin1(c.liq));
        typeInto(conc, QString::fromLatin1(c.conc));
        EXPECT_EQ(outputs(), c.expected) << c.dry << ", " << c.liq << ", " << c.conc;
    }
    // A blank dry flow lies below its bound of 1, yet nothing is reported, since the bounds are
    // checked on leaving and typeInto does not leave.
    EXPECT_TRUE(sink.messages().isEmpty());
}

TEST_F(CalculatorWindowTest, EveryKeystrokeRecalculatesAndLeavingReformats)
{
    QSignalSpy changes(dry, &PosFloatEdit::changed);
    dry->selectAll();
    QTest::keyClicks(dry, "1");
    // 1 + 1.3364 is shown as 2.34, and 100 / 2.34 gives 42.74.
    EXPECT_EQ(outputs(), (Outputs{"2.34", "42.74", "100"}));
    QTest::keyClicks(dry, "0.25");
    // The keys extend the "1" to "10.25", one change for each of the five characters. The
    // calculation uses all the typed decimals, though the field has one decimal place: 11.5864 is
    // shown as 11.59.
    EXPECT_EQ(changes.count(), 5);
    EXPECT_EQ(outputs(), (Outputs{"11.59", "8.63", "9.76"}));

    leave(dry);
    EXPECT_EQ(dry->text(), "10.3");
    // Reformatting 10.25 to 10.3 alters the text, which is a sixth change and a new calculation:
    // 11.6364 is shown as 11.64 and 100 / 10.3 as 9.71.
    EXPECT_EQ(changes.count(), 6);
    EXPECT_EQ(outputs(), (Outputs{"11.64", "8.59", "9.71"}));
    EXPECT_TRUE(sink.messages().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), liq);
}

TEST_F(CalculatorWindowTest, AboveTheBoundIsReportedAndKept)
{
    dry->selectAll();
    QTest::keyClicks(dry, "2");
    EXPECT_EQ(outputs().humidGasFlow, "3.34");
    QTest::keyClicks(dry, "5");
    // A value above the bound is still calculated with while it is being typed: 100 / 26.34 gives
    // 3.8 and 100 / 25 gives 4.
    EXPECT_EQ(outputs(), (Outputs{"26.34", "3.8", "4"}));

    leave(dry);
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(sink.messages()[0].kind, RecordingMessageSink::Kind::Error);
    EXPECT_EQ(sink.messages()[0].caption, "Error");
    // The limit is written with the decimal places of the field, one here and two for the liquid
    // flow.
    EXPECT_EQ(sink.messages()[0].text, "Your entered Value is above the acceptable limit of 20.0");
    EXPECT_EQ(QApplication::focusWidget(), dry);
    EXPECT_EQ(dry->text(), "25");
    EXPECT_EQ(outputs(), (Outputs{"26.34", "3.8", "4"}));
}

TEST_F(CalculatorWindowTest, BelowTheBoundAfterTheReformatRecalculatesFirst)
{
    typeInto(liq, "0.004");
    leave(liq);
    EXPECT_EQ(liq->text(), "0");
    // These figures belong to the reformatted 0. The typed 0.004 would have given 10.01, 0.04 and
    // 0.04.
    EXPECT_EQ(outputs(), (Outputs{"10", "0", "0"}));
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(sink.messages()[0].caption, "Error");
    EXPECT_EQ(sink.messages()[0].text, "Your entered Value is below the acceptable limit of 0.01");
    EXPECT_EQ(QApplication::focusWidget(), liq);

    // The liquid flow still holds its rejected 0. Moving on by program adds no message for it, so
    // each count below rises only through leave().
    sink.clear();
    typeInto(dry, "0.9");
    leave(dry);
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(sink.messages()[0].text, "Your entered Value is below the acceptable limit of 1.0");
    typeInto(liq, "6");
    leave(liq);
    ASSERT_EQ(sink.messages().size(), 2);
    EXPECT_EQ(sink.messages()[1].text, "Your entered Value is above the acceptable limit of 5.00");
}

TEST_F(CalculatorWindowTest, ValuesOnABoundAreAccepted)
{
    // Both bounds are inclusive. The concentration has none, so 0 passes there too. The texts come
    // back as typed because trailing zeroes are trimmed: 20 does not become 20.0.
    const struct
    {
        PosFloatEdit *edit;
        const char *typed;
    } cases[] = {{dry, "1"}, {dry, "20"}, {liq, "0.01"}, {liq, "5"}, {conc, "0"}};
    for (const auto &c : cases) {
        typeInto(c.edit, QString::fromLatin1(c.typed));
        leave(c.edit);
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.typed));
        EXPECT_NE(QApplication::focusWidget(), c.edit) << c.typed;
    }
    EXPECT_TRUE(sink.messages().isEmpty());
}

TEST_F(CalculatorWindowTest, RefusedKeysBeepAndChangeNothing)
{
    typeInto(dry, "10.2");
    // Created after the typing, so it counts only changes caused by the refused keys. The point is
    // tried on a text that already has one.
    QSignalSpy changes(dry, &PosFloatEdit::changed);
    const Outputs before = outputs();
    for (const char *key : {".", "-", "x"})
        QTest::keyClicks(dry, key);
    EXPECT_EQ(sink.beeps(), 3);
    EXPECT_EQ(dry->text(), "10.2");
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(outputs(), before);
}

TEST_F(CalculatorWindowTest, PastedNonNumberIsRefusedAnUnreadableFieldStopsTheRecalculationThere)
{
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    conc->setFocus(Qt::OtherFocusReason);
    conc->selectAll();
    // A refused paste beeps once for the whole text and leaves the old number in place, so there
    // is no error box.
    QTest::keyClick(conc, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(sink.beeps(), 1);
    EXPECT_EQ(sink.texts(RecordingMessageSink::Kind::Error), QStringList());
    EXPECT_EQ(outputs(), (Outputs{"11.34", "8.82", "10"}));

    // A text no operator can enter, set from code.
    conc->setText(QStringLiteral("abc"));
    ASSERT_EQ(sink.texts(RecordingMessageSink::Kind::Error).size(), 1);
    const RecordingMessageSink::Message error = sink.messages().constLast();
    EXPECT_EQ(error.caption, kProgramTitle);
    // The title is the last part of the path with its first letter in upper case.
    EXPECT_EQ(common::titleFromExecutablePath(QStringLiteral("/opt/hg/dosimix")), "Dosimix");
    EXPECT_EQ(error.text, "'abc' is not a valid floating point value.");
    EXPECT_EQ(outputs(), (Outputs{"11.34", "8.82", "10"})) << "no recalculation for the unreadable field";

    // Another input's change runs until it reaches the unreadable one: the
    // humidified flow is written, the concentrations keep their old text.
    typeInto(liq, "2");
    // The single key replaces the selected text, so there is one run and one more error. 10 +
    // 2.6728 is shown as 12.67 before the concentration is read.
    ASSERT_EQ(sink.texts(RecordingMessageSink::Kind::Error).size(), 2);
    EXPECT_EQ(sink.texts(RecordingMessageSink::Kind::Error)[1], "'abc' is not a valid floating point value.");
    EXPECT_EQ(outputs(), (Outputs{"12.67", "8.82", "10"}));
}

TEST_F(CalculatorWindowTest, SinglePrecisionOverflowStopsWithAnError)
{
    // 10^38 still fits a single; 10^39 does not.
    typeInto(conc, QStringLiteral("1") + QString(38, QLatin1Char('0')));
    EXPECT_TRUE(sink.messages().isEmpty());
    const Outputs before = outputs();
    EXPECT_TRUE(before.dryHgConc.startsWith("9999999680")) << before.dryHgConc.toStdString(); // R(10^38) / 10
    // Appended without typeInto, so that only one recalculation runs. With a liquid flow of 1 the
    // mass flow equals the concentration, and it overflows before either concentration is written.
    QTest::keyClicks(conc, "0");
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(sink.messages()[0].caption, kProgramTitle);
    EXPECT_EQ(sink.messages()[0].text, "Floating point overflow.");
    EXPECT_EQ(outputs(), before);
}

TEST_F(CalculatorWindowTest, CloseEndsTheWindow)
{
    // Closing only hides the window; the fixture still owns it and destroys it in TearDown.
    QTest::mouseClick(window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(sink.messages().isEmpty());
}

} // namespace
