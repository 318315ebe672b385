/*
 * Keeps the positions as a string of fixed length with blanks for empty ones, so typing replaces
 * characters and the caret alone tells where the next digit goes.
 */
#include "core/MaskedDigitEdit.h"

#include <algorithm>

namespace rigsheet {

namespace {

const QChar emptyPosition = QLatin1Char(' ');

bool isDigit(QChar c)
{
    // QChar::isDigit() would also accept the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

MaskedDigitEdit::MaskedDigitEdit(const QString &mask, const QString &cellText)
    : m_original(cellText), m_digits(mask.size(), emptyPosition)
{
    // Under the mask "000", the text "1a" fills only the first position, and "12345" is cut to
    // "123".
    for (qsizetype i = 0; i < m_digits.size() && i < cellText.size(); ++i) {
        if (isDigit(cellText.at(i)))
            m_digits[i] = cellText.at(i);
    }
}

bool MaskedDigitEdit::type(QChar character)
{
    if (!isDigit(character) || m_caret >= length())
        return false;
    m_digits[m_caret] = character;
    ++m_caret;
    m_typed = true;
    return true;
}

void MaskedDigitEdit::moveLeft()
{
    moveTo(m_caret - 1);
}

void MaskedDigitEdit::moveRight()
{
    moveTo(m_caret + 1);
}

void MaskedDigitEdit::moveTo(int position)
{
    m_caret = std::clamp(position, 0, length());
}

QString MaskedDigitEdit::display(QChar blank) const
{
    QString shown = m_digits;
    shown.replace(emptyPosition, blank);
    return shown;
}

bool MaskedDigitEdit::isComplete() const
{
    return !m_digits.contains(emptyPosition);
}

QString MaskedDigitEdit::result() const
{
    // Under "000", typing 4 over "123" gives "423"; over an empty cell two positions stay blank,
    // so the empty text returns.
    return m_typed && isComplete() ? m_digits : m_original;
}

} // namespace rigsheet
