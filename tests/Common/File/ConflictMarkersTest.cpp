// The markers a line merge leaves: which lines are markers, and where the
// first one of a text is.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Common/File/ConflictMarkers.h"

namespace {

// A marker is seven equal marker characters at the very start of a line, then a space or the
// line's end: six are too few, and HEAD directly after the seventh rules the line out.
TEST(ConflictMarkers, LinesStartingWithAMarkerAreFoundAndOthersAreNot) {
    struct Case {
        const char* line;
        bool marker;
    };
    const Case cases[] = {
        {"<<<<<<< HEAD", true},
        {"<<<<<<<", true},
        {">>>>>>> theirs", true},
        {"=======", true},
        {"||||||| base", true},
        {"<<<<<<<HEAD", false},
        {"<<<<<< HEAD", false},
        {"TXT,35=<<<<<<< x", false},
        {"======", false},
        {"[Texts]", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsConflictMarkerLine(c.line, std::strlen(c.line)), c.marker) << c.line;
}

TEST(ConflictMarkers, TheFirstMarkerLineIsNumberedFromOne) {
    const std::string text = "[Texts]\r\nA,35=a\r\n=======\r\n>>>>>>> side\r\n";
    EXPECT_EQ(FindConflictMarkerLine(text.data(), text.size()), 3u);
    const std::string lastLine = "[Texts]\n<<<<<<< ours";
    EXPECT_EQ(FindConflictMarkerLine(lastLine.data(), lastLine.size()), 2u);
    // Seven equals signs inside a value do not count; 0 means no marker, as numbering starts at 1.
    const std::string clean = "[Texts]\r\nA,35=a =======\r\n";
    EXPECT_EQ(FindConflictMarkerLine(clean.data(), clean.size()), 0u);
    EXPECT_EQ(FindConflictMarkerLine("", 0), 0u);
}

}  // namespace
