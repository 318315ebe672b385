#include "passwd/PasswordPrompt.h"

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace rigsheet {

namespace {

// Turns the terminal's echo off for its lifetime.
class EchoOff
{
public:
    EchoOff()
    {
#ifdef _WIN32
        m_input = GetStdHandle(STD_INPUT_HANDLE);
        m_active = GetConsoleMode(m_input, &m_saved) && SetConsoleMode(m_input, m_saved & ~ENABLE_ECHO_INPUT);
#else
        m_active = tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (m_active) {
            termios quiet = m_saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            quiet.c_lflag |= ECHONL;
            m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
#endif
    }
    ~EchoOff()
    {
        if (!m_active)
            return;
#ifdef _WIN32
        SetConsoleMode(m_input, m_saved);
        std::fputc('\n', stderr);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
#endif
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    bool m_active = false;
#ifdef _WIN32
    HANDLE m_input = nullptr;
    DWORD m_saved = 0;
#else
    termios m_saved{};
#endif
};

// Reads one byte straight from the descriptor: no stdio buffer keeps a copy.
bool readByte(char &c)
{
#ifdef _WIN32
    return _read(0, &c, 1) == 1;
#else
    ssize_t n;
    do {
        n = ::read(STDIN_FILENO, &c, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1;
#endif
}

} // namespace

bool PasswordPrompt::isInteractive()
{
#ifdef _WIN32
    return _isatty(0);
#else
    return isatty(STDIN_FILENO);
#endif
}

std::optional<SecretBytes> PasswordPrompt::read(const char *prompt)
{
    const bool interactive = isInteractive();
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
    while (readByte(c)) {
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
