/*
 * Turns inotify events into a set of changed files and folders that the owner collects when it is
 * ready. When the descriptor becomes readable, the notifier gathers the events into m_changes,
 * goes quiet and emits changed(); takeChanges() reads what has come in since, hands the set over
 * and arms the notifier again. Until takeChanges() is called no further changed() follows. Files
 * are watched through their folder, and m_folders maps each watch to the names wanted there.
 */
#include "core/FileChangeWatch.h"

#include "common/core/FileNameBytes.h"

#include <QHash>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

class FileChangeWatch::Impl
{
public:
    explicit Impl(FileChangeWatch &owner) : m_owner(owner)
    {
        // Non-blocking, because readEvents() reads until nothing is left and would otherwise hang
        // on the empty queue.
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // Without inotify the object stays silent: watch() returns at once, and the read in
        // readEvents() fails on descriptor -1.
        if (m_fd < 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &owner, [this] {
            readEvents();
            // Quiet until the changes are taken: events meanwhile wait in the
            // system, where repeats of one are merged.
            m_notifier->setEnabled(false);
            emit m_owner.changed();
        });
    }

    ~Impl()
    {
        // The notifier goes first, as it must not outlive the descriptor it listens on.
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    void watch(const QStringList &files, const QStringList &folders)
    {
        if (m_fd < 0)
            return;
        // The system gives a folder one watch however it is named; a watch
        // already there is given again.
        QHash<int, Folder> wanted;
        QHash<QByteArray, int> added;   // a load of many files from one folder adds it once
        // Gives null for a folder that cannot be watched. The pointer is good only until the next
        // call, which may move the entries of the hash.
        auto add = [&](const QByteArray &folder) -> Folder * {
            auto known = added.constFind(folder);
            // A failed watch is remembered as well, so it is not tried again for each file. The
            // folder part of "/a.rec" is empty and stands for the root.
            if (known == added.cend())
                known = added.insert(folder, inotify_add_watch(m_fd, folder.isEmpty() ? "/" : folder.constData(), kEvents));
            return *known < 0 ? nullptr : &wanted[*known];
        };
        for (const QString &path : folders) {
            if (Folder *folder = add(common::fileNameBytes(path))) {
                folder->listed = true;
                folder->path = path;
            }
        }
        for (const QString &path : files) {
            const QByteArray bytes = common::fileNameBytes(path);
            const qsizetype slash = bytes.lastIndexOf('/');
            if (slash < 0)
                continue;
            if (Folder *folder = add(bytes.left(slash)))
                folder->files.insert(bytes.mid(slash + 1), path);
        }
        // Old watches go only after the new ones are set, so a folder wanted both times keeps its
        // watch. The IN_IGNORED that follows a removal finds no entry in m_folders and is not
        // taken for a lost watch.
        for (auto it = m_folders.cbegin(); it != m_folders.cend(); ++it) {
            if (!wanted.contains(it.key()))
                inotify_rm_watch(m_fd, it.key());
        }
        m_folders = std::move(wanted);
        m_watchedFiles = files;
        m_watchedFolders = folders;
    }

    Changes take()
    {
        readEvents();
        Changes taken = std::move(m_changes);
        m_changes = Changes{};
        // A folder that went (removed, renamed) took its watch along: what
        // stands under its name now is watched again.
        if (m_lostWatch) {
            m_lostWatch = false;
            watch(m_watchedFiles, m_watchedFolders);
        }
        // Events that came after the read above keep the descriptor readable, so the notifier
        // fires for them now.
        if (m_notifier)
            m_notifier->setEnabled(true);
        return taken;
    }

private:
    static constexpr uint32_t kEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                        IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
    static constexpr uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

    struct Folder
    {
        QHash<QByteArray, QString> files;   // watched files in it, by name
        bool listed = false;                // its entries are watched
        QString path;
    };

    void readEvents()
    {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                take(*event);
                // Events vary in length: one with 16 bytes of name takes 16 + 16 = 32 bytes, and
                // the next starts right behind it.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    void take(const inotify_event &event)
    {
        // The system dropped events, and nobody can tell for which files, so the owner must take
        // anything as changed. This event belongs to no watch and has to be handled before the
        // lookup.
        if (event.mask & IN_Q_OVERFLOW) {
            m_changes.anything = true;
            return;
        }
        const auto folder = m_folders.find(event.wd);
        if (folder == m_folders.end())
            return;
        if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
            m_changes.anything = true;
            m_lostWatch = true;
            return;
        }
        if (event.len != 0) {
            // The name is padded with zeros up to len; with them it would match no key.
            const QByteArray name(event.name, static_cast<qsizetype>(::strnlen(event.name, event.len)));
            const auto file = folder->files.constFind(name);
            if (file != folder->files.cend())
                m_changes.files.insert(*file);
        }
        // Writing to a file leaves the folder's list as it was, so only entries that come, go or
        // are renamed mark the folder.
        if (folder->listed && (event.mask & kEntryEvents))
            m_changes.folders.insert(folder->path);
    }

    FileChangeWatch &m_owner;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHash<int, Folder> m_folders;   // by watch
    QStringList m_watchedFiles;
    QStringList m_watchedFolders;
    Changes m_changes;
    bool m_lostWatch = false;
};

FileChangeWatch::FileChangeWatch(QObject *parent) : QObject(parent), m_impl(std::make_unique<Impl>(*this)) {}

FileChangeWatch::~FileChangeWatch() = default;

void FileChangeWatch::watch(const QStringList &files, const QStringList &folders) { m_impl->watch(files, folders); }

FileChangeWatch::Changes FileChangeWatch::takeChanges() { return m_impl->take(); }
