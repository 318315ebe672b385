#include "common/PosFloatEdit.h"

#include "common/core/DecimalText.h"
#include "common/ErrorHandler.h"
#include "common/OperatorMessages.h"
#include "common/TextRule.h"
#include "common/TypedText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace common {

namespace {

// What typing can give: digits and thousands separators, at most one
// decimal separator, a leading plus; and the null field's marker.
bool isNumberText(const QString &text)
{
    if (text == PosFloatEdit::nullText())
        return true;
    const QLocale locale;
    const QString group = locale.groupSeparator();
    const QString decimal = locale.decimalPoint();
    bool decimalSeen = false;
    for (qsizetype i = text.startsWith(QLatin1Char('+')) ? 1 : 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QStringView character(&text.constData()[i], 1);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || character == group)
            continue;
        if (character == decimal && !decimalSeen) {
            decimalSeen = true;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace

PosFloatEdit::PosFloatEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setValue(0.0L);
    TextRule::apply(this, isNumberText);
    connect(this, &QLineEdit::textChanged, this, guard([this] { rereadAfterTextChange(); }));
}

QString PosFloatEdit::nullText()
{
    return QStringLiteral("<empty>");
}

void PosFloatEdit::setDecimalPlaces(int places)
{
    m_decimalPlaces = std::max(places, 0);
}

void PosFloatEdit::setTrimTrailingZeroes(bool trim)
{
    m_trimTrailingZeroes = trim;
}

void PosFloatEdit::setBoundsEnabled(bool enabled)
{
    m_boundsEnabled = enabled;
}

void PosFloatEdit::setBoundLower(long double bound)
{
    m_boundLower = bound;
}

void PosFloatEdit::setBoundUpper(long double bound)
{
    m_boundUpper = bound;
}

void PosFloatEdit::setColorRO(const QColor &color)
{
    m_colorRO = color;
    applyReadOnlyLook();
}

long double PosFloatEdit::value() const
{
    if (m_null)
        return 0.0L;
    return parseDecimal(text());
}

void PosFloatEdit::setValue(long double value)
{
    m_null = false;
    setText(formatDecimal(value, m_decimalPlaces, m_trimTrailingZeroes));
}

void PosFloatEdit::setNull()
{
    m_null = true;
    m_writingNull = true;
    setText(nullText());
    m_writingNull = false;
    // Typing then replaces the marker instead of mixing with it.
    if (hasFocus())
        selectAll();
}

void PosFloatEdit::rereadAfterTextChange()
{
    if (!m_writingNull)
        m_null = false;
    // A text that does not convert raises its error here, before anyone is told.
    (void)value();
    emit changed();
}

bool PosFloatEdit::event(QEvent *event)
{
    // Ctrl+N belongs to the field even where the window has a shortcut for it.
    if (event->type() == QEvent::ShortcutOverride && !isReadOnly()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_N && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void PosFloatEdit::keyPressEvent(QKeyEvent *event)
{
    guarded([&] {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::NoModifier) {
            switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                pressDefaultButtonOrMoveOn();
                return;
            case Qt::Key_Up:
                focusPreviousChild();
                return;
            case Qt::Key_Down:
                focusNextChild();
                return;
            case Qt::Key_Escape:
                if (isUndoAvailable()) {
                    undo();
                    return;
                }
                // Nothing to undo: let a dialog see its Esc.
                event->ignore();
                return;
            default:
                break;
            }
        }
        if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_N) {
            if (!isReadOnly())
                setNull();
            return;
        }
        // "+" toggles the sign; what any other key types is judged by the
        // field's text rule, as pasted or dropped text is.
        if (!isReadOnly() && typedText(*event) == QLatin1String("+")) {
            togglePlusSign();
            return;
        }
        QLineEdit::keyPressEvent(event);
    });
}

void PosFloatEdit::togglePlusSign()
{
    // Edited in place, not through setText, so that Esc can undo it.
    int cursor = cursorPosition();
    if (text().startsWith(QLatin1Char('+'))) {
        setSelection(0, 1);
        del();
        cursor = std::max(cursor - 1, 0);
    } else {
        deselect();
        setCursorPosition(0);
        insert(QStringLiteral("+"));
        ++cursor;
    }
    setCursorPosition(cursor);
}

void PosFloatEdit::pressDefaultButtonOrMoveOn()
{
    const auto buttons = window()->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->isDefault() && button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    }
    focusNextChild();
}

void PosFloatEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Tab, Backtab and shortcuts select in the base class already; a field the
    // program puts the focus back into selects too.
    if (event->reason() == Qt::OtherFocusReason)
        selectAll();
}

void PosFloatEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Only the operator moving on counts as leaving: not another window coming
    // up (the error box among them), a popup menu, or the program moving the
    // focus (which is how the focus returns after a bounds message; checking
    // the field it was taken from would bounce between two fields out of range).
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::OtherFocusReason:
        return;
    default:
        guarded([this] { leave(); });
    }
}

void PosFloatEdit::leave()
{
    if (!m_null)
        setValue(value());
    // Reported once the focus change is over, not from inside it.
    if (m_boundsEnabled)
        QTimer::singleShot(0, this, [this] { guarded([this] { reportBounds(); }); });
}

void PosFloatEdit::reportBounds()
{
    if (!isVisible())
        return;
    const long double current = value();
    QString message;
    if (current < m_boundLower)
        message = QStringLiteral("Your entered Value is below the acceptable limit of ")
                  + formatDecimal(m_boundLower, m_decimalPlaces, false);
    else if (current > m_boundUpper)
        message = QStringLiteral("Your entered Value is above the acceptable limit of ")
                  + formatDecimal(m_boundUpper, m_decimalPlaces, false);
    else
        return;
    showError(QStringLiteral("Error"), message, this);
    setFocus(Qt::OtherFocusReason);
}

void PosFloatEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        applyReadOnlyLook();
}

void PosFloatEdit::applyReadOnlyLook()
{
    setFocusPolicy(isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus);
    const QPalette standard = QApplication::palette(this);
    QPalette look = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool tinted = isReadOnly() && m_colorRO.isValid();
        look.setColor(group, QPalette::Base, tinted ? m_colorRO : standard.color(group, QPalette::Base));
    }
    setPalette(look);
}

} // namespace common
