#pragma once

// The Windows build of the tests: stand-ins for the few POSIX calls the tests
// use to make FIFOs, to ask whether they run as root, to hand files to
// another user and to set variables.
// Windows has no FIFOs and no root: making a FIFO fails (the tests that need
// one skip themselves on Windows) and the user is an ordinary one.
#ifdef _WIN32
#include <cerrno>
#include <cstdlib>

inline int mkfifo(const char *, int)
{
    errno = ENOSYS;
    return -1;
}

inline unsigned geteuid()
{
    return 1000;
}

inline int setenv(const char *name, const char *value, int)
{
    return _putenv_s(name, value);
}

inline int unsetenv(const char *name)
{
    return _putenv_s(name, "");
}

using uid_t = unsigned;
using gid_t = unsigned;

inline int chown(const char *, uid_t, gid_t)
{
    errno = ENOSYS;
    return -1;
}

// No symbolic links to tell apart.
#define lstat stat

#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#endif
