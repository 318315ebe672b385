/*
 * Adds the built-in boards to four parallel text lists and reads a candidate back by position,
 * tolerating lists of unequal length.
 */
#include "core/BoardCandidates.h"

namespace rigsheet {

namespace {

QString entry(const QStringList &list, qsizetype position)
{
    // With three types but two addresses, position 2 still yields its type, paired with an empty
    // address.
    return position >= 0 && position < list.size() ? list.at(position) : QString();
}

} // namespace

void BoardCandidates::appendFixedEntries()
{
    const BoardRow fixed[] = {
        {QStringLiteral("0"), QStringLiteral("QVO-RELAY24"), QStringLiteral("500"), QStringLiteral("24")},
        {QStringLiteral("0"), QStringLiteral("ACRO917MB"), QStringLiteral("100"), QStringLiteral("4")},
        {QStringLiteral("1"), QStringLiteral("ACRO917MB"), QStringLiteral("101"), QStringLiteral("4")},
    };
    // Each board adds one entry to every list, so existing gaps stay: after two types and one
    // address, the first fixed type lands at 2 but its address at 1.
    for (const BoardRow &board : fixed) {
        types.append(board.boardType);
        boardNumbers.append(board.boardNumber);
        baseAddresses.append(board.baseAddress);
        channelCounts.append(board.channelCount);
    }
}

bool BoardCandidates::hasType(const QString &name) const
{
    return types.contains(name, Qt::CaseInsensitive);
}

BoardRow BoardCandidates::at(qsizetype position) const
{
    return {entry(boardNumbers, position), entry(types, position), entry(baseAddresses, position),
            entry(channelCounts, position)};
}

} // namespace rigsheet
