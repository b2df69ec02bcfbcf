#include "resources/EmbeddedImages.h"

#include <cctype>

namespace {

// Image names are plain ASCII, so a byte-wise comparison without regard to
// case is all that is needed (and behaves the same on every platform).
bool SameNameIgnoringCase(const char* a, const char* b) {
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (std::toupper((unsigned char)*a) != std::toupper((unsigned char)*b))
            return false;
    return *a == *b;
}

}  // namespace

const EmbeddedImage* FindEmbeddedImage(const char* name) {
    if (name == nullptr)
        return nullptr;
    for (unsigned i = 0; i < kEmbeddedImageCount; ++i)
        if (SameNameIgnoringCase(kEmbeddedImages[i].name, name))
            return &kEmbeddedImages[i];
    return nullptr;
}
