/*
 * Runs each look at the folder on a worker thread and hands the result back as a queued call on
 * the scanner's own thread. The public methods only raise counters under the mutex and wake run(),
 * which takes over the requests made so far, looks without the lock, and posts a report with the
 * marks it answers; the posted call moves the counters that isBusy() reads. What the looks
 * remember (known, status, journal, stamp, confirmed) belongs to the worker alone and needs no
 * lock. A whole listing sets up that memory anew, and later looks for changes are measured against
 * it.
 */
#include "core/RawDataFolderScanner.h"

#include "core/RawDataFolderJournal.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// How long closing waits for a look under way before leaving it behind.
constexpr std::chrono::seconds kWaitForLook(2);

using Report = RawDataFolderScanner::Report;
using Status = RawDataFolderContents::Status;

} // namespace

// What the scanner and its thread share, kept alive by both: a thread left
// behind at closing still has it when its look ends.
struct RawDataFolderScanner::Shared
{
    // Guards the requests, owner and finished. It is not held during a look, so asking for one
    // does not wait for the file system.
    std::mutex mutex;
    std::condition_variable changed;
    RawDataFolderScanner *owner = nullptr;   // null once it is gone
    bool finished = false;                   // the thread has ended
    // Asked counts the requests; taken is the count the thread had seen when it last began. A look
    // is due while taken is behind asked.
    quint64 wholeAsked = 0;
    quint64 wholeTaken = 0;
    quint64 changesAsked = 0;
    quint64 changesTaken = 0;
    RawDataListSort order;   // of the last whole listing asked for
    std::thread thread;

    // The thread's own.
    QString folder;
    QSet<QString> known;   // the names reported
    Status status = Status::Missing;
    RawDataFolderJournal journal;
    RawDataFolderStamp stamp;   // the folder's, before its last read
    bool confirmed = false;     // a second read found it with that stamp too

    Report listWhole(const RawDataListSort &order);
    Report lookForChanges();
    Report readWhole();
    Report changesOfNames(const QSet<QString> &names);
};

namespace {

// What changed since the names known, from a read of the whole folder; known follows.
Report changesOf(RawDataFolderContents contents, QSet<QString> &known)
{
    Report report;
    report.kind = Report::Kind::Changes;
    report.status = contents.status;
    // Every known name has gone: the swap reports them all and leaves known empty, so the files
    // count as new when the folder comes back.
    if (contents.status == Status::Missing) {
        report.removed.swap(known);
        return report;
    }
    if (contents.status != Status::Read)
        return report;   // nothing is known to have gone
    // Counting the known names still there spares building the second set when none has gone. With
    // a, b, c known and a, c, d in the folder, d is new and stillThere is 2, less than 3, so the
    // search below finds b gone and known ends as a, c, d.
    qsizetype stillThere = 0;
    for (RawDataFileInfo &file : contents.files) {
        if (known.contains(file.name))
            ++stillThere;
        else
            report.files.push_back(std::move(file));
    }
    if (stillThere < known.size()) {
        QSet<QString> found;
        found.reserve(qsizetype(contents.files.size()));
        for (const RawDataFileInfo &file : contents.files)
            found.insert(file.name);   // the new names moved out above are not needed here
        for (const QString &name : std::as_const(known)) {
            if (!found.contains(name))
                report.removed.insert(name);
        }
        // A loop of its own, since known must not change while the loop above walks it.
        for (const QString &name : std::as_const(report.removed))
            known.remove(name);
    }
    for (const RawDataFileInfo &file : report.files)
        known.insert(file.name);
    return report;
}

} // namespace

Report RawDataFolderScanner::Shared::listWhole(const RawDataListSort &order)
{
    // The journal starts before the read, so that nothing slips between.
    journal.start(folder);
    // Taken before the read, so that a change made during it can show as a different stamp at the
    // next look where no journal is kept.
    stamp = rawDataFolderStamp(folder);
    confirmed = false;
    RawDataFolderContents contents = readRawDataFolder(folder);
    if (contents.status != Status::Read)
        journal.stop();
    // Filled while the names are still in contents, as the loop further down moves them into the
    // report. After a failed read known stays empty, like the report.
    known.clear();
    known.reserve(qsizetype(contents.files.size()));
    for (const RawDataFileInfo &file : contents.files)
        known.insert(file.name);

    Report report;
    report.status = contents.status;
    report.orderedBy = order;
    report.files.reserve(contents.files.size());
    for (int from : order.lastSortOrder(contents.files))
        report.files.push_back(std::move(contents.files[std::size_t(from)]));
    return report;
}

Report RawDataFolderScanner::Shared::lookForChanges()
{
    // Asked before take(), which stops a journal that lost track. In that case the folder is read
    // whatever its stamp says.
    const bool journalKept = journal.isKept();
    if (const std::optional<QSet<QString>> names = journal.take())
        return changesOfNames(*names);
    // No journal, or it lost track.
    const RawDataFolderStamp now = rawDataFolderStamp(folder);
    // If the stamp stays the same after a listing, the first look still reads the folder and sets
    // confirmed, and the second returns without reading. A different or unknown stamp clears
    // confirmed, and the folder has to be read twice again.
    const bool unchanged = !journalKept && now.known && now == stamp;
    if (unchanged && confirmed)
        return Report{Report::Kind::Changes, status, {}, {}, {}};
    confirmed = unchanged;
    stamp = now;
    return readWhole();
}

Report RawDataFolderScanner::Shared::readWhole()
{
    journal.start(folder);
    // Known names come back without a last-write time; changesOf() drops those entries and passes
    // on only the new ones, which have theirs.
    Report report = changesOf(readRawDataFolder(folder, known), known);
    if (report.status != Status::Read)
        journal.stop();
    return report;
}

Report RawDataFolderScanner::Shared::changesOfNames(const QSet<QString> &names)
{
    Report report;
    report.kind = Report::Kind::Changes;
    report.status = Status::Read;
    // The journal does not say whether a name came or went, so each is looked up now and held
    // against known. A file that came and went between two looks, or went and came back, gives no
    // entry.
    for (const QString &name : names) {
        std::optional<RawDataFileInfo> file = readRawDataFile(folder, name);
        const bool listed = known.contains(name);
        if (file && !listed) {
            known.insert(name);
            report.files.push_back(std::move(*file));
        } else if (!file && listed) {
            known.remove(name);
            report.removed.insert(name);
        }
    }
    return report;
}

RawDataFolderScanner::RawDataFolderScanner(const QString &folder, Receiver receiver, QObject *parent)
    : QObject(parent), m_receiver(std::move(receiver)), m_shared(std::make_shared<Shared>())
{
    // Owner and folder must be in place before the thread starts, since run() ends as soon as it
    // finds no owner.
    m_shared->owner = this;
    m_shared->folder = folder;
    m_shared->thread = std::thread(&RawDataFolderScanner::run, m_shared);
}

RawDataFolderScanner::~RawDataFolderScanner()
{
    std::unique_lock lock(m_shared->mutex);
    // From here on the thread posts no more calls; Qt drops those still queued when this object is
    // destroyed.
    m_shared->owner = nullptr;
    m_shared->changed.notify_all();
    // The wait gives up the mutex meanwhile, which the thread needs in order to set finished.
    if (m_shared->changed.wait_for(lock, kWaitForLook, [this] { return m_shared->finished; })) {
        lock.unlock();
        m_shared->thread.join();
    } else {
        // Destroying a std::thread that is still joinable ends the program, so it is detached.
        // run() holds its own pointer to Shared and leaves this object alone once owner is null.
        m_shared->thread.detach();
    }
}

void RawDataFolderScanner::listWhole(const RawDataListSort &order)
{
    const std::lock_guard lock(m_shared->mutex);
    // The scanner keeps its own count beside the shared one, so that listingWhole() and isBusy()
    // need no mutex.
    m_shared->wholeAsked = ++m_wholeAsked;
    m_shared->order = order;
    m_shared->changed.notify_all();
}

void RawDataFolderScanner::lookForChanges()
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->changesAsked = ++m_changesAsked;
    m_shared->changed.notify_all();
}

void RawDataFolderScanner::run(std::shared_ptr<Shared> shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        // The condition is tested before sleeping, so a request made during the last look, when
        // nobody was waiting for the notification, is still found.
        shared->changed.wait(lock, [&] {
            return !shared->owner || shared->wholeTaken < shared->wholeAsked
                || shared->changesTaken < shared->changesAsked;
        });
        if (!shared->owner)
            break;
        // A whole listing answers the looks for changes asked before it, too.
        const bool whole = shared->wholeTaken < shared->wholeAsked;
        if (whole)
            shared->wholeTaken = shared->wholeAsked;
        // Three looks asked for before this point become one with mark 3; a fourth asked for
        // during it raises changesAsked to 4 and brings another round.
        shared->changesTaken = shared->changesAsked;
        const quint64 wholeMark = shared->wholeTaken;
        const quint64 changesMark = shared->changesTaken;
        const RawDataListSort order = shared->order;
        lock.unlock();

        Report report = whole ? shared->listWhole(order) : shared->lookForChanges();
        // Compared before status is overwritten below. A report not worth telling is posted all
        // the same, because its marks are what end isBusy().
        const bool worthTelling = whole || !report.files.empty() || !report.removed.isEmpty()
                                  || report.status != shared->status;
        shared->status = report.status;

        // Held until the call is posted: the destructor needs the mutex to clear owner, so the
        // object cannot go in between.
        lock.lock();
        if (!shared->owner)
            break;
        RawDataFolderScanner *owner = shared->owner;
        QMetaObject::invokeMethod(
            owner,
            [owner, report = std::move(report), wholeMark, changesMark, worthTelling]() mutable {
                // This runs on the scanner's thread, so its counters need no lock. After a look
                // for changes wholeMark is still that of the last listing, and the maximum stays
                // as it was.
                owner->m_wholeReported = std::max(owner->m_wholeReported, wholeMark);
                owner->m_changesReported = std::max(owner->m_changesReported, changesMark);
                if (worthTelling)
                    owner->m_receiver(std::move(report));
            },
            Qt::QueuedConnection);
    }
    // Both ways out of the loop arrive here with the lock held, under which the destructor's wait
    // reads finished.
    shared->finished = true;
    shared->changed.notify_all();
}
