// Lines that a version-control system's line merge leaves in a file it could
// not merge: "<<<<<<< ours", "=======", ">>>>>>> theirs" (and "||||||| base"
// in its three-way style). A file holding them holds both sides of a change
// and is no file of this program: every reader refuses it, since reading it
// would keep one side and drop the other without a word.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether the line (its bytes, without line end) is one of those markers.
bool IsConflictMarkerLine(const char* line, size_t length);

// The 1-based number of the first marker line in text (lines end at LF; a CR
// before it is ignored), or 0 when there is none.
uint32_t FindConflictMarkerLine(const char* text, size_t length);
