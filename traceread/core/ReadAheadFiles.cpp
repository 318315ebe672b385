/*
 * Picks the next file for a reader to claim and readies slot buffers for reuse.
 */
#include "core/ReadAheadFiles.h"

#include <algorithm>

ReadAheadFiles::ReadAheadFiles(const QStringList &paths)
    : m_paths(paths), m_states(static_cast<std::size_t>(paths.size()), State::Unclaimed)
{
}

std::optional<qsizetype> ReadAheadFiles::claimNext()
{
    // With 10 files and the turn at 3 this gives 7, at 8 it gives 9; five files in a row never
    // share a slot.
    const qsizetype last = std::min(m_turn + kAhead, count() - 1);
    for (qsizetype file = m_turn; file <= last; ++file) {
        if (state(file) == State::Unclaimed) {
            claim(file);
            return file;
        }
    }
    return std::nullopt;
}

LoadBuffer &ReadAheadFiles::emptyPoints(Slot &slot)
{
    if (slot.points)
        slot.points->clear();
    else
        slot.points.emplace(1);
    return *slot.points;
}
