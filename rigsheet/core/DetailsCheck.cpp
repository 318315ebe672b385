/*
 * Condenses a setup record into flags, judging the two instrument pages separately by the same
 * field test.
 */
#include "core/DetailsCheck.h"

namespace rigsheet {

DetailsCheck DetailsCheck::of(const SetupRecord &record)
{
    DetailsCheck check;
    check.pageComplete = {isComplete(record.instruments[0]), isComplete(record.instruments[1])};
    check.boardsPresent = record.boardCount != 0;
    return check;
}

bool DetailsCheck::isComplete(const InstrumentSettings &page)
{
    for (const QString *field : {&page.type, &page.name, &page.comPort, &page.channels, &page.timeOut,
                                 &page.configuration, &page.dsr}) {
        // Only the length counts, so a field holding a single blank passes as filled in.
        if (field->isEmpty())
            return false;
    }
    return true;
}

} // namespace rigsheet
