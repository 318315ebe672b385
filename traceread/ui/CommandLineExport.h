#pragma once

#include "core/ExportCommandLine.h"

#include <QStringList>

// Runs `traceread --export ...` (ExportCommandLine) without a window: the
// recordings are loaded in order as a load does, then the picture or the
// points are written as Save Chart As and Export Data As write them. A
// recording that cannot be read writes nothing. Returns the exit status (0
// written; 1 a recording or the file failed; 2 a command line that does not
// parse) and tells what went wrong on standard error.
namespace CommandLineExport {

// Before any application object: makes one on the offscreen platform, so no
// display is needed.
int run(int argc, char **argv);

// With an application object: the arguments without the program's name.
int run(const QStringList &arguments);

} // namespace CommandLineExport
