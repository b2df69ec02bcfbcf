#include "src/Fit/OutlineFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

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
        // Positions come from the face's outlines at this size, unhinted, in
        // 1/64 pixel: the layout the game's own shaping gives.
        font = hb_ft_font_create_referenced(face);
        buffer = hb_buffer_create();
        if (!hb_buffer_allocation_successful(buffer))
            return "could not be shaped (out of memory)";
        return "";
    }

    void Measure(const uint32_t* chars, size_t count, int32_t* penAfter) override {
        if (count == 0)
            return;
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf32(buffer, chars, (int)count, 0, (int)count);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned glyphCount = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &glyphCount);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &glyphCount);
        // Each glyph's advance belongs to the character that starts its
        // cluster; the other characters of a ligature add nothing.
        clusterAdvance.assign(count, 0);
        for (unsigned g = 0; g < glyphCount; g++)
            clusterAdvance[infos[g].cluster] += positions[g].x_advance;
        int32_t pen = 0;
        for (size_t i = 0; i < count; i++) {
            pen += clusterAdvance[i];
            penAfter[i] = pen;
        }
    }

    bool HasChar(uint32_t codePoint) const override {
        return FT_Get_Char_Index(face, codePoint) != 0;
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    std::vector<int32_t> clusterAdvance;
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
