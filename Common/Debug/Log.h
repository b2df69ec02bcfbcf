// The diagnostic log: an information and an error channel, each passing a line
// to its receiver when every bit of the line's category is set in the mask.
// The editor installs no receiver unless SCRIVANE_LOG is set in the environment.
#pragma once

#include <cstdarg>
#include <cstdint>

typedef void (*LogReceiverFn)(const char* fmt, va_list args);

enum : uint32_t {
    LOG_CAT_LIBRARY = 0x1FFFFFF,   // platform library
    LOG_CAT_EDITOR = 0x4FFFFFF,    // tree control, version-control output
    LOG_CAT_TREEFILL = 0x10FFFFFF  // the text browser's tree-fill trace
};

struct RLogState {
    uint32_t mask = 0;
    LogReceiverFn info = nullptr;
    LogReceiverFn error = nullptr;
};

// The process-wide log configuration.
RLogState& LogState();

void LogInfo(uint32_t category, const char* fmt, ...);
void LogError(uint32_t category, const char* fmt, ...);

// Opens the mask to every category and sends both channels to stderr, one
// line per call, formatted by the library's formatter. Done at static
// initialisation when SCRIVANE_LOG is set in the environment.
void InstallStderrLog();
