#pragma once

#include "core/SetupRecord.h"

#include <array>

namespace rigsheet {

// What the once-a-second details check finds: which instrument pages are
// filled in and whether any board is listed. The Instrument 1, Instrument 2
// and Computer Boards options follow these flags while the check runs.
struct DetailsCheck
{
    std::array<bool, 2> pageComplete{};
    bool boardsPresent = false;

    // A page is complete when all seven of its fields hold a non-empty text;
    // the boards are present when the board count is not 0.
    static DetailsCheck of(const SetupRecord &record);
    static bool isComplete(const InstrumentSettings &page);

    bool operator==(const DetailsCheck &) const = default;
};

} // namespace rigsheet
