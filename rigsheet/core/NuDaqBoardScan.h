#pragma once

#include <QString>

namespace rigsheet {

class DeviceWalker;
struct BoardCandidates;

// ScanNuDaqBoards: appends one candidate per running device instance whose
// class equals "NUDAQ" without regard to case. Its type is the instance's
// service name; its board number "0" when no board type appended so far (from
// cb.cfg or earlier in this scan) equals that name without regard to case,
// else "1"; its base address "400"; its channel count "16" for "PCI7256"
// (any case), else "8". An error of the walker propagates: the candidates are
// then incomplete and must not be shown.
void ScanNuDaqBoards(const DeviceWalker &walker, BoardCandidates &candidates);

inline const QString nuDaqDeviceClass = QStringLiteral("NUDAQ");

} // namespace rigsheet
