#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// Resident memory of this process now, in bytes (0 where /proc is missing).
inline std::size_t residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return std::size_t(resident) * std::size_t(sysconf(_SC_PAGESIZE));
}

// Peak resident memory of this process since the start or the last
// resetPeakResident(), in bytes (0 where /proc is missing).
inline std::size_t peakResidentBytes()
{
    std::size_t kilobytes = 0;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, "VmHWM:", 6) == 0) {
                kilobytes = std::strtoull(line + 6, nullptr, 10);
                break;
            }
        }
        std::fclose(status);
    }
    return kilobytes * 1024;
}

// Starts a new peak at the present resident size (Linux 4.0 and later).
inline bool resetPeakResident()
{
    FILE *clear = std::fopen("/proc/self/clear_refs", "w");
    if (!clear)
        return false;
    const bool written = std::fputs("5", clear) >= 0;
    return std::fclose(clear) == 0 && written;
}
