#include "ui/SpinEdit.h"

#include "common/OperatorMessages.h"
#include "common/TypedText.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>

SpinEdit::SpinEdit(QWidget *parent) : QSpinBox(parent)
{
    // The value is read from the text when the field is left or Enter is
    // pressed, not at every keystroke.
    setKeyboardTracking(false);
}

bool SpinEdit::isTypable(QChar c)
{
    return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLocale().decimalPoint().front();
}

QValidator::State SpinEdit::validate(QString &text, int &) const
{
    // Any text of typable characters stands; reading it decides the value.
    return std::all_of(text.cbegin(), text.cend(), isTypable) ? QValidator::Acceptable : QValidator::Invalid;
}

int SpinEdit::valueFromText(const QString &text) const
{
    bool whole = false;
    const qlonglong number = text.trimmed().toLongLong(&whole);
    if (!whole)
        return minimum();
    return int(std::clamp<qlonglong>(number, minimum(), maximum()));
}

int SpinEdit::typedValue() const
{
    return valueFromText(lineEdit()->text());
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    // Editing keys and keys held with Ctrl or Alt pass; only printable text is judged.
    const QString typed = common::typedText(*event);
    if (!typed.isEmpty() && !std::all_of(typed.cbegin(), typed.cend(), isTypable)) {
        common::beep();
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}
