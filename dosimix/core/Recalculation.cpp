/*
 * Turns the liquid flow, read once, into vapour and mercury flows that feed all three outputs.
 */
#include "Recalculation.h"

#include "CalculatorFields.h"
#include "HgCl2Formulas.h"

namespace dosimix {

void recalculate(CalculatorFields &fields)
{
    const long double liqStdFlow = fields.liqStdFlow();
    const long double vapour = vapourFlow(liqStdFlow);
    fields.showHumidGasFlow(fields.dryGasFlow() + vapour);

    const long double massFlow = mercuryMassFlow(fields.liqStdHgConc(), liqStdFlow);
    // Divides by the text showHumidGasFlow has just displayed, so it must follow that call.
    fields.showHgConc(concentration(massFlow, fields.humidGasFlow()));
    fields.showDryHgConc(concentration(massFlow, fields.dryGasFlow()));
}

} // namespace dosimix
