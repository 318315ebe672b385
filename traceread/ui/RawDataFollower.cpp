/*
 * Keeps the chart in step with files that change on disk. Notifications and look() both lead to
 * scheduleUpdate(), which gathers them behind one single-shot timer, and update() does the
 * checking. An earlier file whose stamp differs causes a full reload, while the last file is read
 * on through its tail and new points go to the chart. A reload is expected to come back through
 * setLoad(), which replaces paths, stamps and tail together, so file indexes from before it no
 * longer count. Updates are blocked while following is off, held or reloading.
 */
#include "ui/RawDataFollower.h"

#include "core/LoadBuffer.h"
#include "core/RawDataLoader.h"
#include "ui/RawDataChart.h"

#include "common/ErrorHandler.h"
#include "common/core/FileNameBytes.h"
#include "common/core/ScopeExit.h"

#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Earlier files of the load looked at per look, in turn: a load of thousands
// of files on a share costs a bounded number of round trips a second.
constexpr qsizetype kEarlierFilesPerLook = 64;

} // namespace

RawDataFollower::RawDataFollower(RawDataChart &chart, StatusMessage message, QObject *parent)
    : QObject(parent), m_chart(chart), m_message(std::move(message))
{
    setObjectName(QStringLiteral("RawDataFollower"));
    m_lookTimer.setInterval(kLookMilliseconds);
    m_paceTimer.setSingleShot(true);
    connect(&m_watch, &FileChangeWatch::changed, this, [this] { scheduleUpdate(); });
    connect(&m_lookTimer, &QTimer::timeout, this, common::guard([this] { look(); }));
    connect(&m_paceTimer, &QTimer::timeout, this, common::guard([this] { update(); }));
}

void RawDataFollower::setFolder(const QString &folder)
{
    m_folder = folder;
    m_folderStamp = fileStampOf(folder);
    if (m_on)
        watch();
}

void RawDataFollower::setLoad(const QStringList &paths, std::vector<RecFileMark> marks)
{
    // Makes the marks match the paths one to one, which the stamp lookup by index and marks.back()
    // below rely on.
    marks.resize(static_cast<std::size_t>(paths.size()));
    m_paths = paths;
    m_earlier.clear();
    // Stops before the last file, which m_tail follows: of three paths, 0 and 1 go in.
    for (qsizetype file = 0; file + 1 < paths.size(); ++file)
        m_earlier.insert(paths.at(file), file);
    m_stamps.clear();
    // The stamps are copied out before the last mark is moved into the tail.
    for (const RecFileMark &mark : marks)
        m_stamps.push_back(mark.stamp);
    m_tail = paths.isEmpty() ? RecFileTail() : RecFileTail(paths.last(), std::move(marks.back()));
    m_toCheck.clear();
    m_lookNext = 0;
    m_unreadableTold = false;
    if (!m_on)
        return;
    watch();
    // Whatever changed while the files were read shows now.
    m_checkAll = true;
    scheduleUpdate(0);
}

void RawDataFollower::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    if (!on) {
        m_watch.clear();
        m_lookTimer.stop();
        m_paceTimer.stop();
        return;
    }
    m_folderStamp = fileStampOf(m_folder);
    watch();
    if (m_lookTimer.interval() > 0)
        m_lookTimer.start();
    // Goes on from where the load stopped: only what came since is read.
    m_checkAll = true;
    scheduleUpdate(0);
}

void RawDataFollower::hold(bool held)
{
    // Holds nest, and following resumes when the last one is let go. A surplus hold(false) stays
    // at 0 and cannot cancel a later hold.
    m_holds = std::max(0, m_holds + (held ? 1 : -1));
    if (m_holds != 0 || !m_on)
        return;
    m_checkAll = true;
    scheduleUpdate(0);
}

void RawDataFollower::setLookInterval(int milliseconds)
{
    m_lookTimer.setInterval(milliseconds);
    if (milliseconds <= 0)
        m_lookTimer.stop();
    else if (m_on)
        m_lookTimer.start();
}

void RawDataFollower::watch()
{
    m_watch.watch(m_paths, m_folder.isEmpty() ? QStringList() : QStringList{m_folder});
}

void RawDataFollower::scheduleUpdate(int delay)
{
    if (!m_on || m_holds != 0 || m_reloading)
        return;
    if (delay < 0) {
        // Never more often than the screen shows.
        const QScreen *screen = m_chart.screen();
        const double refresh = screen ? screen->refreshRate() : 0.0;
        // A 60 Hz screen gives 17 ms, so the 100 ms pace wins; with the last update 30 ms ago the
        // delay is 70. A 5 Hz screen would stretch the pace to 200 ms.
        const int pace = std::max(kPaceMilliseconds, refresh > 0 ? int(std::ceil(1000.0 / refresh)) : 0);
        delay = m_sinceUpdate.isValid() ? int(std::max<qint64>(0, pace - m_sinceUpdate.elapsed())) : 0;
    }
    // A pending update due no later is kept, so a stream of notifications cannot keep pushing it
    // back. A shorter delay brings it forward.
    if (m_paceTimer.isActive() && m_paceTimer.remainingTime() <= delay)
        return;
    m_paceTimer.start(delay);
}

void RawDataFollower::look()
{
    if (!m_on)
        return;
    const FileStamp folder = fileStampOf(m_folder);
    if (folder != m_folderStamp) {
        m_folderStamp = folder;
        m_folderChanged = true;
    }
    const qsizetype last = m_paths.size() - 1;
    if (last >= 0)
        m_toCheck.insert(last);
    // With 200 earlier files the looks take 0 to 63, 64 to 127, 128 to 191, then 192 to 199 and 0
    // to 55. With one file or none the loop does not run, so the remainder never divides by zero.
    for (qsizetype n = std::min(kEarlierFilesPerLook, last); n > 0; --n) {
        m_toCheck.insert(m_lookNext);
        m_lookNext = (m_lookNext + 1) % last;
    }
    scheduleUpdate();
}

void RawDataFollower::update()
{
    // Asked again here because a hold may have begun after the timer was started.
    if (!m_on || m_holds != 0 || m_reloading)
        return;
    m_sinceUpdate.start();
    const FileChangeWatch::Changes changes = m_watch.takeChanges();
    const qsizetype last = m_paths.size() - 1;
    for (const QString &path : changes.files) {
        if (const auto earlier = m_earlier.constFind(path); earlier != m_earlier.cend())
            m_toCheck.insert(*earlier);
        // Not an else: a path loaded twice can be both an earlier file and the last one.
        if (last >= 0 && path == m_paths.last())
            m_toCheck.insert(last);
    }
    if (changes.anything)
        m_checkAll = true;
    if (!changes.folders.isEmpty())
        m_folderChanged = true;
    if (m_checkAll) {
        const FileStamp folder = fileStampOf(m_folder);
        m_folderChanged = m_folderChanged || folder != m_folderStamp;
        m_folderStamp = folder;
    }
    if (std::exchange(m_folderChanged, false))
        emit folderChanged();

    const bool all = std::exchange(m_checkAll, false);
    QSet<qsizetype> toCheck;
    // The marks are taken out before the work, so those set meanwhile count for the next update.
    toCheck.swap(m_toCheck);
    // True means a reload was asked for. The callers then stop, since setLoad() may have replaced
    // the paths and stamps these indexes refer to.
    const auto changed = [&](qsizetype file) {
        if (file >= last || fileStampOf(m_paths.at(file)) == m_stamps[std::size_t(file)])
            return false;
        loadAgain(m_paths.at(file));
        return true;
    };
    if (all) {
        for (qsizetype file = 0; file < last; ++file) {
            if (changed(file))
                return;
        }
    } else {
        for (const qsizetype file : toCheck) {
            if (changed(file))
                return;
        }
    }
    if (last >= 0 && (all || toCheck.contains(last)))
        stepLastFile();
}

void RawDataFollower::stepLastFile()
{
    LoadBuffer points(1);
    const RecFileTail::Step step = m_tail.step(points);
    switch (step.change) {
    case RecFileTail::Change::None:
        break;
    case RecFileTail::Change::Appended:
        m_unreadableTold = false;
        // Dropping comes first: it takes points off the chart's end, which after appending would
        // be the new ones.
        m_chart.dropLastPoints(step.dropped);
        m_chart.appendPoints(points.times(), points.signalValues(), points.size());
        break;
    case RecFileTail::Change::Reload:
        loadAgain(m_tail.path());
        return;
    case RecFileTail::Change::Unreadable:
        // Told once, not at every look while the file stays away.
        if (!std::exchange(m_unreadableTold, true))
            m_message(unableToAccessMessage(m_tail.path()));
        break;
    }
    if (step.malformed)
        m_message(unableToAccessMessage(m_tail.path()));
    // The rest is read in a further update with no delay, so events get their turn between the
    // steps of a long backlog.
    if (step.more) {
        m_toCheck.insert(m_paths.size() - 1);
        scheduleUpdate(0);
    }
}

void RawDataFollower::loadAgain(const QString &changed)
{
    if (!m_reload)
        return;
    QString failures;
    {
        // The load lets events through: no update may start meanwhile.
        m_reloading = true;
        common::ScopeExit done([this] { m_reloading = false; });
        // The copy keeps the argument apart from m_paths, which setLoad() assigns during the call.
        failures = m_reload(QStringList(m_paths));
    }
    m_message(failures.isEmpty() ? QStringLiteral("Loaded again after a change: ") + common::shownFileName(changed)
                                 : failures);
    // The update setLoad() asked for was turned away while m_reloading was set; this one makes up
    // for it.
    scheduleUpdate();
}
