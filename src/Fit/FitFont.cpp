/*
 * Chooses the kind of font by the path's ending, once the path is known to be a regular file, and
 * holds the one page reader that all bitmap fonts share.
 */
#include "src/Fit/FitFont.h"

#include <filesystem>

#include "src/Fit/BitmapFont.h"
#include "src/Fit/FitBoxes.h"
#include "src/Fit/OutlineFont.h"

namespace {

FitPageReader g_pageReader = nullptr;

}  // namespace

void SetFitPageReader(FitPageReader reader) {
    g_pageReader = reader;
}

FitPageReader GetFitPageReader() {
    return g_pageReader;
}

std::unique_ptr<FitFont> OpenFitFont(const std::string& path, uint32_t sizePx,
                                     std::string* problem) {
    // A FIFO or device would block the reader, a folder fails obscurely.
    std::error_code error;
    // With the error_code argument a missing path gives false rather than an exception.
    if (!std::filesystem::is_regular_file(path, error)) {
        *problem = path + ": the font file is missing or not a regular file";
        return nullptr;
    }
    if (IsBitmapFontPath(path))
        return OpenBitmapFont(path, problem);
    return OpenOutlineFont(path, sizePx, problem);
}
