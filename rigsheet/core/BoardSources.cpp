#include "core/BoardSources.h"

#include "core/CbConfigLocation.h"
#include "core/CbConfigReader.h"
#include "core/NuDaqBoardScan.h"

#include <QCoreApplication>

#ifdef Q_OS_LINUX
#include "core/SysfsPciWalker.h"
#endif
#ifdef Q_OS_WIN
#include "windows/RegistryPciWalker.h"
#endif

namespace rigsheet {

BoardSources BoardSources::machine()
{
    BoardSources sources;
    sources.cbConfigRoot = CbConfigLocation::fileSystemRoot(QCoreApplication::applicationFilePath());
#ifdef Q_OS_LINUX
    sources.walker = std::make_shared<SysfsPciWalker>();
#endif
#ifdef Q_OS_WIN
    sources.walker = std::make_shared<RegistryPciWalker>();
#endif
    return sources;
}

BoardCandidates BoardSources::collect(const std::function<void()> &cbConfigFailed) const
{
    BoardCandidates candidates;
    const QString cbConfig = CbConfigLocation::find(cbConfigRoot);
    if (!cbConfig.isEmpty() && !CbConfigReader(candidates).readFile(cbConfig))
        cbConfigFailed();
    if (walker)
        ScanNuDaqBoards(*walker, candidates);
    candidates.appendFixedEntries();
    return candidates;
}

} // namespace rigsheet
