// Files of fit box tests: settings lines with CR LF, and a bitmap font of the
// letters and the space whose glyphs are blocks on a page image.
#pragma once

#include <wx/image.h>

#include <fstream>
#include <string>
#include <vector>

inline void WriteCrLf(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines)
        out << line << "\r\n";
}

// folder/letters.fnt and its page: each letter advances 8 pixels and is a
// 6 by 9 block one pixel right of the pen and one below the line's top
// (lines 12 pixels apart, baseline 10 below the top). No other character.
inline std::string WriteLetterFont(const std::string& folder) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // White glyphs on a transparent page, as font builders write them.
    wxImage page((int)letters.size() * 8, 12, true);
    page.InitAlpha();
    for (int y = 0; y < page.GetHeight(); y++) {
        for (int x = 0; x < page.GetWidth(); x++)
            page.SetAlpha(x, y, 0);
    }
    std::vector<std::string> lines = {"info face=\"Letters\" size=12",
                                      "common lineHeight=12 base=10 scaleW=512 scaleH=12 pages=1",
                                      "page id=0 file=\"letters_0.png\"",
                                      "chars count=" + std::to_string(letters.size() + 1),
                                      "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 "
                                      "xadvance=8 page=0"};
    for (size_t i = 0; i < letters.size(); i++) {
        for (int y = 1; y < 10; y++) {
            for (int x = 0; x < 6; x++) {
                page.SetAlpha((int)i * 8 + x, y, 255);
                page.SetRGB((int)i * 8 + x, y, 255, 255, 255);
            }
        }
        lines.push_back("char id=" + std::to_string((int)letters[i]) +
                        " x=" + std::to_string(i * 8) +
                        " y=1 width=6 height=9 xoffset=1 yoffset=1 xadvance=8 page=0");
    }
    WriteCrLf(folder + "letters.fnt", lines);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    page.SaveFile(folder + "letters_0.png", wxBITMAP_TYPE_PNG);
    return folder + "letters.fnt";
}
