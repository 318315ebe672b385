/*
 * Checks that a file name survives the way from the system's bytes to a QString and back, even
 * where the bytes are no valid UTF-8. A name made from bytes or from a file URL is in a held form,
 * which turns back into the exact bytes and is what the file functions take. The shown form is for
 * reading: its replacement characters no longer tell which bytes they stand for.
 */
#include "common/core/FileNameBytes.h"
#include "common/core/RegularFile.h"
#include "PlatformSkips.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Every name the system may give comes back to the same bytes.
TEST(FileNameBytes, EveryNameKeepsItsBytesAndShowsItsBadBytesAsReplacementCharacters)
{
    SKIP_ON_WINDOWS("file names that are no UTF-8 bytes: Windows names are UTF-16 text");
    // Bad bytes are replaced one by one, so the two bytes of the sequence cut short show as two
    // characters. In the last row U+10080 is the UTF-16 pair D800 DC80, which must stay whole
    // beside the bad byte.
    const std::pair<QByteArray, QString> names[] = {
        {"plain.rec", QStringLiteral("plain.rec")},
        {"caf\xc3\xa9.rec", QStringLiteral(u"caf\u00e9.rec")},                  // valid UTF-8
        {"caf\xe9.rec", QStringLiteral(u"caf\ufffd.rec")},                      // Latin-1
        {"\xc0\xaf", QStringLiteral(u"\ufffd\ufffd")},                          // overlong "/"
        {"\xed\xb2\x80", QStringLiteral(u"\ufffd\ufffd\ufffd")},                // an encoded surrogate
        {"\xe2\x82", QStringLiteral(u"\ufffd\ufffd")},                          // cut short
        {"\xf0\x90\x82\x80\xe9", QString::fromUcs4(U"\U00010080\ufffd")},    // a pair whose low half looks held
    };
    for (const auto &[bytes, shown] : names) {
        const QString held = common::fileNameFromBytes(bytes);
        EXPECT_EQ(common::fileNameBytes(held), bytes) << bytes.toHex().constData();
        EXPECT_EQ(common::shownFileName(held), shown) << bytes.toHex().constData();
    }
}

TEST(FileNameBytes, AFileWhoseNameIsNoUtf8IsFoundByUrlAndOpenedByItsBytes)
{
    SKIP_ON_WINDOWS("file names that are no UTF-8 bytes: Windows names are UTF-16 text");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.path()) + "/caf\xe9.rec";
    // Made by its raw bytes, as a name decoded by Qt does not lead back to the lone byte e9.
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "1 2\n", 4), 4);
    ::close(fd);

    const QUrl url(QStringLiteral("file://") + QString::fromLatin1(QFile::encodeName(dir.path()).toPercentEncoding("/"))
                   + QStringLiteral("/caf%E9.rec"));
    const QString held = common::fileNameFromUrl(url);
    EXPECT_EQ(common::fileNameBytes(held), path);
    EXPECT_TRUE(common::isRegularFile(held));
    EXPECT_FALSE(common::isFolder(held));
    EXPECT_FALSE(common::isRegularFile(QFile::decodeName(path)));   // Qt's own decoding names no file

    common::RegularFile file;
    ASSERT_EQ(file.open(held), common::FileStatus::Ok);
    EXPECT_EQ(file.size(), 4);
    // A URL that is no local file gives an empty name, not its path part.
    EXPECT_EQ(common::fileNameFromUrl(QUrl(QStringLiteral("https://example.org/a.rec"))), QString());
}

} // namespace
