#pragma once

#include <QString>
#include <QStringList>

// The recordings a start of the viewer names on its command line:
//   traceread [FILE...]
// Every argument is a file, in the order given, except those that begin with
// "-" (options: the viewer has none of its own beyond --help and --version,
// answered before this); "--" ends the options, so that "-- --x.rec" names
// the file "--x.rec". A lone "-" is a file name.
struct ViewerCommandLine
{
    QStringList files;   // absolute paths, names held as common::fileNameFromBytes gives them
    QString error;       // for standard error when an option is not known; then files is empty

    // arguments: the command line after the program's name, without Qt's own
    // options. Relative names are made absolute against currentFolder, since
    // a running viewer that takes them over has a folder of its own.
    static ViewerCommandLine parse(const QStringList &arguments, const QString &currentFolder);
};
