#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace common {

// File names on Linux are bytes, and not every name is valid UTF-8 (a file
// copied from an old system may be called "caf\xe9.rec"). Qt reads names as
// UTF-8 whatever the locale: its folder listings leave such a name out, and
// QFile::decodeName() turns the bad byte into U+FFFD, which names no file.
//
// These keep such a name whole in a QString: each byte that is not part of
// valid UTF-8 is held as the lone surrogate U+DC80 + byte (valid text never
// holds one) and becomes that byte again on its way to the system. A held
// path goes only to the functions here and to RegularFile, never to Qt's
// file classes. On Windows names are text already and pass unchanged.

// The name as the system gives it, with its bad bytes held.
QString fileNameFromBytes(const QByteArray &bytes);
// The bytes to give the system for a name from fileNameFromBytes() (or any text).
QByteArray fileNameBytes(const QString &name);
// The name as the operator sees it: each held byte shown as U+FFFD.
QString shownFileName(const QString &name);

// The local file a URL names (a drop, a file dialog), its bytes kept as
// the URL's percent-encoding gives them; empty for a URL of no local file.
QString fileNameFromUrl(const QUrl &url);

// The arguments of the command line after the program's name, as names:
// their bad bytes held (on Windows the command line's text). Call it after
// the application object has taken out Qt's own options from argv.
QStringList fileNameArguments(int argc, char **argv);
// The current folder, its bad bytes held.
QString currentFolderName();

// What the path names, after following links: a regular file, a folder.
bool isRegularFile(const QString &path);
bool isFolder(const QString &path);

} // namespace common
