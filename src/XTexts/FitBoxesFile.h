// The name of the text folder's fit box file (FitBoxes.ini): the boxes that
// give a group's texts a font, a width in pixels and a number of lines. It
// sits beside Languages.ini, so no language may take its name as File value.
#pragma once

constexpr const char* FIT_BOXES_BASE = "FitBoxes";
