#pragma once

#include <QString>

namespace rigsheet {

// Where the editor's login file lives, and how rigsheet-passwd writes it.
//
// A portable build keeps it beside the executable, mode 0644. An installation
// (the build's install step, as the package makes it) keeps it in the
// configuration folder the build chose, out of the programs' folder, and
// readable by the operators' group only, as it holds the password hash:
// mode 0640 and that group. The programs know they run installed when they
// run from the folder the build installs them to.
struct LoginLocation
{
    // What the build chose for an installation; empty programFolder when it
    // chose nothing (Windows, or a build without an installation layout).
    struct InstalledLayout
    {
        QString programFolder;   // the editor's folder once installed
        QString loginFile;       // where the login file goes then
        QString group;           // the operators' group, who may read it
    };

    QString path;
    int mode = 0644;   // permission bits of a file written afresh
    QString group;     // the file's group; empty: the writer's own

    // The layout of this build.
    static InstalledLayout installedLayout();
    // For the programs in programFolder: the installed place when that is the
    // layout's program folder (links followed), otherwise beside them.
    static LoginLocation of(const QString &programFolder, const InstalledLayout &layout);
    // For this program.
    static LoginLocation current();

    // The default place, for --help (no application object needed):
    // "login.ini beside this program", or the installed path.
    static QString description();
};

} // namespace rigsheet
