#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>

namespace rigsheet {

// The equipment options of section "Use", in file order.
enum class UseFlag : std::size_t {
    Instrument1,
    Instrument2,
    ComputerBoards,
    Modbus,
    OxygenMonitor,
    OpcClient,
    OpcServer,
    MBusVaporig,
    MBusSwitchBox,
    MBusConditioner,
    MBusECooler,
    MBusProbe,
    MBusDilutionGasMfc,
    MBusDilutedSampleMFM,
    MBusRotaryGasMeter,
    MBusVentCracker,
    MBusHeaterPressureRegulator,
    MBusLHA,
};

inline constexpr std::size_t useFlagCount = 18;

struct UseFlagInfo
{
    UseFlag flag;
    QByteArray key;        // key in section "Use"
    QString caption;       // caption of its check box
    QString checkBoxName;  // object name of its check box
};

// The 18 options in file order. "Opc Client" and "OPC Server" are spelt
// exactly as older files hold them.
const std::array<UseFlagInfo, useFlagCount> &useFlagTable();

} // namespace rigsheet
