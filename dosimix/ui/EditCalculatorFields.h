/*
 * Adapts six numeric edits to the interface that the recalculation reads and writes.
 */
#pragma once

#include "core/CalculatorFields.h"

namespace common {
class PosFloatEdit;
}

// The recalculation's view of the window: each field is one numeric edit.
class EditCalculatorFields final : public dosimix::CalculatorFields
{
public:
    // Filled by position in the window's change handler, so the order of these six pointers of one
    // type must match there: a swap would still compile.
    struct Edits
    {
        common::PosFloatEdit *dryGasFlow;
        common::PosFloatEdit *liqStdFlow;
        common::PosFloatEdit *liqStdHgConc;
        common::PosFloatEdit *humidGasFlow;
        common::PosFloatEdit *hgConc;
        common::PosFloatEdit *dryHgConc;
    };

    explicit EditCalculatorFields(const Edits &edits) : m_edits(edits) {}

    long double dryGasFlow() override;
    long double liqStdFlow() override;
    long double liqStdHgConc() override;
    long double humidGasFlow() override;

    void showHumidGasFlow(long double value) override;
    void showHgConc(std::optional<long double> value) override;
    void showDryHgConc(std::optional<long double> value) override;

private:
    static void show(common::PosFloatEdit *edit, std::optional<long double> value);

    // A copy of the pointers only; the edits must outlive this object.
    Edits m_edits;
};
