#include "src/Fit/OutlineFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

class OutlineFont : public FitFont {
public:
    ~OutlineFont() override {
        if (buffer)
            hb_buffer_destroy(buffer);
        if (font)
            hb_font_destroy(font);
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    // "" when the face is loaded at the size, else the fault.
    std::string Load(const std::string& path, uint32_t sizePx) {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            return "FreeType could not start";
        }
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
            face = nullptr;
            return "is not a font FreeType can read";
        }
        if (FT_Set_Pixel_Sizes(face, 0, sizePx) != 0)
            return "cannot be set to " + std::to_string(sizePx) + " pixels";
        // Positions at this size, unhinted, in 1/64 pixel: the layout the
        // game's own shaping gives. The scale comes from FreeType's size; the
        // advances are read by HarfBuzz's own font functions, which cache
        // what FreeType would load glyph by glyph (several times faster).
        font = hb_ft_font_create_referenced(face);
        hb_ot_font_set_funcs(font);
        buffer = hb_buffer_create();
        if (!hb_buffer_allocation_successful(buffer))
            return "could not be shaped (out of memory)";
        return "";
    }

    // Words are shaped once and their pen positions kept: game texts repeat
    // their words, and shaping is the costly part of measuring. A space
    // advances by its own width; text in the Windows-1252 scripts neither
    // joins nor kerns across it in the fonts games use.
    void Measure(const uint32_t* chars, size_t count, int64_t* penAfter) override {
        int64_t pen = 0;
        size_t i = 0;
        while (i < count) {
            if (chars[i] == ' ') {
                pen += SpaceAdvance();
                penAfter[i++] = pen;
                continue;
            }
            size_t end = i;
            while (end < count && chars[end] != ' ')
                end++;
            const std::vector<int32_t>& word = ShapedWord(chars + i, end - i);
            for (size_t k = 0; k < word.size(); k++)
                penAfter[i + k] = pen + word[k];
            pen += word.back();
            i = end;
        }
    }

    bool HasChar(uint32_t codePoint) const override {
        return FT_Get_Char_Index(face, codePoint) != 0;
    }

    int64_t LineHeight() const override { return face->size->metrics.height; }
    int64_t Ascent() const override { return face->size->metrics.ascender; }

    // The same words and spaces as Measure, so that the glyphs end where the
    // measured pen does; a word is shaped again here, as drawing is for the
    // one text shown.
    void Place(const uint32_t* chars, size_t count, std::vector<FitPlacedGlyph>& glyphs) override {
        glyphs.clear();
        int64_t pen = 0;
        size_t i = 0;
        while (i < count) {
            if (chars[i] == ' ') {
                pen += SpaceAdvance();
                i++;
                continue;
            }
            size_t end = i;
            while (end < count && chars[end] != ' ')
                end++;
            ShapeWord(chars + i, end - i);
            unsigned glyphCount = 0;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &glyphCount);
            const hb_glyph_position_t* positions =
                hb_buffer_get_glyph_positions(buffer, &glyphCount);
            for (unsigned g = 0; g < glyphCount; g++) {
                FitPlacedGlyph glyph;
                glyph.charIndex = i + infos[g].cluster;
                glyph.x = pen + positions[g].x_offset;
                glyph.y = positions[g].y_offset;
                glyph.image = Image(infos[g].codepoint);
                glyphs.push_back(glyph);
                pen += positions[g].x_advance;
            }
            i = end;
        }
    }

private:
    // Pen positions after each character of the word, shaped alone.
    const std::vector<int32_t>& ShapedWord(const uint32_t* chars, size_t count) {
        wordKey.assign(chars, chars + count);
        auto found = words.find(wordKey);
        if (found != words.end())
            return found->second;
        if (words.size() >= kMaxCachedWords)
            words.clear();
        std::vector<int32_t>& pens = words[wordKey];
        Shape(chars, count, pens);
        return pens;
    }

    int32_t SpaceAdvance() {
        if (spaceAdvance < 0) {
            std::vector<int32_t> pens;
            uint32_t space = ' ';
            Shape(&space, 1, pens);
            spaceAdvance = pens[0];
        }
        return spaceAdvance;
    }

    void ShapeWord(const uint32_t* chars, size_t count) {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf32(buffer, chars, (int)count, 0, (int)count);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
    }

    // The glyph's picture as FreeType renders it at the face's size, kept.
    const FitGlyphImage* Image(uint32_t glyphIndex) {
        auto cached = images.find(glyphIndex);
        if (cached != images.end())
            return cached->second.coverage.empty() ? nullptr : &cached->second;
        FitGlyphImage& image = images[glyphIndex];
        if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            return nullptr;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0)
            return nullptr;
        image.left = face->glyph->bitmap_left;
        image.top = face->glyph->bitmap_top;
        image.width = (int)bitmap.width;
        image.height = (int)bitmap.rows;
        image.coverage.resize((size_t)image.width * (size_t)image.height);
        for (int row = 0; row < image.height; row++) {
            const unsigned char* from = bitmap.buffer + (ptrdiff_t)row * bitmap.pitch;
            std::copy(from, from + image.width, &image.coverage[(size_t)row * (size_t)image.width]);
        }
        return &image;
    }

    void Shape(const uint32_t* chars, size_t count, std::vector<int32_t>& pens) {
        ShapeWord(chars, count);
        unsigned glyphCount = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &glyphCount);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &glyphCount);
        // Each glyph's advance belongs to the character that starts its
        // cluster; the other characters of a ligature add nothing.
        pens.assign(count, 0);
        for (unsigned g = 0; g < glyphCount; g++)
            pens[infos[g].cluster] += positions[g].x_advance;
        for (size_t i = 1; i < count; i++)
            pens[i] += pens[i - 1];
    }

    static constexpr size_t kMaxCachedWords = 1 << 18;

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    std::u32string wordKey;
    std::unordered_map<std::u32string, std::vector<int32_t>> words;
    int32_t spaceAdvance = -1;
    std::unordered_map<uint32_t, FitGlyphImage> images;  // by glyph index
};

}  // namespace

std::unique_ptr<FitFont> OpenOutlineFont(const std::string& path, uint32_t sizePx,
                                         std::string* problem) {
    auto font = std::make_unique<OutlineFont>();
    std::string fault = font->Load(path, sizePx);
    if (fault.empty())
        return font;
    *problem = path + ": " + fault;
    return nullptr;
}
