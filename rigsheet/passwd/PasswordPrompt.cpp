/*
 * Reads one password line byte by byte into a fixed buffer, copies it into a SecretBytes and wipes
 * the buffer.
 */
#include "passwd/PasswordPrompt.h"

#include "passwd/TerminalInput.h"

#include <sodium.h>

#include <array>
#include <cstdio>

namespace rigsheet {

std::optional<SecretBytes> PasswordPrompt::read(const char *prompt)
{
    const bool interactive = isInteractive();
    // Lives until the function returns, so the echo comes back on every way out.
    std::optional<EchoOff> echoOff;
    if (interactive) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        echoOff.emplace();
    }

    std::array<char, maxLength + 1> line{};
    std::size_t length = 0;
    bool ended = false;
    bool tooLong = false;
    char c = 0;
    while (readInputByte(c)) {
        if (c == '\n') {
            ended = true;
            break;
        }
        if (length < maxLength)
            line[length++] = c;
        else
            tooLong = true;
    }
    // A last line without its line end still counts; an empty input does not.
    if (!ended && length == 0)
        tooLong = true;
    if (length > 0 && line[length - 1] == '\r')
        --length;

    std::optional<SecretBytes> password;
    if (!tooLong)
        password = SecretBytes::copy(line.data(), length);
    sodium_memzero(line.data(), line.size());
    sodium_memzero(&c, sizeof c);
    return password;
}

} // namespace rigsheet
