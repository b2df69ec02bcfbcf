// Measuring and wrapping: outline widths against Pillow's own measurement of
// the same font file, a BMFont file made from that font, and the wrapping
// rules on a font whose every glyph is 10 pixels wide.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "src/Exchange/ExchangeText.h"
#include "src/Fit/FitMeasure.h"
#include "tests/cli/ToolRun.h"

namespace {

// FitMeasurer is given Windows-1252 bytes in these tests, while the literals here and Pillow's
// input are UTF-8, so a text passes through here before it is measured. A failed conversion is
// reported with its reason, and the test goes on with whatever bytes came out.
std::string Cp1252(const std::string& utf8) {
    std::string bytes;
    std::string why;
    EXPECT_TRUE(Utf8ToCp1252(utf8, bytes, &why)) << why;
    return bytes;
}

// The widest line of each text, in pixels, as Pillow lays it out (raqm
// layout, when the system's Pillow has it), one text per line of texts.
std::vector<double> PillowWidths(const std::string& fontPath, int sizePx,
                                 const std::vector<std::string>& texts) {
    TempDir dir;
    std::string list;
    for (const std::string& text : texts) {
        // A line break inside a text is written as a backslash and an n, because a real one ends
        // the text in the list. The script splits at that pair again and prints the widest part,
        // so "first line\nthe second one" still gives one number.
        for (char c : text)
            list += c == '\n' ? std::string("\\n") : std::string(1, c);
        list += "\n";
    }
    WriteBytes(dir / "texts", list);
    // The list ends in a line break, so splitting it leaves an empty piece at the end, which [:-1]
    // drops. An empty text in the middle would still count as a text.
    WriteBytes(
        dir / "measure.py",
        "import sys\n"
        "from PIL import ImageFont, features\n"
        "engine = ImageFont.Layout.RAQM if features.check('raqm') else ImageFont.Layout.BASIC\n"
        "font = ImageFont.truetype(sys.argv[1], int(sys.argv[2]), layout_engine=engine)\n"
        "for text in open(sys.argv[3], encoding='utf-8').read().split('\\n')[:-1]:\n"
        "    print(max(font.getlength(line) for line in text.split('\\\\n')))\n");
    ToolRun run = RunProgram(dir.Path(), FIT_PYTHON,
                             {"measure.py", fontPath, std::to_string(sizePx), "texts"});
    // ASSERT_EQ needs a function that returns void, so a failed run is recorded here and a short
    // list goes back. The caller has to compare the sizes before it indexes the result.
    EXPECT_EQ(run.exit, 0) << run.err;
    std::vector<double> widths;
    std::istringstream in(run.out);
    for (double width; in >> width;)
        widths.push_back(width);
    return widths;
}

// The widest line in 1/64 pixel, the box without limits.
int64_t Widest(FitFont& font, const std::string& text) {
    FitBox box;
    FitMeasurer measurer(font, box);
    measurer.Measure(text.c_str());
    // A text without lines, such as the empty one, gives 0.
    int64_t widest = 0;
    for (const FitLine& line : measurer.Lines())
        widest = std::max(widest, line.width);
    return widest;
}

TEST(FitOutlineFont, WidthsMatchPillowOnTheSameFontWithinOnePixel) {
    if (std::string(FIT_PYTHON).empty())
        GTEST_SKIP() << "no python3 with Pillow (scripts/setup-deps.sh installs python3-pil)";
    const std::vector<std::string> texts = {
        "AVAVA To WAVE",            // kerning pairs
        "Yes. Tea? LT Av",          // more pairs, punctuation
        "  two  spaces   between",  // leading and repeated spaces
        "Hello world",
        "façade crème brûlée",  // accented letters
        "Ærøskøbing Überraschung ÿ",
        "first line\nthe second one is longer\nthird",  // the widest of three lines
        "€ 100 – “quoted” … ™",                         // Windows-1252 above Latin-1
    };
    for (int size : {16, 31}) {
        std::string problem;
        auto font = OpenFitFont(DEJAVU_SANS, (uint32_t)size, &problem);
        ASSERT_TRUE(font) << problem;
        std::vector<double> reference = PillowWidths(DEJAVU_SANS, size, texts);
        // The loop below indexes reference by text, so a script that failed or printed too little
        // has to stop the test here.
        ASSERT_EQ(reference.size(), texts.size());
        for (size_t i = 0; i < texts.size(); i++) {
            // Widths are held in 1/64 pixel: 640 is 10 pixels. Dividing by 64.0 keeps the fraction
            // for the comparison with Pillow's own fractional length.
            double ours = Widest(*font, Cp1252(texts[i])) / 64.0;
            EXPECT_NEAR(ours, reference[i], 1.0) << texts[i] << " at " << size << " px";
            EXPECT_GT(ours, 0.0);
        }
        // Kerning is applied: "AV" is narrower than "A" and "V" apart.
        EXPECT_LT(Widest(*font, "AV"), Widest(*font, "A") + Widest(*font, "V"));
    }
}

// A BMFont file written from DejaVu Sans at 20 pixels: Pillow gives each
// character's advance (rounded to whole pixels) and the kerning of "AV".
TEST(FitBitmapFont, WidthsAreTheAdvancesAndKerningsOfTheFile) {
    if (std::string(FIT_PYTHON).empty())
        GTEST_SKIP() << "no python3 with Pillow";
    TempDir dir;
    const std::string chars = "AVTaeo .";
    // The output is one "code advance" pair per character and then the kerning as a last number;
    // the parsing below relies on that order. The script also saves an empty 64 by 64 image, the
    // page that the font file names.
    WriteBytes(dir / "advances.py",
               "import sys\n"
               "from PIL import ImageFont\n"
               "font = ImageFont.truetype(sys.argv[1], 20, layout_engine=ImageFont.Layout.RAQM)\n"
               "for c in sys.argv[2]:\n"
               "    print(ord(c), round(font.getlength(c)))\n"
               "print(round(font.getlength('AV') - font.getlength('A') - font.getlength('V')))\n"
               "ImageFont.Image.new('L', (64, 64)).save(sys.argv[3])\n");
    ToolRun run =
        RunProgram(dir.Path(), FIT_PYTHON, {"advances.py", DEJAVU_SANS, chars, "page0.png"});
    ASSERT_EQ(run.exit, 0) << run.err;
    std::istringstream in(run.out);
    std::map<char, int> advance;
    std::string fnt =
        "info face=\"DejaVu Sans\" size=20 unicode=1\n"
        "common lineHeight=24 base=19 scaleW=64 scaleH=64 pages=1\n"
        "page id=0 file=\"page0.png\"\n"
        "chars count=" +
        std::to_string(chars.size()) + "\n";
    for (size_t i = 0; i < chars.size(); i++) {
        // The code has to be read before it can serve as the key for the advance that follows it.
        // Since C++17 the operands of >> are evaluated left to right, which makes the single
        // statement work. The cast to char is enough because the characters are all ASCII.
        int code = 0;
        in >> code >> advance[(char)code];
        // The glyph box (8 wide, offset 1) is the same for all the characters and unrelated to
        // xadvance, so a width taken from boxes would not match the sums expected below.
        fnt += "char id=" + std::to_string(code) +
               " x=0 y=0 width=8 height=12 xoffset=1 "
               "yoffset=4 xadvance=" +
               std::to_string(advance[(char)code]) + " page=0 chnl=15\n";
    }
    int kernAV = 0;
    in >> kernAV;
    // With a kerning of 0 the cases below could not tell a font that applies the pair from one
    // that ignores it.
    ASSERT_LT(kernAV, 0) << "DejaVu Sans kerns A and V";
    // 65 and 86 are the codes of A and V, in that order; the pair V, A is not listed.
    fnt += "kernings count=1\nkerning first=65 second=86 amount=" + std::to_string(kernAV) + "\n";
    WriteBytes(dir / "game.fnt", fnt);

    std::string problem;
    // The size argument is 0 here: the expected widths come from the xadvance values in the file,
    // with no scaling.
    auto font = OpenFitFont(dir / "game.fnt", 0, &problem);
    ASSERT_TRUE(font) << problem;
    struct Case {
        std::string text;
        int expected;
    };
    // With advances of 14 for both letters and a kerning of -1, "AV" is 27 and "VA" 28. "AVAVA"
    // holds the pair A, V twice, so it is 3 * 14 + 2 * 14 - 2 = 68.
    const Case cases[] = {
        {"AV", advance['A'] + advance['V'] + kernAV},
        {"VA", advance['V'] + advance['A']},  // no pair in this order
        {"AVAVA", 3 * advance['A'] + 2 * advance['V'] + 2 * kernAV},
        {"Tea. oo", advance['T'] + advance['e'] + advance['a'] + advance['.'] + advance[' '] +
                        2 * advance['o']},
    };
    // The advances are whole pixels, so the result has to be exact: 27 pixels are 1728 in 1/64
    // pixel.
    for (const Case& c : cases)
        EXPECT_EQ(Widest(*font, c.text), c.expected * 64) << c.text;

    FitBox box;
    FitMeasurer measurer(*font, box);
    EXPECT_EQ(measurer.Measure("Tea").missing, "");
    // The missing characters come in order of their codes, not of their appearance: Z stands
    // before f and r although the text has it after them. The result is Windows-1252 like the
    // text, with \xEB as one byte.
    EXPECT_EQ(measurer.Measure("Tea for Zo\xEB").missing, "Zfr\xEB");
}

TEST(FitBitmapFont, AFileThatIsNoBMFontTextIsRefusedNamingIt) {
    TempDir dir;
    // The length is passed because the last byte is zero, where a string built from the bare
    // literal would end.
    WriteBytes(dir / "binary.fnt", std::string("BMF\x03\x01\x00", 6));
    std::string problem;
    EXPECT_FALSE(OpenFitFont(dir / "binary.fnt", 0, &problem));
    // The whole path has to be in the message, not just the file name.
    EXPECT_NE(problem.find(dir / "binary.fnt"), std::string::npos) << problem;
    EXPECT_FALSE(OpenFitFont(dir / "missing.ttf", 16, &problem));
    EXPECT_NE(problem.find("missing.ttf: the font file is missing"), std::string::npos) << problem;
    // This file exists, so it gets past the check for a missing file and has to be refused for its
    // content.
    WriteBytes(dir / "junk.ttf", "not a font");
    EXPECT_FALSE(OpenFitFont(dir / "junk.ttf", 16, &problem));
    EXPECT_NE(problem.find("is not a font"), std::string::npos) << problem;
}

// Every character 10 pixels wide, except '#', which the font lacks.
class TenPixelFont : public FitFont {
public:
    // penAfter[i] is the pen position after character i, counted from the start of the run, not
    // the character's own advance. "ab#" gives 640, 1280, 1280.
    void Measure(const uint32_t* chars, size_t count, int64_t* penAfter) override {
        int64_t pen = 0;
        for (size_t i = 0; i < count; i++) {
            pen += chars[i] == '#' ? 0 : 640;  // a lacking glyph advances nothing
            penAfter[i] = pen;
        }
    }
    bool HasChar(uint32_t codePoint) const override { return codePoint != '#'; }
    int64_t LineHeight() const override { return 12 * 64; }
    int64_t Ascent() const override { return 10 * 64; }
    void Place(const uint32_t*, size_t, std::vector<FitPlacedGlyph>& glyphs) override {
        glyphs.clear();  // measuring only
    }
};

TEST(FitWrapping, LinesBreakAtSpacesWithinTheBoxAndAtEveryLineBreak) {
    struct Case {
        const char* text;
        uint32_t width;
        uint32_t maxLines;
        std::vector<std::string> lines;
        uint32_t widthPx;
        bool tooWide;
        bool tooManyLines;
    };
    // A width or a line count of 0 sets no limit. "one two" is 7 characters, so it fits 70 pixels
    // exactly, while at 69 it breaks and the three lines exceed the 2 allowed. A word wider than
    // the box stays whole and sets tooWide. An empty text has no lines, but three spaces give one
    // empty line, and a final line break opens another.
    const Case cases[] = {
        {"", 50, 1, {}, 0, false, false},
        {"one two three", 70, 2, {"one two", "three"}, 70, false, false},
        {"one two three", 69, 2, {"one", "two", "three"}, 50, false, true},
        {"a supercalifragilistic b", 50, 0, {"a", "supercalifragilistic", "b"}, 200, true, false},
        {"abc   ", 30, 1, {"abc"}, 30, false, false},            // trailing spaces hang
        {"abc   def", 50, 0, {"abc", "def"}, 30, false, false},  // and so do those at a wrap
        {"abc   def", 90, 0, {"abc   def"}, 90, false, false},
        {"  ab", 40, 1, {"  ab"}, 40, false, false},  // leading spaces are the translator's
        {"a\n\nb\n", 10, 4, {"a", "", "b", ""}, 10, false, false},
        {"a\r\nb c", 10, 2, {"a", "b", "c"}, 10, false, true},
        {"   ", 10, 1, {""}, 0, false, false},
        {"no limit at all here", 0, 0, {"no limit at all here"}, 200, false, false},
    };
    TenPixelFont font;
    for (const Case& c : cases) {
        FitBox box;
        box.widthPx = c.width;
        box.maxLines = c.maxLines;
        FitMeasurer measurer(font, box);
        FitResult result = measurer.Measure(c.text);
        std::vector<std::string> lines;
        // start and end are byte offsets into the text passed to Measure, with end exclusive.
        // Spaces that hang at a wrap or at the end lie outside this range, so "abc   " gives
        // "abc".
        for (const FitLine& line : measurer.Lines())
            lines.push_back(std::string(c.text + line.start, line.end - line.start));
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(result.lines, c.lines.size()) << c.text;
        EXPECT_EQ(result.widthPx, c.widthPx) << c.text;
        EXPECT_EQ(result.tooWide, c.tooWide) << c.text;
        EXPECT_EQ(result.tooManyLines, c.tooManyLines) << c.text;
        // Neither the spaces nor the CR and LF in the cases may be reported as missing.
        EXPECT_TRUE(result.missing.empty()) << c.text;
    }
}

TEST(FitWrapping, MissingCharactersAreNamedOnceAndLineBreaksAreNotAmongThem) {
    TenPixelFont font;
    FitBox box;
    FitMeasurer measurer(font, box);
    FitResult result = measurer.Measure("#1 and #2\n#");
    EXPECT_EQ(result.missing, "#");
    // This box has no limits, so the missing character alone keeps the text from fitting.
    EXPECT_FALSE(result.Fits());
    EXPECT_TRUE(measurer.Measure("a\r\nb").Fits());
}

}  // namespace
