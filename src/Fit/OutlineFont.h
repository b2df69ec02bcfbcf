// TrueType and OpenType fonts: FreeType loads the face at a pixel size,
// HarfBuzz shapes each line (kerning, ligatures, marks) from it.
#pragma once

#include "src/Fit/FitFont.h"

std::unique_ptr<FitFont> OpenOutlineFont(const std::string& path, uint32_t sizePx,
                                         std::string* problem);
