#pragma once

#include <QColor>
#include <QLineEdit>

namespace common {

// Entry field for a decimal number, held in extended precision.
//
// The value is always the number the text shows: reading it re-reads the text
// (rules of parseDecimal; a text that is not a number throws AppError), and a
// written value is shown by formatDecimal with the field's decimal places. A
// null field shows "<empty>" and reads 0.
//
// The text is limited to digits, the thousands separator and one decimal
// separator, however it arrives (typed, AltGr, pasted, dropped, from an input
// method: TextRule); a change that would break that beeps and is refused.
// "+" toggles a leading plus, Enter and Down move to the next control (Enter
// presses the window's default button if there is one), Up to the previous
// one, Esc undoes, Ctrl+N makes the field null.
//
// On leaving the field (Tab, Backtab, a click elsewhere) the text is re-read
// and redisplayed; with bounds enabled a value outside the inclusive bounds is
// reported in an "Error" box and the focus comes back. The value is never
// clamped.
class PosFloatEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit PosFloatEdit(QWidget *parent = nullptr);

    static QString nullText();

    int decimalPlaces() const { return m_decimalPlaces; }
    void setDecimalPlaces(int places);
    bool trimTrailingZeroes() const { return m_trimTrailingZeroes; }
    void setTrimTrailingZeroes(bool trim);

    bool boundsEnabled() const { return m_boundsEnabled; }
    void setBoundsEnabled(bool enabled);
    long double boundLower() const { return m_boundLower; }
    void setBoundLower(long double bound);
    long double boundUpper() const { return m_boundUpper; }
    void setBoundUpper(long double bound);

    // Background while read-only. A read-only field also leaves the tab order.
    QColor colorRO() const { return m_colorRO; }
    void setColorRO(const QColor &color);

    // Re-reads the text; 0 when null or empty. Throws AppError when the text
    // is not a number.
    long double value() const;
    // Stores and shows the value and clears the null flag.
    void setValue(long double value);

    bool isNull() const { return m_null; }
    void setNull();

signals:
    // After the value has been re-read, on every change of the text: typing,
    // paste, undo and the field's own redisplay. Not sent when the new text
    // does not convert (the conversion error is shown instead).
    void changed();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rereadAfterTextChange();
    void togglePlusSign();
    void pressDefaultButtonOrMoveOn();
    void leave();
    void reportBounds();
    void applyReadOnlyLook();

    int m_decimalPlaces = 2;
    bool m_trimTrailingZeroes = true;
    bool m_boundsEnabled = false;
    long double m_boundLower = 0.0L;
    long double m_boundUpper = 0.0L;
    QColor m_colorRO;
    bool m_null = false;
    bool m_writingNull = false;
};

} // namespace common
