#include "Common/Debug/Debugger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// A traced process shows its tracer's id in the "TracerPid:" line of
// /proc/self/status; 0 means none. Read with plain system calls: the check
// handler must not depend on anything that may itself be failing.
bool TracerAttached() {
    int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char status[4096];
    ssize_t n = ::read(fd, status, sizeof status - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    status[n] = 0;
    const char* line = std::strstr(status, "TracerPid:");
    return line != nullptr && std::strtol(line + std::strlen("TracerPid:"), nullptr, 10) != 0;
}

DebuggerProbeFn probe = TracerAttached;

}  // namespace

bool IsDebuggerAttached() {
    return probe();
}

DebuggerProbeFn SetDebuggerProbe(DebuggerProbeFn newProbe) {
    DebuggerProbeFn previous = probe;
    probe = newProbe ? newProbe : TracerAttached;
    return previous;
}
