#include "ui/RawDataFollower.h"

#include "core/RawDataLoader.h"
#include "ui/RawDataChart.h"

#include "common/ErrorHandler.h"
#include "common/core/FileNameBytes.h"

#include <QFileInfo>

namespace {

// A load of the follow's own: its only word is a file it cannot read.
class QuietLoad : public LoadObserver
{
public:
    explicit QuietLoad(const RawDataFollower::StatusMessage &message) : m_message(message) {}
    void processEvents() override {}
    void fileStarted(const QString &) override {}
    void fileFailed(const QString &path) override { m_message(unableToAccessMessage(path)); }
    void progressChanged(int) override {}

private:
    const RawDataFollower::StatusMessage &m_message;
};

} // namespace

RawDataFollower::RawDataFollower(RawDataChart &chart, StatusMessage message, QObject *parent)
    : QObject(parent), m_chart(chart), m_message(std::move(message))
{
    setObjectName(QStringLiteral("RawDataFollower"));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &path) {
        if (!m_held)
            common::guarded([&] { fileChanged(path); });
    });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (m_held)
            return;
        common::guarded([this] {
            // A recording written again under its name comes back here.
            watch();
            if (!m_paths.isEmpty())
                step();
            emit folderChanged();
        });
    });
}

void RawDataFollower::setFolder(const QString &folder)
{
    m_folder = folder;
    if (m_on)
        watch();
}

void RawDataFollower::setLoadedFiles(const QStringList &paths)
{
    m_paths = paths;
    m_tail = RecFileTail(paths.isEmpty() ? QString() : paths.last());
    if (m_on) {
        watch();
        loadAgain();
    }
}

void RawDataFollower::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    if (!on) {
        if (!m_watcher.files().isEmpty())
            m_watcher.removePaths(m_watcher.files());
        if (!m_watcher.directories().isEmpty())
            m_watcher.removePaths(m_watcher.directories());
        return;
    }
    watch();
    loadAgain();
}

void RawDataFollower::hold(bool held)
{
    m_held = held;
    if (held || !m_on)
        return;
    watch();
    step();
    emit folderChanged();
}

void RawDataFollower::watch()
{
    // Notifications stop for a name whose file was removed or renamed over:
    // each time, whatever stands under the names now is watched.
    QStringList wanted = m_paths;
    if (!m_folder.isEmpty())
        wanted << m_folder;
    // The last file's folder tells when a file of its name comes back.
    if (!m_paths.isEmpty())
        wanted << QFileInfo(m_paths.last()).absolutePath();
    wanted.removeDuplicates();
    QStringList missing;
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    for (const QString &path : wanted) {
        if (!watched.contains(path))
            missing << path;
    }
    if (!missing.isEmpty())
        m_watcher.addPaths(missing);
}

void RawDataFollower::loadAgain()
{
    if (m_paths.isEmpty())
        return;
    QuietLoad observer(m_message);
    RawSeries series = loadRawDataFiles(m_paths.mid(0, m_paths.size() - 1), observer, ReadAhead::Off);
    m_buffer.clear();
    const RecFileTail::Step first = m_tail.start(m_buffer);
    if (first.change == RecFileTail::Change::Unreadable)
        observer.fileFailed(m_tail.path());
    series.times.insert(series.times.end(), m_buffer.times(), m_buffer.times() + m_buffer.size());
    series.signalValues.insert(series.signalValues.end(), m_buffer.signalValues(),
                               m_buffer.signalValues() + m_buffer.size());
    m_buffer.clear();
    m_chart.setSeries(std::move(series));
}

void RawDataFollower::fileChanged(const QString &path)
{
    watch();
    if (!m_on || m_paths.isEmpty())
        return;
    if (path == m_paths.last()) {
        step();
        return;
    }
    if (m_paths.contains(path)) {
        loadAgain();
        m_message(QStringLiteral("Loaded again after a change: ") + common::shownFileName(path));
    }
}

void RawDataFollower::step()
{
    if (!m_on || m_paths.isEmpty())
        return;
    m_buffer.clear();
    const RecFileTail::Step step = m_tail.step(m_buffer);
    switch (step.change) {
    case RecFileTail::Change::None:
        break;
    case RecFileTail::Change::Appended:
        m_chart.appendPoints(m_buffer.times(), m_buffer.signalValues(), m_buffer.size());
        break;
    case RecFileTail::Change::Reload:
        loadAgain();
        m_message(QStringLiteral("Loaded again after a change: ") + common::shownFileName(m_tail.path()));
        break;
    case RecFileTail::Change::Unreadable:
        m_message(unableToAccessMessage(m_tail.path()));
        break;
    }
    if (step.malformed)
        m_message(unableToAccessMessage(m_tail.path()));
    m_buffer.clear();
}
