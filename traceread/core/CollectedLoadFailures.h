#pragma once

#include "core/RawDataLoader.h"

#include <QString>

// Passes a load's reports on to another observer, except the files that
// failed: those it counts, to be told once when the load is over. For loads
// of many files at once (a drop), where a box per file would stack up.
class CollectedLoadFailures final : public LoadObserver
{
public:
    explicit CollectedLoadFailures(LoadObserver &observer) : m_observer(observer) {}

    void processEvents() override { m_observer.processEvents(); }
    void fileStarted(const QString &path) override { m_observer.fileStarted(path); }
    void fileFailed(const QString &path) override;
    void progressChanged(int percent) override { m_observer.progressChanged(percent); }

    int count() const { return m_count; }
    // Empty when no file failed; one failure is told as a file of its own is.
    QString message() const;

private:
    LoadObserver &m_observer;
    int m_count = 0;
    QString m_first;
};
