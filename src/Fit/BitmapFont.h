// Bitmap fonts in the BMFont text form (".fnt"): "char id=.. xadvance=.."
// lines give each character's advance, "kerning first=.. second=.. amount=.."
// lines the pairs. Ids are code points. The page images hold the pictures
// only, which measuring does not need.
#pragma once

#include "src/Fit/FitFont.h"

std::unique_ptr<FitFont> OpenBitmapFont(const std::string& path, std::string* problem);
