// Bitmap fonts in the BMFont text form (".fnt"): "char id=.. xadvance=.."
// lines give each character's advance, "kerning first=.. second=.. amount=.."
// lines the pairs, "common lineHeight=.. base=.." the line, "page id=..
// file=.." the page images (beside the .fnt) that hold the pictures, read
// only when a text is drawn. Ids are code points.
#pragma once

#include "src/Fit/FitFont.h"

std::unique_ptr<FitFont> OpenBitmapFont(const std::string& path, std::string* problem);
