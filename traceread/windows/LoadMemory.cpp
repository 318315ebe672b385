/*
 * Hands out large zero-filled blocks straight from virtual memory; the two hints do nothing here.
 */
#include "core/LoadMemory.h"

#include <windows.h>

namespace load_memory {

void *allocateLarge(std::size_t bytes)
{
    return bytes == 0 ? nullptr : VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void freeLarge(void *data, std::size_t)
{
    // MEM_RELEASE demands a size of 0 and frees the whole reservation.
    if (data)
        VirtualFree(data, 0, MEM_RELEASE);
}

void adviseSequentialFill(void *, std::size_t) {}
void releaseUnused(void *, std::size_t, std::size_t) {}

} // namespace load_memory
