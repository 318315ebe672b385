#pragma once

#include "core/SecretBytes.h"

#include <optional>

namespace rigsheet {

// Reads a password from standard input. On a terminal the prompt goes to
// standard error and the typed characters are not echoed; otherwise one line
// is read as it comes (for scripts). The bytes pass through no buffer that is
// not wiped afterwards.
class PasswordPrompt
{
public:
    // True when standard input is a terminal.
    static bool isInteractive();
    // One line without its line end; nullopt at the end of input or for a
    // line longer than maxLength bytes.
    static std::optional<SecretBytes> read(const char *prompt);

    static constexpr std::size_t maxLength = 1024;
};

} // namespace rigsheet
