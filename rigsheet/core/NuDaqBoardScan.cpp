/*
 * Turns the running devices of one class into board candidates by appending to parallel lists, one
 * entry in each per device.
 */
#include "core/NuDaqBoardScan.h"

#include "core/BoardCandidates.h"
#include "core/DeviceWalker.h"

namespace rigsheet {

void ScanNuDaqBoards(const DeviceWalker &walker, BoardCandidates &candidates)
{
    walker.walk([&candidates](const DeviceInstance &device) {
        if (device.deviceClass.toLower() != nuDaqDeviceClass.toLower() || !device.running)
            return;
        const QString &name = device.service;
        // The first board of a name is board 0, any further one board 1.
        candidates.boardNumbers.append(candidates.hasType(name) ? QStringLiteral("1") : QStringLiteral("0"));
        // Appended only after the board number is chosen; the other way round, hasType() would
        // find this very device and number a first board 1.
        candidates.types.append(name);
        candidates.baseAddresses.append(QStringLiteral("400"));
        candidates.channelCounts.append(
            name.compare(QLatin1String("PCI7256"), Qt::CaseInsensitive) == 0 ? QStringLiteral("16")
                                                                               : QStringLiteral("8"));
    });
}

} // namespace rigsheet
