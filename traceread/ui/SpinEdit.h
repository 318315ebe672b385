#pragma once

#include <QSpinBox>

// A whole-number edit with up and down buttons, within its minimum and
// maximum. The buttons and the Up and Down keys step by one within the
// limits. The text takes digits, "+", "-" and the decimal separator, however
// it arrives (typed, AltGr, pasted, dropped, from an input method); anything
// else beeps and is refused. The value is the whole number in the text
// brought into the limits; a text that is no whole number (empty, "2.5")
// reads as the minimum. Leaving the field shows the value so read.
class SpinEdit : public QSpinBox
{
    Q_OBJECT

public:
    explicit SpinEdit(QWidget *parent = nullptr);

    // The value of the text as it stands, also while it is being typed.
    int typedValue() const;

    QValidator::State validate(QString &text, int &pos) const override;

protected:
    int valueFromText(const QString &text) const override;

private:
    static bool isTypable(const QString &text);
};
