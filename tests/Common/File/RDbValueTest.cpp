// Value texts: the number parses, float text and every type code's read and
// written form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Common/File/RDb.h"
#include "tests/Common/File/RDbTestSupport.h"

using rdbtest::ReadDump;
using rdbtest::TempDir;

// FloatToText gives four digits after the point and keeps the sign of a negative input that rounds
// to zero, so -0.00001f reads "-0.0000". NaN becomes "0.0000" here, while the formatter's own %f
// writes "nan" for it.
TEST(RDbValue, FloatToText) {
    const struct {
        float x;
        const char* text;
    } cases[] = {
        {1.5f, "1.5000"},
        {-0.25f, "-0.2500"},
        {0.0f, "0.0000"},
        {0.1f, "0.1000"},
        {123.45678f, "123.4568"},
        {-0.00001f, "-0.0000"},
        {2.99999f, "3.0000"},
        // Rounding is undone by single precision where floats are ~0.0001 apart.
        {1272.1198f, "1272.1197"},
        {16777216.0f, "16777216.0000"},
        {1e30f, "1000000015047466219876688855040.0000"},
        {NAN, "0.0000"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, FloatToText(c.x).Data()) << c.x;
}

// Both parsers take a letter as a digit instead of stopping at it. In "1e5" the 'e' counts as 101
// - 48 = 53, so the value runs 1, 63, 635. In "0x10" it runs 0, 33, 529, 8464. A ninth hex digit
// pushes the first one out of the 32 bits.
TEST(RDbValue, TextToFloatAndHexToInt) {
    const struct {
        const char* text;
        float value;
    } floats[] = {
        {"", 0.0f},
        {"1.5", 1.5f},
        {"-0.25", -0.25f},
        {"+2", 2.0f},
        {"3.", 3.0f},
        {".5", 0.5f},
        {"1e5", 635.0f},  // no exponent: bytes taken as digits
        {"12.0625", 12.0625f},
    };
    for (const auto& c : floats)
        EXPECT_EQ(c.value, TextToFloat(c.text)) << c.text;

    const struct {
        const char* text;
        uint32_t value;
    } hex[] = {{"FF", 255},
               {"ff", 255},
               {"0", 0},
               {"", 0},
               {"7fffffff", 0x7FFFFFFF},
               {"1A2b", 0x1A2B},
               {"123456789", 0x23456789},
               {"0x10", 8464}};  // no prefix: 'x' counts as digit 33
    for (const auto& c : hex)
        EXPECT_EQ(c.value, HexToInt(c.text)) << c.text;
}

// Each type code: the value text read from a line, and the text it is written
// back as. Canonical texts come back unchanged; others are normalised.
TEST(RDbValue, EveryTypeCodeReadsAndWritesItsForm) {
    // Whole numbers wrap to the width of their type: 300 - 256 = 44 for code 7, 70000 - 65536 =
    // 4464 for code 8, 200 - 256 = -56 for code 11. Code 19 cuts fractions towards zero, so -2.5
    // gives -2. Code 37 keeps 31 of the 40 characters. A '#' ends the text of code 0 but belongs
    // to the text of code 35.
    const struct {
        int code;
        const char* read;
        const char* written;  // null: no value is stored
    } cases[] = {
        {0, " as it stands # cut", " as it stands"},
        {1, "1.5", "1.5000"},
        {6, "-0.25", "-0.2500"},
        {7, "300", "44"},
        {7, "-1", "255"},
        {8, "70000", "4464"},
        {9, "4294967316", "20"},
        {9, "-1", "4294967295"},
        {10, "ff", "FF"},
        {11, "200", "-56"},
        {12, "40000", "-25536"},
        {13, "-5", "-5"},
        {13, " +7x", "7"},
        {13, "abc", "0"},
        {14, "255", "255"},
        {15, "1FF", "FF"},
        {16, "12345", "2345"},
        {17, "0", "0"},
        {18, "abcd", "ABCD"},
        {19, "1.9,-2.5", "1,-2"},
        {20, "1.5,-0.25", "1.5000,-0.2500"},
        {20, "1.5", "1.5000,0.0000"},  // too few commas: missing parts are 0
        {21, "1,-2,300", "1,-2,44"},
        {22, "1,-2,70000", "1,-2,4464"},
        {23, "1, -2,3,99", "1,-2,3"},
        {24, "1,2,3", "1.0000,2.0000,3.0000"},
        {29, "1,2,3", "1.0000,2.0000,3.0000"},
        {30, "1,2,3,4", "1.0000,2.0000,3.0000,4.0000"},
        {32, "0.5", "0.5000,0.0000,0.0000,0.0000"},
        {33, "0.5,0.25,0.125", "0.5000,0.2500,0.1250"},
        {34, "Data\\Level,7,65537", "Data\\Level,7,1"},
        {34, "Name", "Name,0,0"},
        {35, "Bob #1", "Bob #1"},
        {36, "name,5", "name,5"},
        {37, "Some Name, with comma", "Some Name, with comma"},
        {37, "0123456789012345678901234567890123456789", "0123456789012345678901234567890"},
        {38, "ignored", nullptr},
        {255, "", nullptr},
        {291, "x #y", "x #y"},  // low 8 bits: code 35
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + "=" + c.read);
        // A new database for each row makes section 0, key 0 the row's own.
        RDb db;
        ReadDump(dir, "[S]\nK," + std::to_string(c.code) + "=" + c.read + "\n", db);
        RDbKey& key = db.Section(0).Key(0);
        EXPECT_EQ(c.code & 0xFF, key.Type());
        // Rows without a stored value stop here, since their null written text has nothing to be
        // compared with.
        if (c.written == nullptr) {
            EXPECT_EQ(nullptr, key.Value());
            continue;
        }
        EXPECT_STREQ(c.written, key.ValueText());
    }
}

// The hash lies at byte 32, behind the name, lowest byte first. Key C ends after it, at 32 + 4 =
// 36 bytes; A and B have four more. A and C differ in case and separator, yet both must carry the
// hash of "data/level".
TEST(RDbValue, HashedNamesCarryTheHashOfTheirName) {
    TempDir dir;
    RDb db;
    ReadDump(dir, "[S]\nA,34=Data\\Level,7,9\nB,36=x/y,3\nC,37=DATA/LEVEL\n", db);
    const RDbSection& section = db.Section(0);
    // The sizes are asserted because the reads below go up to byte 38 and must not run on a
    // shorter value.
    ASSERT_EQ(40u, section.Key(0).Size());
    ASSERT_EQ(40u, section.Key(1).Size());
    ASSERT_EQ(36u, section.Key(2).Size());
    auto hashAt = [](const RDbKey& key) {
        // Each byte is widened before its shift; as a plain int, a high byte moved up by 24 could
        // reach the sign bit.
        const uint8_t* v = key.Value() + 32;
        return (uint32_t)v[0] | (uint32_t)v[1] << 8 | (uint32_t)v[2] << 16 | (uint32_t)v[3] << 24;
    };
    EXPECT_EQ(GetNameHash("data/level"), hashAt(section.Key(0)));
    EXPECT_EQ(GetNameHash("x/y"), hashAt(section.Key(1)));
    EXPECT_EQ(GetNameHash("data/level"), hashAt(section.Key(2)));
    EXPECT_EQ(7, section.Key(0).Value()[36]);
    EXPECT_EQ(9, section.Key(0).Value()[38]);
}
