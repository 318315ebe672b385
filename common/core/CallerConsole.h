#pragma once

namespace common {

// Makes standard output and error reach whoever started the program. Only a
// Windows GUI program needs this: it has no console, so started from one it
// writes to that console, and its caller's redirection (a file, a pipe) is
// used as it is. Elsewhere the streams are already the caller's.
void useCallersConsole();

} // namespace common
