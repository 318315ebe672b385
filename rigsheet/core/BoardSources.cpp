/*
 * Gathers board candidates from the configuration file, the PCI scan and the fixed list; the order
 * of the calls decides each entry's position.
 */
#include "core/BoardSources.h"

#include "core/CbConfigLocation.h"
#include "core/CbConfigReader.h"
#include "core/NuDaqBoardScan.h"

#include <QCoreApplication>

namespace rigsheet {

BoardSources BoardSources::machine()
{
    BoardSources sources;
    sources.cbConfigRoot = CbConfigLocation::fileSystemRoot(QCoreApplication::applicationFilePath());
    sources.walker = machinePciWalker();
    return sources;
}

BoardCandidates BoardSources::collect(const std::function<void()> &cbConfigFailed) const
{
    BoardCandidates candidates;
    const QString cbConfig = CbConfigLocation::find(cbConfigRoot);
    // A missing file is no failure and reports nothing. The callback must hold a function, since
    // calling an empty std::function throws.
    if (!cbConfig.isEmpty() && !CbConfigReader(candidates).readFile(cbConfig))
        cbConfigFailed();
    if (walker)
        ScanNuDaqBoards(*walker, candidates);
    candidates.appendFixedEntries();
    return candidates;
}

} // namespace rigsheet
