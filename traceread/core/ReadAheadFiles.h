#pragma once

#include "core/LoadBuffer.h"
#include "core/RecReader.h"

#include <QString>
#include <QStringList>

#include <array>
#include <exception>
#include <optional>
#include <vector>

// One load's files as its two readers share them: the loading thread, which
// takes the files in order, and the read-ahead worker. A reader claims the
// first file nobody has claimed, at most kAhead files beyond the one whose
// turn it is; a file read ahead is parsed into a slot of its own until its
// turn comes. The loading thread reads the file whose turn it is straight
// into the load buffer when nobody has claimed it yet.
//
// Holds no lock: the worker's mutex guards every call, except that a
// claimed file's slot belongs to its reader until finish().
class ReadAheadFiles
{
public:
    static constexpr qsizetype kAhead = 4;

    // What a reader read ahead: the file's outcome and points, or the
    // exception that reading it raised, to be raised again on its turn.
    struct Slot {
        RecReadResult result;
        RecFileMark mark;
        std::optional<LoadBuffer> points;   // made on first use: a load read alone needs none
        std::exception_ptr error;
    };

    enum class State { Unclaimed, Claimed, Done };

    explicit ReadAheadFiles(const QStringList &paths);

    qsizetype count() const { return m_paths.size(); }
    const QString &path(qsizetype file) const { return m_paths.at(file); }
    State state(qsizetype file) const { return m_states[static_cast<std::size_t>(file)]; }

    // The file whose turn it is; files before it have been taken.
    void setTurn(qsizetype file) { m_turn = file; }

    // The first unclaimed file within kAhead of the turn, now claimed; none
    // when there is none.
    std::optional<qsizetype> claimNext();
    void claim(qsizetype file) { m_states[static_cast<std::size_t>(file)] = State::Claimed; }

    // The slot of a file read ahead: emptied by its reader before it reads
    // into emptyPoints(), kept until the file's turn.
    Slot &slot(qsizetype file) { return m_slots[static_cast<std::size_t>(file % kSlots)]; }
    LoadBuffer &emptyPoints(Slot &slot);
    void finish(qsizetype file) { m_states[static_cast<std::size_t>(file)] = State::Done; }

private:
    static constexpr qsizetype kSlots = kAhead + 1;

    const QStringList m_paths;
    std::vector<State> m_states;
    std::array<Slot, kSlots> m_slots;
    qsizetype m_turn = 0;
};
