// Checks: every precondition of the platform library and the editor is a
// condition with its expression text and an optional message. A failed check
// goes to the process-wide AssertHook; a non-zero answer asks the site to stop
// in the debugger. When the hook returns, the caller carries on with the
// fall-back its own code defines (never writing outside its storage).
#pragma once

#include <cstdarg>
#include <cstring>

// (source file, line, expression text, message format, message arguments)
typedef int (*AssertHookFn)(const char* file, int line, const char* expr, const char* fmt,
                            va_list args);

// The handler in use; DefaultAssertHandler until a test installs its own.
extern AssertHookFn AssertHook;

int DefaultAssertHandler(const char* file, int line, const char* expr, const char* fmt,
                         va_list args);

// Reports a failed check through AssertHook and breaks into the debugger when
// the hook asks for it. Always returns false so that it can close a check
// expression.
bool RReportCheck(const char* file, int line, const char* expr, const char* fmt, ...);

// R_CHECK(source, cond [, fmt, args...]) is true when cond holds; otherwise it
// reports "cond" (the condition's text exactly as written) and is false.
//   if (!R_CHECK(kSource, idx<cnt, "Array::[] index out of bounds!")) return fallback;
#define R_CHECK(source, cond, ...) \
    ((cond) ? true : (RReportCheck((source), __LINE__, #cond, "" __VA_ARGS__), false))

// Same with an expression text given separately from the tested condition.
#define R_CHECK_TEXT(source, cond, exprText, ...) \
    ((cond) ? true : (RReportCheck((source), __LINE__, (exprText), "" __VA_ARGS__), false))

// Checked memory copy and clear: the reported expression names both pointers
// as written at the call site, followed by "MEMCOPY" / "MEMZERO".
#define R_MEMCOPY(source, dst, src, n)                                                           \
    (R_CHECK_TEXT(source, (dst) != 0 && (src) != 0, "(" #dst ")!=0&&(" #src ")!=0&&\"MEMCOPY\"") \
         ? (std::memcpy((void*)(dst), (const void*)(src), (n)), true)                            \
         : false)

#define R_MEMZERO(source, dst, n)                                   \
    (R_CHECK_TEXT(source, (dst) != 0, "(" #dst ")!=0&&\"MEMZERO\"") \
         ? (std::memset((void*)(dst), 0, (n)), true)                \
         : false)

// The report box. The library has no windows of its own: the editor installs
// a presenter at start-up; without one (the command-line tool, library tests)
// the report goes to stderr. (title, text, askYesNo) -> non-zero for Yes.
typedef int (*AssertPresenterFn)(const char* title, const char* text, int askYesNo);
void SetAssertPresenter(AssertPresenterFn presenter);
