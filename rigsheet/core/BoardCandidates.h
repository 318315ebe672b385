#pragma once

#include "core/SetupRecord.h"

#include <QString>
#include <QStringList>

namespace rigsheet {

// The add-a-board dialog's four candidate lists. They are parallel by position
// only: entry i of each list belongs to candidate i. Each source appends to
// each list on its own, so a source that gives one list more entries than
// another shifts the pairing of every later position. Duplicates are kept.
struct BoardCandidates
{
    QStringList types;
    QStringList boardNumbers;
    QStringList baseAddresses;
    QStringList channelCounts;

    // The boards that no source reports, appended after both sources:
    // QVO-RELAY24 0/500/24, ACRO917MB 0/100/4, ACRO917MB 1/101/4.
    void appendFixedEntries();

    // Whether a board type equals `name` without regard to case.
    bool hasType(const QString &name) const;

    // The four texts at one position; the empty text where a list has no
    // entry there.
    BoardRow at(qsizetype position) const;

    bool operator==(const BoardCandidates &) const = default;
};

} // namespace rigsheet
