/*
 * Checks how ViewerCommandLine::parse() turns arguments and a working folder into a list of files
 * or an error. One table of cases runs through a single loop; a second test, left out on Windows,
 * follows names that are not UTF-8 from bytes to QString and back.
 */
#include "core/ViewerCommandLine.h"

#include "common/core/FileNameBytes.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *what;
    QStringList arguments;
    QStringList files;
    QString error;
};

TEST(ViewerCommandLine, FilesInTheirOrderMadeAbsoluteOptionsRefusedUntilDoubleDash)
{
#ifdef Q_OS_WIN
    const QString root = QStringLiteral("C:");   // an absolute path there has a drive
#else
    const QString root;
#endif
    // Puts the drive in front on Windows, so that one table serves both kinds of path.
    const auto at = [&root](const char *path) { return root + QLatin1String(path); };
    const Case cases[] = {
        {"nothing", {}, {}, {}},
        {"relative and absolute", {"b.rec", at("/x/a.rec"), "sub/c.rec"},
         {at("/data/lab/b.rec"), at("/x/a.rec"), at("/data/lab/sub/c.rec")}, {}},
        {"not cleaned", {"../run.rec"}, {at("/data/lab/../run.rec")}, {}},
        {"double dash ends the options", {"a.rec", "--", "--x.rec", "-y.rec"},
         {at("/data/lab/a.rec"), at("/data/lab/--x.rec"), at("/data/lab/-y.rec")}, {}},
        {"a lone dash is a name", {"-"}, {at("/data/lab/-")}, {}},
        {"an empty argument names nothing", {"", "a.rec"}, {at("/data/lab/a.rec")}, {}},
        {"a long option", {"a.rec", "--export", "x.png"}, {}, "unknown option '--export'"},
        {"a short option", {"-x"}, {}, "unknown option '-x'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ViewerCommandLine line = ViewerCommandLine::parse(c.arguments, at("/data/lab"));
        // An error comes with an empty list, even for files named before the bad option: a.rec
        // ahead of --export is not kept.
        EXPECT_EQ(line.files, c.files);
        EXPECT_EQ(line.error, c.error);
    }
}

#ifndef Q_OS_WIN
TEST(ViewerCommandLine, NamesThatAreNoUtf8KeepTheirBytes)
{
    // "caf\xe9.rec" in a folder called "d\xfcr", as an old system names them.
    const QString folder = common::fileNameFromBytes("/d\xfcr");
    const ViewerCommandLine line = ViewerCommandLine::parse({common::fileNameFromBytes("caf\xe9.rec")}, folder);
    ASSERT_EQ(line.files.size(), 1);
    // Compared as bytes, because a lossy conversion could give equal-looking strings while the
    // file could no longer be opened by that name.
    EXPECT_EQ(common::fileNameBytes(line.files[0]), QByteArray("/d\xfcr/caf\xe9.rec"));
}
#endif

} // namespace
