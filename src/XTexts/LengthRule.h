// The one rule for a translation's length against its group's limits, used by
// the editor's counters and marks, the check, the import and the replace.
#pragma once

#include <cstddef>

#include "src/XTexts/XTexts.h"

// Is a translation of length characters within group's limits? A minimum or
// maximum of 0 is no limit; a text without a group has none.
inline bool WithinGroupLimits(size_t length, const TextGroup* group) {
    return group == nullptr || (length >= group->min && (group->max == 0 || length <= group->max));
}
