/*
 * Keeps the path and encoding of the current set-up file and hands them to the loader and the
 * saver. The Other commands replace the path and then run the plain ones, so a later plain Load or
 * Save works on the file chosen last. The encoding passes from a successful Load to the Saves
 * after it.
 */
#include "ui/SetupFileSession.h"

#include "common/OperatorMessages.h"
#include "core/SetupFileSaver.h"

namespace rigsheet {

SetupFileSession::SetupFileSession()
    : m_path(SetupFileLoader::defaultPath())
{
}

SetupLoadResult SetupFileSession::load(SetupRecord &record, const SetupLists &lists, QWidget *parent)
{
    const SetupLoadResult result = SetupFileLoader::load(m_path, record, lists);
    if (!result.fileFound) {
        common::showInformation(SetupFileLoader::missingFileMessage, parent);
        m_fileFound = false;
    } else {
        // Taken only when a file was found, so a missing file leaves the encoding of the earlier
        // Load in force for Save.
        m_encoding = result.encoding;
    }
    return result;
}

bool SetupFileSession::save(const SetupRecord &record, QWidget *parent)
{
    // An empty text means the file was written; any other text is the reason for the refusal.
    const QString refused = SetupFileSaver::save(m_path, record, m_encoding);
    if (!refused.isEmpty()) {
        common::showInformation(refused, parent);
        return false;
    }
    return true;
}

std::optional<SetupLoadResult> SetupFileSession::loadOther(SetupRecord &record, const SetupLists &lists,
                                                           QWidget *parent, const PathChooser &choose)
{
    const std::optional<QString> chosen = choose(parent);
    if (!chosen)
        return std::nullopt;
    m_path = *chosen;
    return load(record, lists, parent);
}

bool SetupFileSession::saveOther(const SetupRecord &record, QWidget *parent, const PathChooser &choose)
{
    const std::optional<QString> chosen = choose(parent);
    if (!chosen)
        return false;
    m_path = *chosen;
    return save(record, parent);
}

} // namespace rigsheet
