#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Common/String/RString.h"

namespace {

struct Result {
    std::string text;
    int returned;
};

// Formats into a block of exactly the measured size (so that a byte written
// past it shows under the address sanitizer) and checks that measuring and
// writing agree.
Result Fmt(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list measure, text, write;
    va_copy(measure, args);
    va_copy(text, args);
    va_copy(write, args);
    int length = FormatLengthV(fmt, measure);
    int textLength = FormatTextLengthV(fmt, text);
    std::vector<char> out((size_t)textLength + 1, '#');
    int written = FormatV(out.data(), fmt, write);
    va_end(measure);
    va_end(text);
    va_end(write);
    va_end(args);
    EXPECT_EQ(written, length) << fmt;
    EXPECT_EQ(std::strlen(out.data()), (size_t)textLength) << fmt;
    return {out.data(), written};
}

struct Case {
    const char* expected;
    Result actual;
};

void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual.text, c.expected);
        EXPECT_EQ(c.actual.returned, (int)std::strlen(c.expected)) << c.expected;
    }
}

}  // namespace

TEST(Formatter, IntegerConversions) {
    ExpectAll({
        {"100%", Fmt("100%%")},
        {"axb", Fmt("a%cb", 'x')},
        {"x", Fmt("%5c", 'x')},  // no width for a character
        {"0", Fmt("%d", 0)},
        {"-42", Fmt("%d", -42)},
        {"-2147483648", Fmt("%d", INT_MIN)},
        {"2147483647", Fmt("%d", INT_MAX)},
        {"4294967295", Fmt("%u", 4294967295u)},
        {"4294967295", Fmt("%u", -1)},
        {"FF", Fmt("%x", 255)},
        {"DEADBEEF", Fmt("%x", 0xDEADBEEFu)},
        {"0", Fmt("%x", 0)},
        {"10", Fmt("%o", 8)},
        {"37777777777", Fmt("%o", -1)},
        {"Lang_3", Fmt("Lang_%d", 3)},
    });
}

TEST(Formatter, WidthAndFill) {
    ExpectAll({
        {"   42", Fmt("%5d", 42)},
        {"00042", Fmt("%05d", 42)},
        {"@@@42", Fmt("%@5d", 42)},
        {"  -42", Fmt("%5d", -42)},
        {"-0042", Fmt("%05d", -42)},
        {"12345", Fmt("%3d", 12345)},  // a narrower width never cuts
        {"0000001F", Fmt("%08x", 0x1F)},
        {"  17", Fmt("%4o", 15)},
        {"_07", Fmt("%c%02d", '_', 7)},
        {"_123", Fmt("%c%02d", '_', 123)},
        {"   ab", Fmt("%5s", "ab")},
        {"abcdefg", Fmt("%5s", "abcdefg")},
        {"   ab", Fmt("%05s", "ab")},  // text is always padded with spaces
        {"", Fmt("%s", "")},
        {"[(null)]", Fmt("[%s]", (const char*)nullptr)},
    });
}

TEST(Formatter, FixedPoint) {
    ExpectAll({
        {"1.5000", Fmt("%f", 1.5)},
        {"-0.2500", Fmt("%f", -0.25)},
        {"0.0000", Fmt("%f", 0.0)},
        {"0.0000", Fmt("%f", -0.0)},
        {"-0.0000", Fmt("%f", -0.00001)},  // negative, rounds to zero
        {"1.0000", Fmt("%f", 0.99996)},    // rounding carries into the integer part
        {"3.14", Fmt("%.2f", 3.14159)},
        {"3.", Fmt("%.0f", 2.5)},  // no digits after the point at precision 0
        {"10000000000.0000", Fmt("%f", 1e10)},
        {"    1.5000", Fmt("%5f", 1.5)},  // the width pads the integer part only
        {"-00001.5000", Fmt("%05f", -1.5)},
        {"@@2.0000", Fmt("%@3f", 2.0)},
    });
}

// The digits after the point come from the rounded sum in single precision.
TEST(Formatter, FixedPointRoundsThroughSinglePrecision) {
    ExpectAll({
        {"12345.6787", Fmt("%f", 12345.6789)},
        {"2.68", Fmt("%.2f", 2.675)},  // double arithmetic would give 2.67
        {"123.4560", Fmt("%f", 123.456)},
        {"1000.5000", Fmt("%f", 1000.5)},
    });
}

// Beyond 2^24 single precision can land on the next integer; the digits are
// then taken from the double sum so that they remain the fraction.
TEST(Formatter, FixedPointBeyondSinglePrecisionStaysWellFormed) {
    ExpectAll({
        {"16777217.7500", Fmt("%f", 16777217.75)},
        {"inf", Fmt("%f", HUGE_VAL)},
        {"-inf", Fmt("%f", -HUGE_VAL)},
        {"nan", Fmt("%f", std::nan(""))},
    });
}

TEST(Formatter, PrecisionStaysInForceForTheRestOfTheCall) {
    ExpectAll({
        {"1.00 2.00", Fmt("%.2f %f", 1.0, 2.0)},
        {"1.0000 2.0 3.0", Fmt("%f %.1f %f", 1.0, 2.0, 3.0)},
        {"7 1.500", Fmt("%.3d %f", 7, 1.5)},  // given with any conversion
        {"1.0000", Fmt("%f", 1.0)},           // a new call starts at 4 again
    });
}

TEST(Formatter, UnknownConversionEndsTheOutput) {
    struct Unknown {
        const char* fmt;
        const char* prefix;
    };
    const Unknown cases[] = {
        {"ab%ld", "ab"}, {"x%q tail", "x"}, {"50%", "50"}, {"%F", ""},
        {"a%gb", "a"},   {"%.f", ""},       {"%-5s", ""},  {"%d and %z", "1 and "},
    };
    for (const Unknown& c : cases) {
        Result r = Fmt(c.fmt, 1, 2);
        EXPECT_EQ(r.returned, -1) << c.fmt;
        EXPECT_EQ(r.text, c.prefix) << c.fmt;
        EXPECT_EQ(FormatLength(c.fmt, 1, 2), -1) << c.fmt;
        EXPECT_EQ(FormatTextLength(c.fmt, 1, 2), (int)std::strlen(c.prefix)) << c.fmt;
    }
}
