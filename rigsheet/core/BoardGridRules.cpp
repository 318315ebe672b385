/*
 * Answers the grid's questions about keys, characters and columns from the arguments alone; no
 * state is kept, so the caller passes the mode each time.
 */
#include "core/BoardGridRules.h"

#include "core/BoardTable.h"

#include <Qt>

namespace rigsheet {

BoardGridRules::KeyRole BoardGridRules::keyRole(int key, Mode mode)
{
    if (key == Qt::Key_Backspace)
        return KeyRole::Left;
    if (key == Qt::Key_Delete)
        return mode == Mode::Full ? KeyRole::DeleteRow : KeyRole::Left;
    return KeyRole::AsTyped;
}

bool BoardGridRules::acceptsCharacter(QChar character)
{
    // QChar::isDigit() would also accept the digits of other scripts.
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

bool BoardGridRules::canBecomeCurrent(int column)
{
    return column == BoardTable::BoardNumber || column == BoardTable::BaseAddress;
}

QString BoardGridRules::editMask(int column)
{
    // The columns with a mask are the ones canBecomeCurrent() admits; change both together.
    switch (column) {
    case BoardTable::BoardNumber:
        return QStringLiteral("0");
    case BoardTable::BaseAddress:
        return QStringLiteral("000");
    default:
        return {};
    }
}

} // namespace rigsheet
