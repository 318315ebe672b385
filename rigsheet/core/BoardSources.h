#pragma once

#include "core/BoardCandidates.h"
#include "core/DeviceWalker.h"

#include <QString>

#include <functional>
#include <memory>

namespace rigsheet {

// Where the add-a-board dialog takes its candidates from. Tests give a folder
// and a walker of their own; the program uses machine().
struct BoardSources
{
    // cb.cfg is looked for as cb/cb.cfg, then mcc/cb.cfg below this folder.
    QString cbConfigRoot;
    // The PCI device walker of the board scan; none: the scan finds nothing.
    std::shared_ptr<const DeviceWalker> walker;

    // The root of the file system holding the program, and the machine's own
    // PCI devices where the platform has a walker.
    static BoardSources machine();

    // The candidate lists, in this order: cb.cfg (the first of its two places
    // that holds a file), the board scan, the fixed entries. When cb.cfg is
    // there but cannot be opened or read, `cbConfigFailed` is called once at
    // that point and the building goes on with what was read. An error of the
    // walker (common::AppError) propagates and no list is returned.
    BoardCandidates collect(const std::function<void()> &cbConfigFailed) const;
};

} // namespace rigsheet
