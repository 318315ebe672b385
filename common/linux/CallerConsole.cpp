#include "common/core/CallerConsole.h"

namespace common {

void useCallersConsole()
{
    // Standard output and error are the caller's from the start.
}

} // namespace common
