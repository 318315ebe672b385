/*
 * Gathers the file and folder changes that QFileSystemWatcher reports and announces them in
 * batches. The first change of a batch emits changed(); later ones are only added to the sets
 * until takeChanges() hands the batch over. The owner therefore has to call takeChanges() after
 * the signal, or it hears of nothing more. Taking a batch also renews the watch on the lists last
 * given.
 */
#include "core/FileChangeWatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

// Names are text here, and Qt's watcher takes them as they are.
class FileChangeWatch::Impl
{
public:
    explicit Impl(FileChangeWatch &owner)
    {
        QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, &owner, [this, &owner](const QString &path) {
            m_changes.files.insert(path);
            tell(owner);
        });
        QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &owner,
                         [this, &owner](const QString &path) {
                             m_changes.folders.insert(path);
                             tell(owner);
                         });
    }

    void watch(const QStringList &files, const QStringList &folders)
    {
        m_files = files;
        m_folders = folders;
        const QStringList watched = m_watcher.files() + m_watcher.directories();
        const QSet<QString> wanted(files.cbegin(), files.cend());
        const QSet<QString> wantedFolders(folders.cbegin(), folders.cend());
        QStringList gone;
        for (const QString &path : watched) {
            // Only the difference is applied: paths in both the old and the new lists stay watched
            // without a break.
            if (!wanted.contains(path) && !wantedFolders.contains(path))
                gone << path;
        }
        if (!gone.isEmpty())
            m_watcher.removePaths(gone);
        // A file renamed over or written anew drops out of the watcher: what
        // stands under its name now is watched.
        const QSet<QString> have(watched.cbegin(), watched.cend());
        QStringList missing;
        for (const QString &path : files + folders) {
            // A path that does not exist yet is left out and tried again at the next watch(), also
            // the one inside take().
            if (!have.contains(path) && QFileInfo::exists(path))
                missing << path;
        }
        missing.removeDuplicates();
        if (!missing.isEmpty())
            m_watcher.addPaths(missing);
    }

    Changes take()
    {
        Changes taken = std::move(m_changes);
        m_changes = Changes{};
        // Cleared before the watch is renewed, so the next change signals again.
        m_told = false;
        if (!taken.files.isEmpty() || !taken.folders.isEmpty())
            watch(m_files, m_folders);
        return taken;
    }

private:
    void tell(FileChangeWatch &owner)
    {
        // Set before the signal: a slot may call takeChanges() at once, and setting the flag
        // afterwards would undo its reset and silence later changes.
        if (!m_told) {
            m_told = true;
            emit owner.changed();
        }
    }

    QFileSystemWatcher m_watcher;
    QStringList m_files;
    QStringList m_folders;
    Changes m_changes;
    bool m_told = false;
};

FileChangeWatch::FileChangeWatch(QObject *parent) : QObject(parent), m_impl(std::make_unique<Impl>(*this)) {}

FileChangeWatch::~FileChangeWatch() = default;

void FileChangeWatch::watch(const QStringList &files, const QStringList &folders) { m_impl->watch(files, folders); }

FileChangeWatch::Changes FileChangeWatch::takeChanges() { return m_impl->take(); }
