/*
 * Holds the one table that ties each equipment flag to its key in the file and to the caption and
 * object name of its check box. SetupFileSaver walks it to write section "Use", so the row order
 * is the order of the keys there.
 */
#include "core/UseFlag.h"

namespace rigsheet {

const std::array<UseFlagInfo, useFlagCount> &useFlagTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new option needs an enumerator, a higher useFlagCount and a row here. With a row
    // too few the code still compiles, but the last entry is then Instrument1 with an empty key; a
    // row too many does not compile.
    static const std::array<UseFlagInfo, useFlagCount> table = {{
        {UseFlag::Instrument1, "Instrument1", "Instrument 1", "cbInstrument1"},
        {UseFlag::Instrument2, "Instrument2", "Instrument 2", "cbInstrument2"},
        {UseFlag::ComputerBoards, "ComputerBoards", "Computer Boards", "cbBoards"},
        {UseFlag::Modbus, "Modbus", "PLC Modbus Link", "cbModbus"},
        {UseFlag::OxygenMonitor, "OxygenMonitor", "Oxygen Monitor", "cbOxygenMon"},
        {UseFlag::OpcClient, "Opc Client", "OPC Client", "cbOpcClient"},
        {UseFlag::OpcServer, "OPC Server", "OPC Server", "cbOpcServer"},
        {UseFlag::MBusVaporig, "MBusVaporig", "Modbus Vaporig", "cbMbusVaporig"},
        {UseFlag::MBusSwitchBox, "MBusSwitchBox", "Modbus SW Box", "cbMbusSwitchBox"},
        {UseFlag::MBusConditioner, "MBusConditioner", "Modbus Conditioner", "cbMbusConditioner"},
        {UseFlag::MBusECooler, "MBusECooler", "Modbus ECooler", "cbMbusECooler"},
        {UseFlag::MBusProbe, "MBusProbe", "Modbus Probe", "cbMbusProbe"},
        {UseFlag::MBusDilutionGasMfc, "MBusDilutionGasMfc", "Dilution Gas MFC", "cbxMbusDilutionGasMfc"},
        {UseFlag::MBusDilutedSampleMFM, "MBusDilutedSampleMFM", "Diluted Sample MFM", "cbxMbusDilutedSampleMFM"},
        {UseFlag::MBusRotaryGasMeter, "MBusRotaryGasMeter", "Rotary Gas Meter", "cbxMbusRotaryGasMeter"},
        {UseFlag::MBusVentCracker, "MBusVentCracker", "Vent Cracker", "cbxMbusVentCracker"},
        {UseFlag::MBusHeaterPressureRegulator, "MBusHeaterPressureRegulator", "Heater Pressure Regulator",
         "cbxMbusHPR"},
        {UseFlag::MBusLHA, "MBusLHA", "LHA", "cbxMbusLHA"},
    }};
    return table;
}

} // namespace rigsheet
