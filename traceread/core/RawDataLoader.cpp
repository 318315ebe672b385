#include "core/RawDataLoader.h"

#include "core/LoadBuffer.h"
#include "core/RecReader.h"

RawSeries loadRawDataFiles(const QStringList &paths, LoadObserver &observer)
{
    // Our own copy: a nested load may run in processEvents().
    const QStringList files = paths;
    const qsizetype count = files.size();
    LoadBuffer buffer(static_cast<std::size_t>(count));

    for (qsizetype i = 0; i < count; ++i) {
        const QString &path = files.at(i);
        observer.processEvents();
        observer.fileStarted(path);
        const RecReadResult result = readRecFile(path, buffer);
        if (result.status == RecReadResult::Status::Ok)
            observer.processEvents();
        else
            observer.fileFailed(path);
        observer.progressChanged(static_cast<int>((i + 1) * 100 / count));
    }
    return buffer.take();
}
