#pragma once

#include "core/SetupFileLoader.h"
#include "core/SetupLists.h"
#include "core/SetupRecord.h"

#include <array>

class QLineEdit;

namespace rigsheet {

class BoardSetupGrid;
class InstrumentPage;
class UseOptionsGroup;

// Moves the set-up record between the window's controls and the file's
// record, the one place that knows which control shows which field.
class SetupRecordBinding
{
public:
    struct Controls
    {
        UseOptionsGroup *use;
        std::array<InstrumentPage *, 2> pages;
        BoardSetupGrid *boards;
        QLineEdit *boardCount;
    };

    explicit SetupRecordBinding(const Controls &controls);

    // Load's side of the window: with the loading flag set, ticks the option
    // boxes and the Low box, and fills what the file's Load read (the pages,
    // the board rows and count, the oxygen monitor port), leaving the rest
    // as it was. Lists are set without their change steps; each page read
    // then runs its type change and configuration change.
    void load(const SetupRecord &record, const SetupLoadResult &read);

    // The record the controls show: what Save writes and what a Load starts
    // from (it overwrites only what it reads).
    SetupRecord save() const;

    // The lists the file's values are looked up in, as the controls hold them.
    SetupLists lists() const;

    // True while load() fills the controls; the option boxes' click handler
    // ignores what happens meanwhile.
    bool isLoading() const { return m_loading; }

private:
    Controls m_controls;
    bool m_loading = false;
};

} // namespace rigsheet
