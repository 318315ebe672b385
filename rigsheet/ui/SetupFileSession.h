#pragma once

#include "core/SetupFileLoader.h"
#include "core/SetupLists.h"
#include "core/SetupRecord.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace rigsheet {

// The set-up file the editor works on: its path (at start Key.ini in the
// working directory), the file-found flag, the encoding of the file last
// loaded (Save writes that one), and the Load / Save / Load Other / Save
// Other commands with their operator messages. Refusals and a missing
// file are information messages; a value that is no whole number and failed
// reads or writes throw common::AppError for the application's error box.
class SetupFileSession
{
public:
    using PathChooser = std::function<std::optional<QString>(QWidget *parent)>;

    SetupFileSession();

    const QString &path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    // True until a Load finds no file; nothing sets it true again.
    bool fileFound() const { return m_fileFound; }
    // Windows-1252 until a Load reads a file in another encoding.
    TextEncoding encoding() const { return m_encoding; }

    // A missing file: "The Key file does not exists", record unchanged.
    SetupLoadResult load(SetupRecord &record, const SetupLists &lists, QWidget *parent = nullptr);
    // True once written; false after a refusal (shown to the operator).
    bool save(const SetupRecord &record, QWidget *parent = nullptr);

    // Chooses a file; on OK the path switches to it (and stays switched even
    // when the following Load or Save fails) and Load or Save runs. Cancel
    // changes nothing and gives nullopt / false.
    std::optional<SetupLoadResult> loadOther(SetupRecord &record, const SetupLists &lists, QWidget *parent,
                                             const PathChooser &choose);
    bool saveOther(const SetupRecord &record, QWidget *parent, const PathChooser &choose);

private:
    QString m_path;
    bool m_fileFound = true;
    TextEncoding m_encoding = TextEncoding::Windows1252;
};

} // namespace rigsheet
