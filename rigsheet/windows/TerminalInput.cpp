/*
 * Provides console input for typing a password: echo is off while an EchoOff object lives, and
 * bytes are read singly from standard input.
 */
#include "passwd/PasswordPrompt.h"
#include "passwd/TerminalInput.h"

#include <cstdio>

#include <io.h>
#include <windows.h>

namespace rigsheet {

struct EchoOff::Saved
{
    HANDLE input = nullptr;
    DWORD mode = 0;
};

EchoOff::EchoOff() : m_saved(std::make_unique<Saved>())
{
    m_saved->input = GetStdHandle(STD_INPUT_HANDLE);
    // Fails when standard input is not a console, for example a pipe; the destructor then restores
    // nothing.
    m_active = GetConsoleMode(m_saved->input, &m_saved->mode)
               && SetConsoleMode(m_saved->input, m_saved->mode & ~ENABLE_ECHO_INPUT);
}

EchoOff::~EchoOff()
{
    if (!m_active)
        return;
    SetConsoleMode(m_saved->input, m_saved->mode);
    // The user's Enter was not echoed, so the line is ended here, on stderr to keep stdout free of
    // it.
    std::fputc('\n', stderr);
}

bool readInputByte(char &c)
{
    return _read(0, &c, 1) == 1;
}

bool PasswordPrompt::isInteractive()
{
    return _isatty(0);
}

} // namespace rigsheet
