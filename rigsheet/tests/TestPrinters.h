/*
 * Turns the set-up records into one-line texts that gtest prints when a comparison fails, in place
 * of raw bytes. gtest finds a PrintTo by the namespace of its argument, so these overloads must
 * stay in the namespace of the types they print. The record's printer builds on the row and
 * instrument printers.
 */
#pragma once

// Readable gtest output for the Qt and set-up record types.

#include "QtPrinters.h"

#include "core/BoardCandidates.h"
#include "core/SetupRecord.h"
#include "core/SwitchBoxDefinitions.h"

#include <ostream>

namespace rigsheet {

inline void PrintTo(const InstrumentSettings &i, std::ostream *os)
{
    *os << QStringList{i.type, i.name, i.comPort, i.channels, i.timeOut, i.configuration, i.dsr}
               .join(QStringLiteral("|"))
               .toStdString();
}

inline void PrintTo(const BoardRow &row, std::ostream *os)
{
    *os << QStringList{row.boardNumber, row.boardType, row.baseAddress, row.channelCount}
               .join(QStringLiteral(","))
               .toStdString();
}

inline void PrintTo(const SetupRecord &r, std::ostream *os)
{
    *os << "use=";
    // One digit per flag in order, so on, off, on prints as 101.
    for (const bool on : r.use)
        *os << (on ? '1' : '0');
    *os << " low=" << r.lowLevel << " i1=";
    PrintTo(r.instruments[0], os);
    *os << " i2=";
    PrintTo(r.instruments[1], os);
    *os << " boards(" << r.boardCount << ")=";
    for (const BoardRow &row : r.boardRows) {
        PrintTo(row, os);
        *os << ';';
    }
    *os << " o2=" << r.oxygenMonitorPort.toStdString();
}

// The lists name the global overloads with a leading ::, because the PrintTo functions of this
// namespace hide them from ordinary lookup.
inline void PrintTo(const BoardCandidates &c, std::ostream *os)
{
    *os << "types=";
    ::PrintTo(c.types, os);
    *os << " numbers=";
    ::PrintTo(c.boardNumbers, os);
    *os << " addresses=";
    ::PrintTo(c.baseAddresses, os);
    *os << " channels=";
    ::PrintTo(c.channelCounts, os);
}

inline void PrintTo(const SwitchBoxSection &section, std::ostream *os)
{
    *os << '[' << section.name.toStdString() << "] ";
    ::PrintTo(section.lines, os);
}

} // namespace rigsheet
