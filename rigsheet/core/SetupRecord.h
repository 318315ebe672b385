#pragma once

#include "core/UseFlag.h"

#include <QList>
#include <QString>

#include <array>

namespace rigsheet {

// One instrument page. A field that holds an entry of a list holds the entry's
// text, or the empty text for none.
struct InstrumentSettings
{
    QString type;
    QString name;
    QString comPort;
    QString channels;
    QString timeOut;
    QString configuration;
    QString dsr;

    bool operator==(const InstrumentSettings &) const = default;
};

// One row of the board table, its four texts in column order.
struct BoardRow
{
    QString boardNumber;
    QString boardType;
    QString baseAddress;
    QString channelCount;

    bool operator==(const BoardRow &) const = default;
};

// The editor's working copy of the instrument set-up file.
struct SetupRecord
{
    std::array<bool, useFlagCount> use{};
    bool lowLevel = false;
    std::array<InstrumentSettings, 2> instruments;
    // Row 1 of the board table is boardRows[0]. Rows past the end read as empty.
    QList<BoardRow> boardRows;
    int boardCount = 0;
    QString oxygenMonitorPort;

    bool uses(UseFlag flag) const { return use[static_cast<std::size_t>(flag)]; }
    void setUse(UseFlag flag, bool on) { use[static_cast<std::size_t>(flag)] = on; }
    // Row `row` counted from 1; an empty row when the table holds fewer rows.
    BoardRow boardRow(int row) const;
    // Writes row `row` (from 1), growing the table with empty rows as needed.
    void setBoardRow(int row, const BoardRow &value);

    bool operator==(const SetupRecord &) const = default;
};

} // namespace rigsheet
