// Whether the test binary carries line information: Release builds have none,
// and their stack dumps show addresses where other builds show files and lines.
#pragma once

#include <backtrace.h>

#include <cstdint>

inline bool HasLineInfo(uintptr_t pc) {
    static backtrace_state* state = backtrace_create_state(nullptr, 0, nullptr, nullptr);
    bool found = false;
    backtrace_pcinfo(
        state, pc,
        [](void* data, uintptr_t, const char* file, int line, const char*) {
            if (file != nullptr && line > 0)
                *static_cast<bool*>(data) = true;
            return 0;
        },
        [](void*, const char*, int) {}, &found);
    return found;
}
