// The fit boxes of a project: per group, the game's font and the box its
// texts must fit into. They live in the text folder's FitBoxes.ini, a keyed
// settings file of its own (the files the store reads never change because
// of them), one section per box:
//
//   [Box_0]
//   Group,35=Menu
//   Font,35=fonts/DejaVuSans.ttf      (relative to the project file's folder)
//   Size,13=16                        (pixels; outline fonts only)
//   Width,13=200                      (pixels; 0: no limit)
//   Lines,13=2                        (0: no limit)
//
// A project without the file has no boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FitBox {
    std::string group;
    std::string font;  // as written in the file
    uint32_t sizePx = 0;
    uint32_t widthPx = 0;
    uint32_t maxLines = 0;
};

// The path of the box file of a text folder (which ends in a separator).
std::string FitBoxesPath(const std::string& textFolder);

// Reads the boxes of the text folder into boxes. "" when they were read (a
// missing file gives none), else one line naming the file and the fault: a
// file that cannot be read whole, a box without group or font, an outline
// font without size, a group with two boxes.
std::string ReadFitBoxes(const std::string& textFolder, std::vector<FitBox>& boxes);

// Writes the boxes into the text folder's box file, replacing it whole (a
// failed write leaves the old one); no boxes: the file is removed, so that a
// project without boxes has no such file. "" when done, else one line naming
// the file.
std::string WriteFitBoxes(const std::string& textFolder, const std::vector<FitBox>& boxes);

// The font file of a box: its path taken from the project file's folder
// unless it is absolute.
std::string FitFontPath(const std::string& projectPath, const FitBox& box);

// Whether the font path names a BMFont text file (".fnt"), not an outline font.
bool IsBitmapFontPath(const std::string& fontPath);
