// The store's texts listed group by group, the order in which the language
// files and the headers list them.
#pragma once

#include <vector>

#include "src/XTexts/XTexts.h"

// One list per group index, each in store order, then one more list: the
// texts whose groupID names no group, so that they are written after every
// group instead of being dropped.
std::vector<std::vector<const TextEntry*>> GroupTexts(const XTexts& store);
