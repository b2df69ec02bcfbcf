// Records failed checks instead of ending the test: while an instance lives,
// AssertHook stores every report (source, line, expression, formatted
// message) and answers "go on".
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "Common/Debug/Assert.h"
#include "Common/String/RString.h"

struct CheckReport {
    std::string file;
    int line;
    std::string expr;
    std::string message;
};

class CapturedChecks {
public:
    CapturedChecks() : previous(AssertHook) {
        Reports().clear();
        AssertHook = Record;
    }
    ~CapturedChecks() { AssertHook = previous; }
    CapturedChecks(const CapturedChecks&) = delete;
    CapturedChecks& operator=(const CapturedChecks&) = delete;

    const std::vector<CheckReport>& reports() const { return Reports(); }
    void clear() { Reports().clear(); }

private:
    static std::vector<CheckReport>& Reports() {
        static std::vector<CheckReport> reports;
        return reports;
    }
    static int Record(const char* file, int line, const char* expr, const char* fmt,
                      va_list args) {
        RString message;
        message.FormatArgs(fmt, args);
        Reports().push_back({file ? file : "", line, expr ? expr : "", message.c_str()});
        return 0;
    }

    AssertHookFn previous;
};
