/*
 * Connects the recalculation to the window's edits: reads return an edit's value(), writes go to
 * setValue(), and the two concentrations pass through show(), which handles a missing result.
 */
#include "EditCalculatorFields.h"

#include "common/PosFloatEdit.h"

long double EditCalculatorFields::dryGasFlow()
{
    return m_edits.dryGasFlow->value();
}

long double EditCalculatorFields::liqStdFlow()
{
    return m_edits.liqStdFlow->value();
}

long double EditCalculatorFields::liqStdHgConc()
{
    return m_edits.liqStdHgConc->value();
}

long double EditCalculatorFields::humidGasFlow()
{
    return m_edits.humidGasFlow->value();
}

void EditCalculatorFields::showHumidGasFlow(long double value)
{
    m_edits.humidGasFlow->setValue(value);
}

void EditCalculatorFields::showHgConc(std::optional<long double> value)
{
    show(m_edits.hgConc, value);
}

void EditCalculatorFields::showDryHgConc(std::optional<long double> value)
{
    show(m_edits.dryHgConc, value);
}

void EditCalculatorFields::show(common::PosFloatEdit *edit, std::optional<long double> value)
{
    // A failed division clears the field, so no figure from earlier inputs stays beside the new
    // ones.
    if (value)
        edit->setValue(*value);
    else
        edit->setNull();
}
