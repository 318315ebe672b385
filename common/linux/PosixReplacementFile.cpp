#include "common/core/ReplacementFile.h"

#include "common/core/FileNameBytes.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

QString systemReason(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The path a write through `path` lands on, its symbolic links followed (a
// link to nothing leads to the file it names); empty with `error` set when
// the links go round in circles.
QByteArray followLinks(QByteArray path, int &error)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length <= 0 || length == ssize_t(sizeof target))
            return path;
        const QByteArray next(target, length);
        path = next.startsWith('/') ? next : folderOf(path) + '/' + next;
    }
    error = ELOOP;
    return {};
}

// The group's number, or nothing when the system knows no such group.
std::optional<gid_t> groupNamed(const QString &name)
{
    const QByteArray bytes = name.toLocal8Bit();
    std::vector<char> buffer(16384);
    group entry {};
    group *found = nullptr;
    while (::getgrnam_r(bytes.constData(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!found)
        return std::nullopt;
    return found->gr_gid;
}

class PosixReplacementFile final : public ReplacementFile
{
public:
    PosixReplacementFile(QByteArray target, QByteArray temporary, int fd)
        : m_target(std::move(target)), m_temporary(std::move(temporary)), m_fd(fd)
    {
    }

    ~PosixReplacementFile() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_replaced)
            ::unlink(m_temporary.constData());
    }

    bool write(const char *data, qint64 size, QString &reason) override
    {
        // Writes of up to 1 GiB at a time: the most some systems take at once.
        constexpr qint64 kMostAtOnce = qint64(1) << 30;
        while (size > 0) {
            const ssize_t written = ::write(m_fd, data, size_t(std::min(size, kMostAtOnce)));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                reason = systemReason(written < 0 ? errno : ENOSPC);
                return false;
            }
            data += written;
            size -= written;
        }
        return true;
    }

    bool replaceTarget(QString &reason) override
    {
        const int fd = std::exchange(m_fd, -1);
        // close() can report a write the system failed after accepting it.
        const bool synced = ::fsync(fd) == 0;
        int error = synced ? 0 : errno;
        if (::close(fd) != 0 && synced)
            error = errno;
        if (error == 0 && ::rename(m_temporary.constData(), m_target.constData()) != 0)
            error = errno;
        if (error != 0) {
            reason = systemReason(error);
            return false;
        }
        m_replaced = true;
        // The new name reaches the disk with its folder.
        const int folder = ::open(folderOf(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return true;
    }

private:
    QByteArray m_target;
    QByteArray m_temporary;
    int m_fd;
    bool m_replaced = false;
};

// Gives the new file its group and mode. Asked for: those, the file being
// the writer's own. Else a file that is replaced keeps its owner (where the
// writer is root), group (where the writer is among its members) and mode,
// and a new file gets those the umask gives, group-writable in a folder a
// group shares. Returns 0 or the error.
int setAccess(int fd, const FileAccess &access, std::optional<gid_t> group, const struct stat *replaced,
              const QByteArray &folder)
{
    const bool asked = access.permissions || group;
    if (group && ::fchown(fd, uid_t(-1), *group) != 0)
        return errno;
    if (!asked && replaced) {
        // Not among the group's members: the new file keeps the writer's group.
        if ((::geteuid() != 0 || ::fchown(fd, replaced->st_uid, replaced->st_gid) != 0)
            && ::fchown(fd, uid_t(-1), replaced->st_gid) != 0) {
        }
    }

    mode_t mode = 0;
    if (access.permissions) {
        mode = mode_t(*access.permissions) & 01777;
    } else if (!asked && replaced) {
        mode = replaced->st_mode & 01777;
    } else {
        struct stat created {}, parent {};
        if (::fstat(fd, &created) != 0)
            return errno;
        mode = created.st_mode & 01777;
        if (::stat(folder.constData(), &parent) == 0 && (parent.st_mode & S_ISGID) && (parent.st_mode & S_IWGRP))
            mode |= S_IRGRP | S_IWGRP;
    }
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

} // namespace

std::unique_ptr<ReplacementFile> ReplacementFile::create(const QString &targetName, const FileAccess &access,
                                                         QString &reason)
{
    QByteArray target = fileNameBytes(targetName);
    int error = target.isEmpty() ? ENOENT : 0;
    if (error == 0 && !access.replaceLink)
        target = followLinks(target, error);
    if (error != 0) {
        reason = systemReason(error);
        return nullptr;
    }

    struct stat existing {};
    const bool exists = ::lstat(target.constData(), &existing) == 0;
    const bool replacesFile = exists && S_ISREG(existing.st_mode);
    if (exists && S_ISDIR(existing.st_mode)) {
        reason = systemReason(EISDIR);
        return nullptr;
    }
    if (exists && !replacesFile && !S_ISLNK(existing.st_mode)) {
        reason = QStringLiteral("Not a regular file");
        return nullptr;
    }
    // A file the user may not write is not replaced either.
    if (replacesFile && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
        reason = systemReason(errno);
        return nullptr;
    }

    std::optional<gid_t> group;
    if (!access.group.isEmpty() && !(group = groupNamed(access.group))) {
        reason = QStringLiteral("No group named %1").arg(access.group);
        return nullptr;
    }

    const QByteArray folder = folderOf(target);
    // A new file gets the umask's mode; any other starts private until its
    // access is set.
    const bool privateFirst = access.permissions || group || replacesFile;
    const QByteArray stem = folder + "/." + nameOf(target).left(200) + '.';
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = stem + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    privateFirst ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        reason = systemReason(errno);
        return nullptr;
    }
    auto file = std::make_unique<PosixReplacementFile>(target, temporary, fd);
    if (const int failed = setAccess(fd, access, group, replacesFile ? &existing : nullptr, folder); failed != 0) {
        reason = systemReason(failed);
        return nullptr;
    }
    return file;
}

} // namespace common
