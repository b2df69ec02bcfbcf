/*
 * Filters each log call by category and passes its unformatted text and arguments to the channel's
 * receiver, so a rejected line costs no formatting. LogInfo and LogError share Pass; the stderr
 * receivers share WriteLine, which formats the message in full before writing it. Mask and
 * receivers live in one process-wide state, which InstallStderrLog fills.
 */
#include "Common/Debug/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/String/RString.h"

// A local static is built on the first call, so the start-up initialiser below can use it whatever
// the order of static initialisation.
RLogState& LogState() {
    static RLogState state;
    return state;
}

namespace {

void Pass(LogReceiverFn receiver, uint32_t category, const char* fmt, va_list args) {
    const RLogState& state = LogState();
    if (receiver != nullptr && (category & state.mask) == category)
        receiver(fmt, args);
}

void WriteLine(const char* prefix, const char* fmt, va_list args) {
    va_list measure;
    // Measuring uses up a va_list, so it gets a copy and args stays fresh for FormatV.
    va_copy(measure, args);
    int length = FormatTextLengthV(fmt, measure);
    va_end(measure);
    // A conversion the formatter does not know ends the line there.
    std::vector<char> text((size_t)(length > 0 ? length : 0) + 1, 0);
    FormatV(text.data(), fmt, args);
    std::fputs(prefix, stderr);
    std::fputs(text.data(), stderr);
    size_t shown = std::strlen(text.data());
    if (shown == 0 || text[shown - 1] != '\n')
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

void InfoToStderr(const char* fmt, va_list args) {
    WriteLine("info: ", fmt, args);
}

void ErrorToStderr(const char* fmt, va_list args) {
    WriteLine("error: ", fmt, args);
}

[[maybe_unused]] const bool logFromEnvironment = [] {
    if (std::getenv("SCRIVANE_LOG") == nullptr)
        return false;
    InstallStderrLog();
    return true;
}();

}  // namespace

void InstallStderrLog() {
    RLogState& state = LogState();
    state.mask = 0xFFFFFFFFu;
    state.info = InfoToStderr;
    state.error = ErrorToStderr;
}

void LogInfo(uint32_t category, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    Pass(LogState().info, category, fmt, args);
    va_end(args);
}

void LogError(uint32_t category, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    Pass(LogState().error, category, fmt, args);
    va_end(args);
}
