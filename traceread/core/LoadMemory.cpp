#include "core/LoadMemory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace load_memory {

#if defined(__linux__)
namespace {

// The whole pages inside [begin, end).
bool innerPages(std::uintptr_t begin, std::uintptr_t end, std::uintptr_t &first, std::size_t &length)
{
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t last = end & ~(page - 1);
    if (last <= first)
        return false;
    length = last - first;
    return true;
}

} // namespace

void adviseSequentialFill(void *data, std::size_t bytes)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    std::uintptr_t first = 0;
    std::size_t length = 0;
    if (innerPages(begin, begin + bytes, first, length))
        madvise(reinterpret_cast<void *>(first), length, MADV_HUGEPAGE);   // a hint: failure is harmless
#if defined(MADV_POPULATE_WRITE)
    // All pages at once in one call, not a fault each as the points reach
    // them. Their contents stay as they are; an older kernel refuses it.
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t outerFirst = begin & ~(page - 1);
    if (bytes != 0)
        madvise(reinterpret_cast<void *>(outerFirst), begin + bytes - outerFirst, MADV_POPULATE_WRITE);
#endif
}

void releaseUnused(void *data, std::size_t usedBytes, std::size_t capacityBytes)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    std::uintptr_t first = 0;
    std::size_t length = 0;
    if (innerPages(begin + usedBytes, begin + capacityBytes, first, length))
        madvise(reinterpret_cast<void *>(first), length, MADV_DONTNEED);
}
#else
void adviseSequentialFill(void *, std::size_t) {}
void releaseUnused(void *, std::size_t, std::size_t) {}
#endif

} // namespace load_memory
