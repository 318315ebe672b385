#pragma once

#include <cstddef>
#include <cstdio>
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
