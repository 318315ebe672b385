#pragma once

#include "core/RawDataFolder.h"
#include "core/RawDataListSort.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Looks at the raw data folder on a thread of its own, so that a folder of
// years of recordings or a share that answers slowly never holds up the
// window, and reports what it found to the thread that made it, through that
// thread's event loop, in the order the looks were asked for.
//
// It remembers the names it has reported, which are the rows of the list
// when each report is applied: a look for changes reports only the files that
// came and went since. Where the system notes the names that change
// (RawDataFolderJournal), a look checks those names alone; elsewhere it reads
// the folder whole, unless the folder's own times tell that nothing changed
// since a read that was confirmed by a second one (a change in the same tick
// of the folder's clock as the first read would go unseen otherwise).
class RawDataFolderScanner : public QObject
{
    Q_OBJECT

public:
    struct Report
    {
        enum class Kind {
            Whole,     // files: every file of the folder
            Changes,   // files: those new since the last report; removed: the names gone
        };
        Kind kind = Kind::Whole;
        RawDataFolderContents::Status status = RawDataFolderContents::Status::Missing;
        std::vector<RawDataFileInfo> files;
        QSet<QString> removed;
        RawDataListSort orderedBy;   // Whole: files stand in the order of its last sort
    };
    using Receiver = std::function<void(Report)>;

    RawDataFolderScanner(const QString &folder, Receiver receiver, QObject *parent = nullptr);
    // Waits a moment for a look under way; one that takes longer (a share
    // that stopped answering) is left to end on its own, unreported.
    ~RawDataFolderScanner() override;

    // The whole folder anew, its files in the order of the last sort of
    // order (sorted on the thread): a Whole report follows. Looks asked for
    // before it has begun become one.
    void listWhole(const RawDataListSort &order);
    // Files added and removed since the last report: a Changes report follows
    // when any were, or when the folder went missing, could not be read, or
    // came back. Looks asked for before it has begun become one.
    void lookForChanges();

    // A whole listing asked for is not reported yet.
    bool listingWhole() const { return m_wholeReported < m_wholeAsked; }
    // Some look asked for is not reported yet.
    bool isBusy() const { return listingWhole() || m_changesReported < m_changesAsked; }

private:
    struct Shared;
    static void run(std::shared_ptr<Shared> shared);

    Receiver m_receiver;
    std::shared_ptr<Shared> m_shared;
    quint64 m_wholeAsked = 0;
    quint64 m_wholeReported = 0;
    quint64 m_changesAsked = 0;
    quint64 m_changesReported = 0;
};
