/*
 * Reads a BMFont text file into lookup tables and lays out text from them one code point at a
 * time, without shaping. OpenBitmapFont runs Load once, which sorts the lines by their first word
 * into characters, kerning pairs, line metrics and page names. Measure and Place then add up the
 * same kernings and advances, so their pens agree. Only Place needs pictures: Image cuts a
 * character from its page, and Page has that page read. Both remember failures as well as results,
 * so the page reader has to be set before the first Place.
 */
#include "src/Fit/BitmapFont.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace {

// The "key=value" pairs of one line; values may be quoted.
std::unordered_map<std::string, std::string> LineFields(const std::string& line) {
    std::unordered_map<std::string, std::string> fields;
    // Starting at the first space leaves out the tag: "char id=65 x=3" gives id and x. A line
    // without a space gives no fields.
    size_t pos = line.find(' ');
    while (pos != std::string::npos && pos < line.size()) {
        pos = line.find_first_not_of(" \t\r", pos);
        if (pos == std::string::npos)
            break;
        size_t equals = line.find('=', pos);
        if (equals == std::string::npos)
            break;
        std::string key = line.substr(pos, equals - pos);
        size_t start = equals + 1;
        size_t end;
        if (start < line.size() && line[start] == '"') {
            // A quoted value may hold spaces. Without a closing quote it runs to the end of the
            // line, and pos becomes npos, which ends the loop.
            end = line.find('"', start + 1);
            fields[key] = line.substr(start + 1, end == std::string::npos ? end : end - start - 1);
            pos = end == std::string::npos ? end : end + 1;
        } else {
            // "\r" ends a value too: the file is read in binary, so CRLF lines still carry it.
            end = line.find_first_of(" \t\r", start);
            fields[key] = line.substr(start, end == std::string::npos ? end : end - start);
            pos = end;
        }
    }
    return fields;
}

// A missing key and a value that does not start with a number both read as 0, so a caller that
// must tell absent from 0 has to test count() first.
int32_t Field(const std::unordered_map<std::string, std::string>& fields, const char* key) {
    auto found = fields.find(key);
    return found == fields.end() ? 0 : (int32_t)std::strtol(found->second.c_str(), nullptr, 10);
}

// Where a character's picture is on its page, and how it sits on the line.
struct BitmapChar {
    int32_t advance = 0;  // 1/64 pixel
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t xOffset = 0, yOffset = 0;  // from the pen, and from the line's top
    int32_t page = 0;
};

// The image pointers given out by Place point into the images map, whose elements stay where they
// are when it grows and are not erased, so they are valid as long as the font lives.
class BitmapFont : public FitFont {
public:
    // "" when the file gave at least one character, else the fault.
    std::string Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return "cannot be read";
        size_t slash = path.find_last_of('/');
        folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        std::string line;
        while (std::getline(in, line)) {
            // The whole first word is compared, so "chars count=.." and "kernings count=.." match
            // no tag and are passed over.
            std::string tag = line.substr(0, line.find(' '));
            if (tag == "char") {
                auto fields = LineFields(line);
                // Without this test a line lacking an id would be stored as code point 0. A
                // repeated id replaces the earlier character.
                if (fields.count("id"))
                    chars[(uint32_t)Field(fields, "id")] = CharOf(fields);
            } else if (tag == "kerning") {
                auto fields = LineFields(line);
                kernings[PairKey((uint32_t)Field(fields, "first"),
                                 (uint32_t)Field(fields, "second"))] = Field(fields, "amount") * 64;
            } else if (tag == "common") {
                auto fields = LineFields(line);
                lineHeight = Field(fields, "lineHeight");
                base = Field(fields, "base");
            } else if (tag == "page") {
                auto fields = LineFields(line);
                int32_t id = Field(fields, "id");
                // The bound keeps a wild id from growing the vector without limit. Ids that are
                // skipped leave empty names, which Page treats as no page.
                if (id >= 0 && id < kMaxPages) {
                    if (pageFiles.size() <= (size_t)id)
                        pageFiles.resize((size_t)id + 1);
                    pageFiles[(size_t)id] = fields["file"];
                }
            }
        }
        // The loop also ends at the normal end of the file, which sets only eof and fail; bad
        // means that reading itself failed.
        if (in.bad())
            return "cannot be read to its end";
        if (chars.empty())
            return "holds no \"char\" lines: not a BMFont text file";
        return "";
    }

    // With advances of 10 and 9 pixels and a kerning of -1 between them, penAfter is 640, then 640
    // - 64 + 576 = 1152. The kerning counts towards the second character.
    void Measure(const uint32_t* text, size_t count, int64_t* penAfter) override {
        int64_t pen = 0;
        for (size_t i = 0; i < count; i++) {
            pen += Kerning(text, i) + Advance(text[i]);
            penAfter[i] = pen;
        }
    }

    bool HasChar(uint32_t codePoint) const override { return chars.count(codePoint) != 0; }

    int64_t LineHeight() const override { return (int64_t)lineHeight * 64; }
    int64_t Ascent() const override { return (int64_t)base * 64; }

    void Place(const uint32_t* text, size_t count, std::vector<FitPlacedGlyph>& glyphs) override {
        glyphs.clear();
        int64_t pen = 0;
        for (size_t i = 0; i < count; i++) {
            // Kerning moves the pen before the glyph is placed and the advance moves it after, in
            // step with Measure. A character without a picture still gets its entry, with a null
            // image.
            pen += Kerning(text, i);
            FitPlacedGlyph glyph;
            glyph.charIndex = i;
            glyph.x = pen;
            glyph.image = Image(text[i]);
            glyphs.push_back(glyph);
            pen += Advance(text[i]);
        }
    }

private:
    static constexpr int32_t kMaxPages = 256;

    // The first character fills the high 32 bits, so (65, 86) and (86, 65) have different keys.
    // The cast must come before the shift, as a 32-bit value cannot be shifted by 32.
    static uint64_t PairKey(uint32_t first, uint32_t second) {
        return (uint64_t)first << 32 | second;
    }

    static BitmapChar CharOf(const std::unordered_map<std::string, std::string>& fields) {
        BitmapChar c;
        c.advance = Field(fields, "xadvance") * 64;
        c.x = Field(fields, "x");
        c.y = Field(fields, "y");
        c.width = Field(fields, "width");
        c.height = Field(fields, "height");
        c.xOffset = Field(fields, "xoffset");
        c.yOffset = Field(fields, "yoffset");
        c.page = Field(fields, "page");
        return c;
    }

    int64_t Advance(uint32_t codePoint) const {
        auto found = chars.find(codePoint);
        return found == chars.end() ? 0 : found->second.advance;
    }

    // The kerning added before text[i].
    int64_t Kerning(const uint32_t* text, size_t i) const {
        // The first character has no left neighbour, and text[i - 1] would lie before the text.
        if (i == 0 || kernings.empty())
            return 0;
        auto found = kernings.find(PairKey(text[i - 1], text[i]));
        return found == kernings.end() ? 0 : found->second;
    }

    // The character's picture cut from its page, made on first use.
    const FitGlyphImage* Image(uint32_t codePoint) {
        auto cached = images.find(codePoint);
        if (cached != images.end())
            return cached->second.coverage.empty() ? nullptr : &cached->second;
        // The entry is made before anything can fail. Its coverage stays empty on each early
        // return below, which the check above reads as "no picture", so the work is not repeated.
        FitGlyphImage& image = images[codePoint];
        auto found = chars.find(codePoint);
        const FitGlyphImage* page = found == chars.end() ? nullptr : Page(found->second.page);
        if (page == nullptr)
            return nullptr;
        const BitmapChar& c = found->second;
        // A picture reaching over the page's edge is clipped: at x 250 with width 10 on a page 256
        // wide, 6 columns remain.
        int32_t width = std::max(0, std::min(c.width, page->width - c.x));
        int32_t height = std::max(0, std::min(c.height, page->height - c.y));
        if (c.x < 0 || c.y < 0 || width == 0 || height == 0)
            return nullptr;
        image.left = c.xOffset;
        // yOffset counts down from the line's top, while top counts up from the baseline: base 26
        // and yOffset 6 give 20.
        image.top = base - c.yOffset;
        image.width = width;
        image.height = height;
        image.coverage.resize((size_t)width * (size_t)height);
        for (int32_t row = 0; row < height; row++) {
            const uint8_t* from =
                &page->coverage[(size_t)(c.y + row) * (size_t)page->width + (size_t)c.x];
            std::copy(from, from + width, &image.coverage[(size_t)row * (size_t)width]);
        }
        return &image;
    }

    const FitGlyphImage* Page(int32_t id) {
        if (id < 0 || (size_t)id >= pageFiles.size() || pageFiles[(size_t)id].empty())
            return nullptr;
        if (pages.size() < pageFiles.size())
            pages.resize(pageFiles.size());
        // The pages are held by pointer, so a page's address does not depend on where the vector
        // keeps its elements.
        std::unique_ptr<FitGlyphImage>& page = pages[(size_t)id];
        if (!page) {
            page = std::make_unique<FitGlyphImage>();
            FitPageReader reader = GetFitPageReader();
            // The size must match exactly, since Image computes its offsets into coverage from
            // width and height. Cleared coverage marks the page as failed, and it is not read
            // again.
            if (reader == nullptr || !reader(folder + pageFiles[(size_t)id], *page) ||
                page->coverage.size() != (size_t)page->width * (size_t)page->height)
                page->coverage.clear();
        }
        return page->coverage.empty() ? nullptr : page.get();
    }

    std::unordered_map<uint32_t, BitmapChar> chars;
    std::unordered_map<uint64_t, int32_t> kernings;  // 1/64 pixel, added before second
    int32_t lineHeight = 0;
    int32_t base = 0;
    std::string folder;  // of the .fnt file: page paths are taken from it
    std::vector<std::string> pageFiles;
    std::vector<std::unique_ptr<FitGlyphImage>> pages;  // read on first use
    std::unordered_map<uint32_t, FitGlyphImage> images;
};

}  // namespace

// problem is written only on failure and must not be null then.
std::unique_ptr<FitFont> OpenBitmapFont(const std::string& path, std::string* problem) {
    auto font = std::make_unique<BitmapFont>();
    std::string fault = font->Load(path);
    if (fault.empty())
        return font;
    *problem = path + ": " + fault;
    return nullptr;
}
