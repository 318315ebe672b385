#pragma once

#include <cstddef>

// The reader's dealings with the operating system's memory: large buffers that
// are written before they are read, and hints about the load buffer's arrays.
// Hints never change contents, and do nothing where the system has no such hints.
namespace load_memory {

// A buffer of at least bytes bytes that the caller fills before reading it:
// nothing is zero-filled here, and it is backed by large pages where the system
// offers them (one fault per 2 MiB instead of one per 4 KiB). Null when there
// is not enough memory. Give it back with freeLarge() and the same size.
void *allocateLarge(std::size_t bytes);
void freeLarge(void *data, std::size_t bytes);

// The range will be filled front to back: back it with large pages. Pages are
// still only taken as points reach them.
void adviseSequentialFill(void *data, std::size_t bytes);

// Returns the pages of [data + usedBytes, data + capacityBytes) to the
// system: after a load, the part of the arrays no point reached.
void releaseUnused(void *data, std::size_t usedBytes, std::size_t capacityBytes);

} // namespace load_memory
