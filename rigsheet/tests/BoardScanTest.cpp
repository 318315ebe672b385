/*
 * Feeds device lists through ListedDevices to ScanNuDaqBoards and checks the candidate lists it
 * fills, where the entries at one index describe one board. The last test goes through
 * BoardSources::collect, where a Service value of the wrong type ends the whole collection with an
 * AppError.
 */
#include "core/BoardSources.h"
#include "core/NuDaqBoardScan.h"
#include "ListedDevices.h"
#include "TestPrinters.h"

#include "common/core/AppError.h"

#include <gtest/gtest.h>

using namespace rigsheet;

namespace {

const DeviceInstance pci7256{"NUDAQ", "PCI7256", true};

TEST(RigsheetNuDaqScan, OffersRunningBoardsOfTheClass)
{
    BoardCandidates candidates;
    ScanNuDaqBoards(ListedDevices({
                        pci7256,
                        {"Net", "e1000", true},
                        {"nudaq", "pci7256", true},   // class and name in any case
                        {"NUDAQ", "PCI9111", false},  // not running
                        {"NuDaq", "PCI9111", true},
                        {"NUDAQ", "", true},          // no service value
                    }),
                    candidates);
    // Names keep their spelling but are compared without regard to case: pci7256 after PCI7256
    // gets number 1, while the first running PCI9111 gets 0. An empty service value is still
    // offered as a board.
    EXPECT_EQ(candidates.types, (QStringList{"PCI7256", "pci7256", "PCI9111", ""}));
    EXPECT_EQ(candidates.boardNumbers, (QStringList{"0", "1", "0", "0"}));
    EXPECT_EQ(candidates.baseAddresses, (QStringList{"400", "400", "400", "400"}));
    EXPECT_EQ(candidates.channelCounts, (QStringList{"16", "16", "8", "8"}));
}

// A name already among the board types, from cb.cfg, makes the board number 1.
TEST(RigsheetNuDaqScan, CountsTypesFromCbConfigToo)
{
    BoardCandidates candidates;
    candidates.types = {"Pci7256"};
    ScanNuDaqBoards(ListedDevices({pci7256}), candidates);
    EXPECT_EQ(candidates.boardNumbers, (QStringList{"1"}));
}

TEST(RigsheetNuDaqScan, AValueOfTheWrongTypeStopsTheCollection)
{
    BoardSources sources;
    sources.walker = std::make_shared<ListedDevices>(QList<DeviceInstance>{pci7256, pci7256}, 1);
    try {
        // The error leaves collect as an exception, so no candidates are returned, not even those
        // of the other device.
        sources.collect([] {});
        FAIL() << "no error";
    } catch (const common::AppError &e) {
        EXPECT_EQ(e.message(), "Invalid data type for 'Service'");
    }
}

} // namespace
