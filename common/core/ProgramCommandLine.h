#pragma once

#include <QString>

#include <functional>

class QCommandLineParser;

namespace common {

// The version of the programs, as the build states it.
QString programVersion();

// What --version prints: the program's name and version, then its licence
// (GPL-3.0-or-later), one line each, with a final line end.
QString versionText(const QString &program);

// Answers --help (-h, --help-all) and --version (-v) on standard output and
// ends the process with 0. Call it first in main, before any application
// object: it needs no display, so an installation can be checked from a
// shell. Any other command line returns at once and changes nothing; Qt's own
// options (-platform and the like) are left for the application object.
// describeArguments adds the program's own options and arguments to the help.
void answerHelpAndVersion(int argc, char **argv, const QString &description,
                          const std::function<void(QCommandLineParser &)> &describeArguments = {});

// The answer to --version (versionText of the running program); needs the
// application object.
QString versionAnswer();

// Writes text to standard output and ends the process with 0. The text
// reaches whoever started the program, never a message box: on Windows a GUI
// program started from a console writes to that console, and started with
// neither a console nor redirected output it writes nowhere.
[[noreturn]] void answerAndExit(const QString &text);

} // namespace common
