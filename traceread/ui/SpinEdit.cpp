#include "ui/SpinEdit.h"

#include "common/TextRule.h"

#include <QLineEdit>
#include <QLocale>

#include <algorithm>

SpinEdit::SpinEdit(QWidget *parent) : QSpinBox(parent)
{
    // The value is read from the text when the field is left or Enter is
    // pressed, not at every keystroke.
    setKeyboardTracking(false);
    common::TextRule::beepOnRefusal(lineEdit(), isTypable);
}

bool SpinEdit::isTypable(const QString &text)
{
    // Only the digits a whole number is read from: not those of other scripts.
    const QChar decimalPoint = QLocale().decimalPoint().front();
    return std::all_of(text.cbegin(), text.cend(), [decimalPoint](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-') ||
               c == decimalPoint;
    });
}

QValidator::State SpinEdit::validate(QString &text, int &) const
{
    // Any text of typable characters stands, however it came; reading it decides the value.
    return isTypable(text) ? QValidator::Acceptable : QValidator::Invalid;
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
