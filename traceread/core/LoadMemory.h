#pragma once

#include <cstddef>

// Hints to the operating system about the load buffer's arrays; no effect on
// their contents, and nothing at all where the system has no such hints.
namespace load_memory {

// The range is about to be filled front to back: back it with large pages,
// which take far fewer faults than small ones.
void adviseSequentialFill(void *data, std::size_t bytes);

// Returns the pages of [data + usedBytes, data + capacityBytes) to the
// system: after a load, the part of the arrays no point reached.
void releaseUnused(void *data, std::size_t usedBytes, std::size_t capacityBytes);

} // namespace load_memory
