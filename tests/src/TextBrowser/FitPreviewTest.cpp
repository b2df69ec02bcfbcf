// The fit preview's picture: the game font's glyphs (here a bitmap font of
// blocks, read from its page image) where the measurer wrapped them, the
// box's outline, and red for what falls outside the box's width or lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "src/Fit/FitFont.h"
#include "src/TextBrowser/FitPreview.h"
#include "tests/src/TextBrowser/FitFixture.h"

namespace {

struct Colour {
    int r, g, b;
    bool operator==(const Colour& other) const {
        return r == other.r && g == other.g && b == other.b;
    }
};

std::ostream& operator<<(std::ostream& out, const Colour& c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

const Colour kPaper{255, 255, 255}, kInk{24, 24, 24}, kRed{215, 25, 25}, kOutline{70, 120, 200};

Colour At(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

class FitPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/scrivane-fitpreview-XXXXXX";
        folder = std::string(mkdtemp(tmpl)) + "/";
        UseWxForFitPages();
        std::string problem;
        font = OpenFitFont(WriteLetterFont(folder), 0, &problem);
        ASSERT_TRUE(font) << problem;
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    wxImage Draw(const char* text, uint32_t width, uint32_t lines) {
        FitBox box;
        box.widthPx = width;
        box.maxLines = lines;
        FitMeasurer measurer(*font, box);
        measurer.Measure(text);
        return DrawFitPreview(*font, box, measurer, text);
    }

    std::string folder;
    std::unique_ptr<FitFont> font;
};

// The picture has a 4-pixel margin; letter k of line n is a block from
// x = 4 + 8k + 1 (6 wide) and y = 4 + 12n + 1 (9 high).
TEST_F(FitPreviewTest, GlyphsPastTheWidthOrTheLinesAreRed) {
    // 40 pixels, one line: "abcdefg" (56 px) is too wide and "hij" a line too many.
    wxImage image = Draw("abcdefg hij", 40, 1);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 56 + 8);
    EXPECT_EQ(image.GetHeight(), 2 * 12 + 8);
    struct Case {
        const char* what;
        int x, y;
        Colour colour;
    } cases[] = {
        {"a, inside", 4 + 1 + 3, 4 + 5, kInk},
        {"e, ends on the box's edge", 4 + 32 + 3, 4 + 5, kInk},
        {"f, ends past it", 4 + 40 + 3, 4 + 5, kRed},
        {"g", 4 + 48 + 3, 4 + 5, kRed},
        {"h, on the second line", 4 + 1 + 3, 4 + 12 + 5, kRed},
        {"between glyphs", 4 + 7, 4 + 5, kPaper},
        {"the outline's top left", 3, 3, kOutline},
        {"its right edge", 4 + 40, 4 + 5 + 1, kOutline},
        {"its bottom, under one line", 4 + 20, 4 + 12, kOutline},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(image, c.x, c.y), c.colour) << c.what;
}

TEST_F(FitPreviewTest, ACharacterTheFontLacksIsARedBox) {
    // "a!b": the '!' has no glyph and advances nothing; its box stands at b's pen.
    wxImage image = Draw("a!b", 100, 1);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(At(image, 4 + 8, 4 + 10), kRed) << "the box's foot on the baseline";
    EXPECT_EQ(At(image, 4 + 8, 4 + 10 - 3), kRed) << "its left side, beside b";
    EXPECT_EQ(At(image, 4 + 1 + 3, 4 + 5), kInk) << "a";
}

TEST_F(FitPreviewTest, AFittingTextHasNoRedAndTheBoxItsSize) {
    wxImage image = Draw("ab cd", 100, 2);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 100 + 8);
    EXPECT_EQ(image.GetHeight(), 2 * 12 + 8);
    int ink = 0;
    for (int y = 0; y < image.GetHeight(); y++) {
        for (int x = 0; x < image.GetWidth(); x++) {
            EXPECT_FALSE(At(image, x, y) == kRed) << x << "," << y;
            ink += At(image, x, y) == kInk;
        }
    }
    EXPECT_EQ(ink, 4 * 6 * 9);  // four letters, the space draws nothing
}

}  // namespace
