#include "Common/File/ConflictMarkers.h"

#include <cstring>

namespace {

// The marker and whether text must follow it after a space: Git writes
// "=======" alone, and the others with the side's label.
struct Marker {
    const char* text;
    bool labelled;
};

const Marker kMarkers[] = {
    {"<<<<<<<", true}, {">>>>>>>", true}, {"|||||||", true}, {"=======", false}};

}  // namespace

bool IsConflictMarkerLine(const char* line, size_t length) {
    if (length < 7 || std::strchr("<>|=", line[0]) == nullptr)
        return false;
    for (const Marker& marker : kMarkers) {
        if (std::memcmp(line, marker.text, 7) != 0)
            continue;
        if (!marker.labelled)
            return true;
        // A marker without label ends the line; one with a label has a space.
        return length == 7 || line[7] == ' ';
    }
    return false;
}

uint32_t FindConflictMarkerLine(const char* text, size_t length) {
    uint32_t number = 1;
    for (size_t start = 0; start < length; number++) {
        const char* feed = (const char*)std::memchr(text + start, '\n', length - start);
        size_t end = feed ? (size_t)(feed - text) : length;
        size_t lineLength = end - start;
        if (lineLength > 0 && text[end - 1] == '\r')
            lineLength--;
        if (IsConflictMarkerLine(text + start, lineLength))
            return number;
        start = end + 1;
    }
    return 0;
}
