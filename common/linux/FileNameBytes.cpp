/*
 * Converts file names between the system's bytes and QString, so that names that are no valid
 * UTF-8 survive the trip. fileNameFromBytes() turns valid sequences into characters and each other
 * byte into one unit, kHeldByte plus the byte, which fileNameBytes() turns back. Arguments, URLs
 * and the current folder come in through the first; the file checks go out through the second.
 */
#include "common/core/FileNameBytes.h"

#include "common/core/HeldFileNameByte.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace common {

namespace {

// The length of the valid UTF-8 sequence at bytes[i] and its code point; 0
// when the byte there starts none (overlong forms and surrogates included).
int validSequence(const QByteArray &bytes, qsizetype i, char32_t &code)
{
    const auto byte = [&bytes](qsizetype at) { return static_cast<unsigned char>(bytes[at]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t minimum = 0;
    // C0 and C1 could start only overlong forms, and F5 upwards only codes above 0x10FFFF, so they
    // fall to the else.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC, the euro
        // sign.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Catches what the lead byte lets through: E0 80 AF gives 0x2F, below the minimum 0x800, and
    // ED A0 80 gives the surrogate 0xD800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}
enum class Kind { RegularFile, Folder };

bool isOfKind(const QString &path, Kind kind)
{
    struct stat info {};
    const QByteArray bytes = fileNameBytes(path);
    // stat() follows symbolic links, so a link counts as what it leads to, and a broken one as
    // neither kind.
    if (bytes.isEmpty() || ::stat(bytes.constData(), &info) != 0)
        return false;
    return kind == Kind::RegularFile ? S_ISREG(info.st_mode) : S_ISDIR(info.st_mode);
}

} // namespace

QString fileNameFromBytes(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        char32_t code = 0;
        if (lead < 0x80) {
            name.append(QChar(char16_t(lead)));
            ++i;
        } else if (const int length = validSequence(bytes, i, code)) {
            name.append(QString::fromUcs4(&code, 1));
            i += length;
        } else {
            // Takes one byte, not the failed sequence's length, so a valid character right after a
            // stray byte is still read.
            name.append(QChar(char16_t(kHeldByte + lead)));
            ++i;
        }
    }
    return name;
}

QByteArray fileNameBytes(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype from = 0;   // the start of the text not yet converted
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name.at(i).unicode();
        // A unit after a high surrogate is the second half of a character's pair and must stay
        // with it for toUtf8().
        const bool afterHigh = i > 0 && name.at(i - 1).isHighSurrogate();
        if (isHeldByte(unit) && !afterHigh) {
            bytes += QStringView(name).mid(from, i - from).toUtf8();
            bytes += static_cast<char>(unit - kHeldByte);
            from = i + 1;
        }
    }
    bytes += QStringView(name).mid(from).toUtf8();
    return bytes;
}

QString fileNameFromUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return QString();
    // The encoded path holds every byte of the name; the decoded one would
    // have lost those that are no UTF-8.
    return fileNameFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QStringList fileNameArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(fileNameFromBytes(QByteArray(argv[i])));
    return arguments;
}

QString currentFolderName()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return QDir::currentPath();
        buffer.resize(buffer.size() * 2);
    }
    return fileNameFromBytes(QByteArray(buffer.data()));
}

bool isRegularFile(const QString &path)
{
    return isOfKind(path, Kind::RegularFile);
}

bool isFolder(const QString &path)
{
    return isOfKind(path, Kind::Folder);
}

} // namespace common
