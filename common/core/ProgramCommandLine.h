#pragma once

#include <QString>

namespace common {

// The version of the programs, as the build states it.
QString programVersion();

// Answers --help (-h, --help-all) and --version (-v) on standard output and
// ends the process with 0. Call it first in main, before any application
// object: it needs no display, so an installation can be checked from a
// shell. Any other command line returns at once and changes nothing; Qt's own
// options (-platform and the like) are left for the application object.
void answerHelpAndVersion(int argc, char **argv, const QString &description);

} // namespace common
