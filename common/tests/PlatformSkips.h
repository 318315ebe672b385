#pragma once

// Tests of what one platform lacks end early where it is missing, saying why.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace common::test {

// Whether the Windows build runs under Wine, which differs from Windows in a
// few places (named pipes, exclusive opens, window geometry).
inline bool runsUnderWine()
{
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

} // namespace common::test

// Ends the test on Windows with the reason.
#ifdef _WIN32
#define SKIP_ON_WINDOWS(reason) GTEST_SKIP() << (reason)
#else
#define SKIP_ON_WINDOWS(reason) static_cast<void>(0)
#endif

// Ends the test under Wine with the reason.
#define SKIP_UNDER_WINE(reason)                                                                                        \
    if (!common::test::runsUnderWine()) {                                                                              \
    } else                                                                                                             \
        GTEST_SKIP() << (reason)
