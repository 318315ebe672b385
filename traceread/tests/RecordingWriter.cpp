// Writes a recording as an acquisition program does, from a process of its
// own, for the tests of reading a recording that is being written:
//
//   recording_writer hold PATH FIRST LINES INTERVAL_MS
//       opens PATH to append (made if missing), sharing it with readers only,
//       prints "held" and waits for a line on its standard input; then
//       appends LINES lines numbered from FIRST, one every INTERVAL_MS, each
//       in two writes split inside its time; prints "written" and keeps the
//       file open until its standard input closes.
//   recording_writer append PATH FIRST LINES
//       opens PATH to append, sharing it with readers only, appends the
//       lines at once and closes it.
//
// Ends with 0, or with 1 and "error N" when PATH cannot be opened.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <cwchar>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
using Handle = HANDLE;

bool openToAppend(const wchar_t *path, Handle &file)
{
    file = ::CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("error %lu\n", ::GetLastError());
        return false;
    }
    return true;
}

bool writeAll(Handle file, const char *bytes, std::size_t size)
{
    DWORD written = 0;
    return ::WriteFile(file, bytes, DWORD(size), &written, nullptr) && written == size;
}

void closeFile(Handle file)
{
    ::CloseHandle(file);
}
#else
using Handle = int;

bool openToAppend(const char *path, Handle &file)
{
    file = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) {
        std::printf("error %d\n", errno);
        return false;
    }
    return true;
}

bool writeAll(Handle file, const char *bytes, std::size_t size)
{
    return ::write(file, bytes, size) == ssize_t(size);
}

void closeFile(Handle file)
{
    ::close(file);
}
#endif

std::string lineOf(long i)
{
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%.8f\t%.2f\r\n", 46371.5 + double(i) / 86400.0, double(i % 97) * 0.25);
    return std::string(line, std::size_t(length));
}

void waitForLine()
{
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n') {
    }
}

template <typename Char>
int run(int argc, Char **argv, bool (*same)(const Char *, const char *), long (*number)(const Char *))
{
    if (argc < 5)
        return 2;
    const bool hold = same(argv[1], "hold");
    if ((!hold && !same(argv[1], "append")) || (hold && argc < 6))
        return 2;
    const long first = number(argv[3]);
    const long lines = number(argv[4]);
    Handle file{};
    if (!openToAppend(argv[2], file)) {
        std::fflush(stdout);
        return 1;
    }
    if (!hold) {
        std::string text;
        for (long i = first; i < first + lines; ++i)
            text += lineOf(i);
        const bool written = writeAll(file, text.data(), text.size());
        closeFile(file);
        return written ? 0 : 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    waitForLine();
    const auto interval = std::chrono::milliseconds(number(argv[5]));
    for (long i = first; i < first + lines; ++i) {
        const std::string line = lineOf(i);
        const std::size_t split = 3 + std::size_t(i % 7);   // inside the time
        if (!writeAll(file, line.data(), split) || !writeAll(file, line.data() + split, line.size() - split))
            return 1;
        std::this_thread::sleep_for(interval);
    }
    std::printf("written\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    closeFile(file);
    return 0;
}

} // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t **argv)
{
    return run<wchar_t>(
        argc, argv,
        [](const wchar_t *a, const char *b) {
            for (; *a && *b; ++a, ++b) {
                if (*a != wchar_t(*b))
                    return false;
            }
            return *a == 0 && *b == 0;
        },
        [](const wchar_t *a) { return std::wcstol(a, nullptr, 10); });
}
#else
int main(int argc, char **argv)
{
    return run<char>(
        argc, argv, [](const char *a, const char *b) { return std::strcmp(a, b) == 0; },
        [](const char *a) { return std::strtol(a, nullptr, 10); });
}
#endif
