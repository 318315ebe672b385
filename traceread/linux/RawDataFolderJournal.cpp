/*
 * Watches one folder through inotify and gathers the names of entries created, deleted or moved in
 * it. start() opens the descriptor, take() drains it into a set, and the descriptor is the only
 * state: -1 means nothing is kept. When take() returns nullopt the journal has already stopped
 * itself, so a further start() is needed before names are gathered again.
 */
#include "core/RawDataFolderJournal.h"

#include "common/core/FileNameBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// File systems whose changes all pass through this machine's kernel.
bool isLocalFileSystem(const QByteArray &folder)
{
    struct statfs info {};
    // A folder that cannot be queried counts as not local, so start() refuses it.
    if (::statfs(folder.constData(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC:   // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case 0x2fc12fc1:   // ZFS
        return true;
    default:
        return false;
    }
}

constexpr uint32_t kEntryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kLostTrack = IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

} // namespace

RawDataFolderJournal::~RawDataFolderJournal()
{
    stop();
}

bool RawDataFolderJournal::start(const QString &folder)
{
    stop();
    const QByteArray path = common::fileNameBytes(folder);
    if (path.isEmpty() || !isLocalFileSystem(path))
        return false;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    if (::inotify_add_watch(m_fd, path.constData(), kEntryChanges | kLostTrack | IN_ONLYDIR | IN_EXCL_UNLINK) < 0) {
        stop();
        return false;
    }
    return true;
}

void RawDataFolderJournal::stop()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool RawDataFolderJournal::isKept() const
{
    return m_fd >= 0;
}

std::optional<QSet<QString>> RawDataFolderJournal::take()
{
    if (m_fd < 0)
        return std::nullopt;
    QSet<QString> names;
    // The events are read in place through a cast, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return names;   // read to its end
        if (got <= 0) {
            stop();
            return std::nullopt;
        }
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            // Names gathered so far are dropped too, since the set would be incomplete.
            if (event->mask & kLostTrack) {
                stop();
                return std::nullopt;
            }
            // len includes padding zeros, so the name's length comes from strlen.
            if (event->len > 0)
                names.insert(common::fileNameFromBytes(QByteArray(event->name, qsizetype(std::strlen(event->name)))));
        }
    }
}
