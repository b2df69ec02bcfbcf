#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Common/String/RString.h"
#include "Common/String/TextChunks.h"

namespace {

std::string TextNumber(size_t i, size_t length) {
    std::string text = "text " + std::to_string(i) + " ";
    text.resize(length, (char)('a' + i % 26));
    return text;
}

void AssignAll(std::vector<RString>& strings, TextChunks& chunks, size_t length) {
    for (size_t i = 0; i < strings.size(); i++) {
        std::string text = TextNumber(i, length);
        strings[i].AssignInChunk(chunks, text.data(), text.size());
    }
}

}  // namespace

// Strings keep their texts however they leave the chunks they were made in
// (moved, copied, grown, shortened in place), the chunks outlive the object
// that filled them, and each chunk goes once its last text is released, on
// whichever thread.
TEST(TextChunks, ChunksGoWhenTheirLastTextIsReleased) {
    const size_t before = LiveTextChunks();
    const size_t count = 6000;  // 1,000-byte texts: more than two chunks
    std::vector<RString> strings(count);
    {
        TextChunks chunks;
        AssignAll(strings, chunks, 1000);
        EXPECT_GE(LiveTextChunks(), before + 3);
    }
    for (size_t i = 0; i < count; i += 997)
        EXPECT_EQ(std::string(strings[i].c_str()), TextNumber(i, 1000)) << i;

    std::vector<RString> moved;
    for (size_t i = 0; i < count; i += 3)
        moved.push_back(std::move(strings[i]));
    RString copy = strings[1];
    strings[2] += "grown past its block";
    strings[4] = "short";
    EXPECT_EQ(std::string(strings[2].c_str()), TextNumber(2, 1000) + "grown past its block");
    EXPECT_STREQ(strings[4].c_str(), "short");
    EXPECT_EQ(std::string(copy.c_str()), TextNumber(1, 1000));
    EXPECT_EQ(std::string(moved[1].c_str()), TextNumber(3, 1000));

    // Half released on another thread, from the last to the first, while
    // this one releases the rest but one text.
    RString kept = std::move(strings[5]);
    std::thread releaser([&moved] {
        while (!moved.empty())
            moved.pop_back();
    });
    strings.clear();
    releaser.join();
    EXPECT_EQ(LiveTextChunks(), before + 1);
    EXPECT_EQ(std::string(kept.c_str()), TextNumber(5, 1000));
    EXPECT_EQ(std::string(copy.c_str()), TextNumber(1, 1000));  // a block of its own
    kept = RString();
    EXPECT_EQ(LiveTextChunks(), before);
}

TEST(TextChunks, TextsChunksCannotHoldAndOwnTextsAreCopiedRight) {
    const size_t before = LiveTextChunks();
    TextChunks chunks;
    std::string longText = TextNumber(7, 100000);
    RString large;
    large.AssignInChunk(chunks, longText.data(), longText.size());
    EXPECT_EQ(std::string(large.c_str()), longText);
    EXPECT_EQ(LiveTextChunks(), before);  // the heap holds it

    RString text;
    text.AssignInChunk(chunks, "translation", 11);
    EXPECT_EQ(LiveTextChunks(), before + 1);
    text.AssignInChunk(chunks, text.c_str() + 6, 3);  // a part of itself
    EXPECT_STREQ(text.c_str(), "ati");
    text.AssignInChunk(chunks, "", 0);
    EXPECT_STREQ(text.c_str(), "");
    EXPECT_EQ(text.Size(), 1);
    RString other = std::move(text);
    text = std::move(other);
    EXPECT_STREQ(text.c_str(), "");
}
