/*
 * Implements the prompt's terminal access with termios and plain descriptor reads.
 */
#include "passwd/PasswordPrompt.h"
#include "passwd/TerminalInput.h"

#include <cerrno>

#include <termios.h>
#include <unistd.h>

namespace rigsheet {

struct EchoOff::Saved
{
    termios mode{};
};

EchoOff::EchoOff() : m_saved(std::make_unique<Saved>())
{
    m_active = tcgetattr(STDIN_FILENO, &m_saved->mode) == 0;
    if (m_active) {
        termios quiet = m_saved->mode;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // The line end is still echoed, so the next output starts on a new line.
        quiet.c_lflag |= ECHONL;
        // TCSAFLUSH also discards input typed before the switch. If the switch fails, the
        // destructor has nothing to restore.
        m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
}

EchoOff::~EchoOff()
{
    if (!m_active)
        return;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved->mode);
}

bool readInputByte(char &c)
{
    ssize_t n;
    do {
        // A signal may interrupt the wait; only then is the read repeated.
        n = ::read(STDIN_FILENO, &c, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1;
}

bool PasswordPrompt::isInteractive()
{
    return isatty(STDIN_FILENO);
}

} // namespace rigsheet
