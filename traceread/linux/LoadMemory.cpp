#include "core/LoadMemory.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace load_memory {

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;

std::uintptr_t pageSize()
{
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return page;
}

// The whole pages inside [begin, end).
bool innerPages(std::uintptr_t begin, std::uintptr_t end, std::uintptr_t &first, std::size_t &length)
{
    const std::uintptr_t page = pageSize();
    first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t last = end & ~(page - 1);
    if (last <= first)
        return false;
    length = last - first;
    return true;
}

std::size_t mappedLength(std::size_t bytes) { return (bytes + kLargePage - 1) & ~(kLargePage - 1); }

} // namespace

void *allocateLarge(std::size_t bytes)
{
    if (bytes == 0 || bytes > SIZE_MAX / 2)
        return nullptr;
    // Large pages need 2 MiB alignment: map one large page more and trim.
    const std::size_t length = mappedLength(bytes);
    void *mapped = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (begin + kLargePage - 1) & ~(kLargePage - 1);
    if (aligned != begin)
        munmap(mapped, aligned - begin);
    if (const std::uintptr_t tail = begin + length + kLargePage - (aligned + length))
        munmap(reinterpret_cast<void *>(aligned + length), tail);
    madvise(reinterpret_cast<void *>(aligned), length, MADV_HUGEPAGE);   // a hint: failure is harmless
    return reinterpret_cast<void *>(aligned);
}

void freeLarge(void *data, std::size_t bytes)
{
    if (data)
        munmap(data, mappedLength(bytes));
}

void adviseSequentialFill(void *data, std::size_t bytes)
{
    if (bytes == 0)
        return;
    // Every page the range touches, the partly used first and last ones too:
    // a large page is only used where its whole 2 MiB carry the hint. The
    // hint never changes what the pages hold.
    const std::uintptr_t page = pageSize();
    const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes + page - 1) & ~(page - 1);
    madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

void releaseUnused(void *data, std::size_t usedBytes, std::size_t capacityBytes)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    std::uintptr_t first = 0;
    std::size_t length = 0;
    if (innerPages(begin + usedBytes, begin + capacityBytes, first, length))
        madvise(reinterpret_cast<void *>(first), length, MADV_DONTNEED);
}

} // namespace load_memory
