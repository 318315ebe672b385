#pragma once

#include <QByteArray>

#include <array>

// Section and key names of the instrument set-up file, written once.
namespace rigsheet::setupkeys {

inline const QByteArray sectionUse = QByteArrayLiteral("Use");
inline const QByteArray sectionComputerBoards = QByteArrayLiteral("ComputerBoards");
inline const QByteArray sectionOxygenMonitor = QByteArrayLiteral("OxygenMonitor");
inline const QByteArray sectionVaporig = QByteArrayLiteral("Vaporig");
// "Instrument1", "Instrument2": the section of instrument page 1 or 2.
inline const std::array<QByteArray, 2> sectionInstrument = {QByteArrayLiteral("Instrument1"),
                                                            QByteArrayLiteral("Instrument2")};

inline const QByteArray keyType = QByteArrayLiteral("Type");
inline const QByteArray keyName = QByteArrayLiteral("Name");
inline const QByteArray keyComPort = QByteArrayLiteral("ComPort");
inline const QByteArray keyChannels = QByteArrayLiteral("Channels");
inline const QByteArray keyTimeOut = QByteArrayLiteral("TimeOut");
inline const QByteArray keyConfiguration = QByteArrayLiteral("Configuration");
inline const QByteArray keyDsr = QByteArrayLiteral("DSR");
inline const QByteArray keyLowLevel = QByteArrayLiteral("LowLevel");
// Board rows are "Board#0", "Board#1", ... for rows 1, 2, ...
inline const QByteArray keyBoardPrefix = QByteArrayLiteral("Board#");
// Misspelt key of older files, still read as the Conditioner flag.
inline const QByteArray keyOlderConditioner = QByteArrayLiteral("MBusConditionner");

} // namespace rigsheet::setupkeys
