#pragma once

#include <QString>

namespace common {

// The caption of the application's error box. Set explicitly by programs that
// have a title of their own; otherwise derived from the executable's file name
// ("traceread" -> "Traceread").
void setApplicationTitle(const QString &title);
QString applicationTitle();

// "/x/y/TRACEREAD.exe" -> "Traceread": no extension, first letter upper case,
// every other letter lower case.
QString titleFromExecutablePath(const QString &path);

} // namespace common
