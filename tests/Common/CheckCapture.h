// A test fixture that takes the place of the check handler: every failed check
// is recorded (source, expression, formatted message) and the operation goes
// on, as it does when a real handler returns.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Common/Debug/Assert.h"

struct CheckReport {
    std::string source;
    std::string expr;
    std::string message;
};

class CheckCapture : public ::testing::Test {
protected:
    void SetUp() override {
        previous = AssertHook;
        Reports().clear();
        AssertHook = &Record;
    }
    void TearDown() override { AssertHook = previous; }

    static std::vector<CheckReport>& Reports() {
        static std::vector<CheckReport> reports;
        return reports;
    }
    // The single report since the last call, or fails the test.
    static CheckReport TakeOnly() {
        std::vector<CheckReport> taken;
        taken.swap(Reports());
        EXPECT_EQ(taken.size(), 1u);
        return taken.empty() ? CheckReport{} : taken.front();
    }
    static void ExpectNone() {
        for (const CheckReport& r : Reports())
            ADD_FAILURE() << "unexpected report: " << r.expr << " / " << r.message;
        Reports().clear();
    }

private:
    // The messages use only %s and %d, so the runtime's formatter renders them
    // independently of the one under test.
    static int Record(const char* file, int, const char* expr, const char* fmt, va_list args) {
        char message[1024] = "";
        if (fmt)
            std::vsnprintf(message, sizeof message, fmt, args);
        Reports().push_back({file ? file : "", expr ? expr : "", message});
        return 0;
    }

    AssertHookFn previous = nullptr;
};
