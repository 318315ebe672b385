#pragma once

#include <QChar>
#include <QString>

namespace rigsheet {

// One in-place edit of a cell under a digit mask such as "0" or "000": one
// position per mask character, each holding a digit or nothing. The edit
// starts with the cell's text fitted into the positions (a character that is
// no digit, or a missing one, leaves its position empty) and the caret on the
// first position. Typed digits overtype position by position and move the
// caret on; the caret never goes before the first position or past the last.
class MaskedDigitEdit
{
public:
    MaskedDigitEdit(const QString &mask, const QString &cellText);

    int length() const { return static_cast<int>(m_digits.size()); }
    // 0 .. length(); length() once the last position has been typed over.
    int caret() const { return m_caret; }

    // Overtypes the position at the caret and moves on. False, with nothing
    // changed, for a character that is not a digit or with no position left.
    bool type(QChar character);
    void moveLeft();
    void moveRight();
    // Clamped to 0 .. length().
    void moveTo(int position);

    // The positions as shown, `blank` where a position holds no digit.
    QString display(QChar blank) const;
    bool isComplete() const;

    // The cell's text once the edit ends: the digits when a digit was typed
    // and every position is filled, else the text the edit began with, so an
    // edit left incomplete (or not made) keeps the cell as it was.
    QString result() const;

private:
    QString m_original;
    QString m_digits;   // one character per position, a blank where empty
    int m_caret = 0;
    bool m_typed = false;
};

} // namespace rigsheet
