/*
 * Drives PosFloatEdit fields by key, text and focus events and checks their text, value, change
 * signals, beeps and messages. Arriving input is judged by the text it would lead to; refused
 * input beeps and leaves the text alone. Leaving a field reads its text, rounds it, shows it anew
 * and then tests the bounds. Each test starts in a fresh window with the focus in the first of
 * three fields, and a sink catches what would be shown or heard. Separators follow the default
 * QLocale, which the fixture sets and puts back.
 */
#include "common/core/ApplicationTitle.h"
#include "common/PosFloatEdit.h"
#include "common/RecordingMessageSink.h"
#include "ArrivingText.h"
#include "RealKeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using common::PosFloatEdit;
using common::RecordingMessageSink;

namespace {

// Three fields and a button in a shown, active window.
class PosFloatEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        // std::ref lets the loop assign to the members themselves; a list of plain pointers would
        // hold copies and leave all three null.
        for (PosFloatEdit *&edit : {std::ref(first), std::ref(second), std::ref(third)}) {
            edit = new PosFloatEdit(window.get());
            // One decimal place with trailing zeros cut: 10.25 is shown as 10.3 and 20.04 as 20.
            edit->setDecimalPlaces(1);
            edit->setTrimTrailingZeroes(true);
            layout->addWidget(edit);
        }
        // Made after the fields, so it also comes after them in the tab order.
        button = new QPushButton(QStringLiteral("OK"), window.get());
        layout->addWidget(button);
        window->show();
        window->activateWindow();
        // Focus changes take effect in an active window, so the tests cannot go on before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        first->setFocus(Qt::TabFocusReason);
    }

    void TearDown() override
    {
        // The window owns the fields and the button, so the plain pointers to them end here. The
        // sink is still alive and catches anything they report on their way out.
        window.reset();
        QLocale::setDefault(previousLocale);
    }

    // Replaces the whole text by typing.
    static void typeInto(PosFloatEdit *edit, const QString &keys)
    {
        // With empty keys the text is selected but stays as it was.
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }

    static void tab(QWidget *from) { QTest::keyClick(from, Qt::Key_Tab); }

    // Takes the default locale while the fixture is being built, before SetUp() changes it.
    const QLocale previousLocale;
    RecordingMessageSink sink;
    std::unique_ptr<QWidget> window;
    PosFloatEdit *first = nullptr;
    PosFloatEdit *second = nullptr;
    PosFloatEdit *third = nullptr;
    QPushButton *button = nullptr;
};

TEST_F(PosFloatEditTest, AcceptsDigitsGroupAndOneDecimalSeparatorAndRefusesTheRest)
{
    QSignalSpy changes(first, &PosFloatEdit::changed);
    typeInto(first, "1,2.5");
    EXPECT_EQ(first->text(), "1,2.5");
    // Thousands separators are dropped wherever they stand, so 1,2.5 reads as 12.5. Each of the
    // five keys counts as a change, also those after which the text ends in a separator.
    EXPECT_EQ(first->value(), 12.5L);
    EXPECT_EQ(changes.count(), 5);
    EXPECT_EQ(sink.beeps(), 0);

    // Six keys, one beep each; the point is refused because the text already holds one.
    for (const char *refused : {".", "-", "a", "E", " ", "%"})
        QTest::keyClicks(first, refused);
    EXPECT_EQ(first->text(), "1,2.5");
    EXPECT_EQ(changes.count(), 5);
    EXPECT_EQ(sink.beeps(), 6);

    // A separator inside the selection is about to go, so a new one may come.
    first->setSelection(2, 3);
    // The selection covers 2.5, so the point replaces these three characters and "1,." is left.
    QTest::keyClicks(first, ".");
    EXPECT_EQ(first->text(), "1,.");
    EXPECT_EQ(sink.beeps(), 6);
}

// Every key as an X11 keyboard sends it, with its text: the editing keys
// and Ctrl keys do what they do in any edit, "+" toggles the sign, Enter,
// Up and Down move on, Esc undoes, Ctrl+N nulls; nothing beeps.
TEST_F(PosFloatEditTest, KeysOfARealKeyboardDoWhatTheFieldPromises)
{
    using namespace common::test;
    first->setText("123");
    first->setCursorPosition(0);
    press(first, deleteKey);
    EXPECT_EQ(first->text(), "23");
    press(first, ctrlA);
    press(first, typed('5'));
    EXPECT_EQ(first->text(), "5");
    typeText(first, "67");
    press(first, backspaceKey);
    EXPECT_EQ(first->text(), "56");
    press(first, typed('+'));
    EXPECT_EQ(first->text(), "+56");
    // The sign is an undo step of its own, so Esc takes back the plus and not the digits typed
    // before it.
    press(first, escapeKey);
    EXPECT_EQ(first->text(), "56");
    press(first, ctrlA);
    press(first, ctrlC);
    press(first, ctrlX);
    EXPECT_EQ(first->text(), "");
    press(first, ctrlV);
    // Ctrl+X has emptied the field, so two pastes give 56 twice; each is its own undo step, and
    // Ctrl+Z takes back one.
    press(first, ctrlV);
    EXPECT_EQ(first->text(), "5656");
    press(first, ctrlZ);
    EXPECT_EQ(first->text(), "56");
    // The key brings a control character as its text. It must be handled as a command before that
    // text is judged as input, or it would beep.
    press(first, RealKey{Qt::Key_N, Qt::ControlModifier, QStringLiteral("\x0e")});
    EXPECT_TRUE(first->isNull());
    EXPECT_EQ(first->text(), "<empty>");
    EXPECT_EQ(sink.beeps(), 0);

    press(first, enterKey);
    EXPECT_TRUE(second->hasFocus());
    press(second, RealKey{Qt::Key_Down, Qt::NoModifier, QString()});
    EXPECT_TRUE(third->hasFocus());
    press(third, RealKey{Qt::Key_Up, Qt::NoModifier, QString()});
    EXPECT_TRUE(second->hasFocus());
    // Shows that a refused key does reach the sink, so the count of 0 above means something.
    press(second, typed('a'));
    EXPECT_EQ(sink.beeps(), 1);
}

TEST_F(PosFloatEditTest, PlusTogglesALeadingPlusSign)
{
    typeInto(first, "42");
    QTest::keyClick(first, '+');
    EXPECT_EQ(first->text(), "+42");
    // The caret moves along with the digits: it stood at 2, after 42, and the sign in front makes
    // that 3.
    EXPECT_EQ(first->cursorPosition(), 3);
    EXPECT_EQ(first->value(), 42.0L);
    QTest::keyClick(first, '+');
    EXPECT_EQ(first->text(), "42");
    EXPECT_EQ(sink.beeps(), 0);
}

TEST_F(PosFloatEditTest, EnterUpAndDownMoveBetweenControls)
{
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Down);
    EXPECT_TRUE(third->hasFocus());
    QTest::keyClick(third, Qt::Key_Up);
    EXPECT_TRUE(second->hasFocus());

    QSignalSpy clicks(button, &QPushButton::clicked);
    // With a default button in the window, Enter clicks it and the focus stays. The window is a
    // plain QWidget, not a QDialog that would do this itself, so the field has to see to it.
    button->setDefault(true);
    QTest::keyClick(second, Qt::Key_Enter);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(second->hasFocus());
}

TEST_F(PosFloatEditTest, EscUndoesTheLastEditAndTellsOfTheChange)
{
    first->setValue(3);
    QTest::keyClick(first, Qt::Key_End);
    QTest::keyClicks(first, "45");
    ASSERT_EQ(first->text(), "345");
    QSignalSpy changes(first, &PosFloatEdit::changed);
    // Keys typed in a row form one edit, so a single Esc goes from 345 back to 3 and tells of one
    // change.
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(first->text(), "3");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(first->value(), 3.0L);
}

TEST_F(PosFloatEditTest, CtrlNMakesTheFieldNullWhichReadsZeroUntilTypedOver)
{
    first->setValue(7);
    QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(first->selectedText(), "7");

    // Even where the window has a shortcut of its own for Ctrl+N.
    auto *newAction = new QAction(window.get());
    // Qt first asks the focused widget, by a ShortcutOverride event, whether it wants a key.
    // Unless the field claims Ctrl+N there, the action is triggered and the field does not get the
    // key press.
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    window->addAction(newAction);
    QSignalSpy triggered(newAction, &QAction::triggered);

    QSignalSpy changes(first, &PosFloatEdit::changed);
    QTest::keyClick(first, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_TRUE(first->isNull());
    EXPECT_EQ(first->text(), "<empty>");
    EXPECT_EQ(first->value(), 0.0L);
    EXPECT_EQ(changes.count(), 1);

    // The text shown for null goes as a whole with the first key, and must not be read as a
    // number, which would bring up the conversion error.
    QTest::keyClicks(first, "8");
    EXPECT_FALSE(first->isNull());
    EXPECT_EQ(first->text(), "8");
    EXPECT_TRUE(sink.messages().isEmpty());

    first->setNull();
    // Setting a value ends the null state too; 2.25 is rounded up to 2.3.
    first->setValue(2.25L);
    EXPECT_FALSE(first->isNull());
    EXPECT_EQ(first->text(), "2.3");
}

// The field's rule judges the text that results, however it arrives:
// digits, thousands separators, one decimal separator, a leading plus.
TEST_F(PosFloatEditTest, TextIsJudgedHoweverItArrives)
{
    using namespace common::test;
    QSignalSpy changes(first, &PosFloatEdit::changed);
    for (const Arrival how : kArrivals) {
        SCOPED_TRACE(nameOf(how));
        // Typed key by key (AltGr), the characters the rule allows go in
        // after the 3 and only the others are refused.
        const struct {
            const char *refused;
            const char *keyByKey;
        } cases[] = {{"abc", "3"},   {"\u20ac", "3"},    {"\u00b2", "3"}, {"-5", "35"},
                     {"1.2.3", "31.23"}, {"12%", "312"}, {" 7", "37"}};
        for (const auto &c : cases) {
            first->setValue(3);
            first->end(false);
            // Cleared after setValue(), so that only changes made by the arriving text are
            // counted.
            changes.clear();
            const int beeps = sink.beeps();
            bring(first, how, QString::fromUtf8(c.refused));
            // Key by key, 1.2.3 typed after the 3 gives 31.23, as just the second point is
            // refused. Arriving in one piece it would make 31.2.3, which has two points, so the
            // whole piece is refused and 3 stays.
            const bool keyByKey = how == Arrival::AltGr;
            EXPECT_EQ(first->text(), keyByKey ? c.keyByKey : "3") << c.refused;
            // No signal may come where nothing went in; where some of the keys were accepted,
            // changes are expected and not counted.
            if (!keyByKey || QLatin1String(c.keyByKey) == "3") {
                EXPECT_EQ(changes.count(), 0) << c.refused;
            }
            // Asks for more beeps, not for an exact number, since a text typed key by key can be
            // refused several times.
            EXPECT_GT(sink.beeps(), beeps) << c.refused;
        }
        first->clear();
        bring(first, how, "1,234.5");
        EXPECT_EQ(first->text(), "1,234.5");
        EXPECT_EQ(first->value(), 1234.5L);
    }
    EXPECT_TRUE(sink.texts(RecordingMessageSink::Kind::Error).isEmpty());
}

// A text set from code that is no number reaches the error box.
TEST_F(PosFloatEditTest, ATextThatDoesNotConvertShowsTheConversionError)
{
    common::setApplicationTitle(QStringLiteral("Dosimix"));
    QSignalSpy changes(first, &PosFloatEdit::changed);
    // setText() is not held back by the rule for typed input, so abc stands in the field and fails
    // when it is read.
    first->setText(QStringLiteral("abc"));
    EXPECT_EQ(changes.count(), 0) << "no change event for a text that does not convert";
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(sink.messages()[0].kind, RecordingMessageSink::Kind::Error);
    EXPECT_EQ(sink.messages()[0].caption, "Dosimix");
    EXPECT_EQ(sink.messages()[0].text, "'abc' is not a valid floating point value.");
    EXPECT_EQ(sink.beeps(), 0);
    common::setApplicationTitle(QString());
}

TEST_F(PosFloatEditTest, LeavingRereadsAndRedisplays)
{
    typeInto(first, "10.25");
    QSignalSpy changes(first, &PosFloatEdit::changed);
    // Until now the text stood as typed. Leaving rounds 10.25 to 10.3, and this counts as one
    // change.
    tab(first);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(first->text(), "10.3");
    EXPECT_EQ(changes.count(), 1);

    // Entering selects the text, so typing replaces it.
    QTest::keyClick(second, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(first->selectedText(), "10.3");
}

TEST_F(PosFloatEditTest, BoundsAreReportedOnLeavingNeverClampedAndTheFocusReturns)
{
    first->setBoundsEnabled(true);
    first->setBoundLower(1);
    first->setBoundUpper(20);

    // The bounds are tested on the rounded value: 20.04 becomes 20 and passes, 20.05 becomes 20.1
    // and is above, 0.04 becomes 0 and is below. The limits themselves, 1 and 20, are allowed. The
    // message keeps the decimal place of a limit (20.0) although the field cuts trailing zeros.
    const struct
    {
        const char *typed;
        const char *shown;
        const char *message; // empty: within bounds
    } cases[] = {
        {"25", "25", "Your entered Value is above the acceptable limit of 20.0"},
        {"0.04", "0", "Your entered Value is below the acceptable limit of 1.0"},
        {"", "0", "Your entered Value is below the acceptable limit of 1.0"},
        {"1", "1", ""},
        {"20", "20", ""},
        {"20.04", "20", ""},
        {"20.05", "20.1", "Your entered Value is above the acceptable limit of 20.0"},
    };
    for (const auto &c : cases) {
        sink.clear();
        // A row within bounds leaves the focus in the second field, so each row has to bring it
        // back first.
        first->setFocus(Qt::TabFocusReason);
        typeInto(first, QString::fromLatin1(c.typed));
        tab(first);
        // Lets pending events run before the checks, as the return of the focus may be queued.
        QApplication::processEvents();
        EXPECT_EQ(first->text(), QString::fromLatin1(c.shown)) << c.typed;
        if (*c.message) {
            ASSERT_EQ(sink.messages().size(), 1) << c.typed;
            EXPECT_EQ(sink.messages()[0].caption, "Error");
            EXPECT_EQ(sink.messages()[0].text, QString::fromLatin1(c.message));
            EXPECT_TRUE(first->hasFocus()) << c.typed;
            // The refused value stays in the field, selected, so that typing replaces it.
            EXPECT_EQ(first->selectedText(), QString::fromLatin1(c.shown));
        } else {
            EXPECT_TRUE(sink.messages().isEmpty()) << c.typed;
            EXPECT_TRUE(second->hasFocus()) << c.typed;
        }
    }
}

TEST_F(PosFloatEditTest, TwoFieldsOutOfBoundsDoNotBounceTheFocus)
{
    for (PosFloatEdit *edit : {first, second}) {
        edit->setBoundsEnabled(true);
        edit->setBoundLower(1);
        edit->setBoundUpper(2);
        // Setting 5 from code reports nothing although it is above 2; the bounds are tested on
        // leaving.
        edit->setValue(5);
    }
    // The first field reports and takes the focus back, which makes the second lose it while out
    // of bounds as well. If that counted as leaving, the second would report too and the fields
    // would pull the focus to and fro.
    tab(first);
    // Several rounds, so that a late second message or focus change would show up in the checks.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_TRUE(first->hasFocus());
}

TEST_F(PosFloatEditTest, ReadOnlyRefusesTypingLeavesTheTabOrderAndShowsColorRO)
{
    second->setValue(4);
    second->setColorRO(QColor(166, 202, 240));
    second->setReadOnly(true);
    EXPECT_EQ(second->palette().color(QPalette::Base), QColor(166, 202, 240));

    tab(first);
    EXPECT_TRUE(third->hasFocus());

    // Out of the tab order, the field can still be given the focus, so the keys below do reach it
    // and have to be refused there, Ctrl+N included.
    second->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(second, "9");
    QTest::keyClick(second, Qt::Key_Backspace);
    QTest::keyClick(second, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(second->text(), "4");
    EXPECT_FALSE(second->isNull());

    // Ending read-only must bring back the ordinary background and the focus policy, and with it
    // the place in the tab order.
    second->setReadOnly(false);
    EXPECT_EQ(second->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(second->focusPolicy(), Qt::StrongFocus);
}

TEST_F(PosFloatEditTest, CommaLocaleSwapsTheSeparators)
{
    // The fields exist already, so they have to look up the separators at use and not keep those
    // of their creation.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The point now groups and the comma is decimal, so 1.0,25 reads as 10.25; a second comma is
    // refused with a beep.
    typeInto(first, "1.0,25");
    EXPECT_EQ(first->value(), 10.25L);
    QTest::keyClicks(first, ",");
    EXPECT_EQ(sink.beeps(), 1);
    tab(first);
    EXPECT_EQ(first->text(), "10,3");
}

} // namespace
