#include "common/core/CallerConsole.h"

#include <cstdio>

#include <windows.h>

namespace common {

void useCallersConsole()
{
    // Redirected by the caller, or a console program: the streams already lead there.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE && GetFileType(output) != FILE_TYPE_UNKNOWN)
        return;
    // Without a caller's console the text has nowhere to go, and is dropped.
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}

} // namespace common
