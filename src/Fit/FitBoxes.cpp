/*
 * Turns the box file into checked FitBox values and back, and answers questions about a box's font
 * path. Reading stops at the first faulty box, while writing numbers the sections afresh from
 * Box_0 and does not repeat the checks.
 */
#include "src/Fit/FitBoxes.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>

#include "Common/File/RDb.h"
#include "src/XTexts/FitBoxesFile.h"
#include "src/XTexts/ReadRefusal.h"

namespace {

std::string BoxProblem(const std::string& path, const RDbSection& section,
                       const std::string& fault) {
    return path + ": [" + section.Name() + "] " + fault;
}

}  // namespace

std::string FitBoxesPath(const std::string& textFolder) {
    return textFolder + FIT_BOXES_BASE + ".ini";
}

std::string ReadFitBoxes(const std::string& textFolder, std::vector<FitBox>& boxes) {
    boxes.clear();
    std::string path = FitBoxesPath(textFolder);
    RDb db;
    db.Read(path.c_str(), RDB_INI);
    std::string refusal = ReadRefusal(path, db);
    if (!refusal.empty())
        return refusal;
    // Groups seen so far, to catch a second box for the same one.
    std::set<std::string> groups;
    for (uint32_t s = 0; s < db.SectionCount(); s++) {
        RDbSection& section = db.Section(s);
        std::string name = section.Name();
        if (name == "FILE_INFO")
            continue;
        FitBox box;
        box.group = db.GetString("Group", name.c_str(), "");
        box.font = db.GetString("Font", name.c_str(), "");
        int32_t size = db.GetS32("Size", name.c_str(), 0);
        int32_t width = db.GetS32("Width", name.c_str(), 0);
        int32_t lines = db.GetS32("Lines", name.c_str(), 0);
        // Checked while still signed: as uint32_t, -1 would become 4294967295 and pass for a huge
        // limit.
        if (size < 0 || width < 0 || lines < 0)
            return BoxProblem(path, section, "holds a negative Size, Width or Lines");
        box.sizePx = (uint32_t)size;
        box.widthPx = (uint32_t)width;
        box.maxLines = (uint32_t)lines;
        if (box.group.empty())
            return BoxProblem(path, section, "names no Group");
        if (box.font.empty())
            return BoxProblem(path, section, "names no Font");
        // Size may be left out for a ".fnt" font only, as its pictures have a fixed size.
        if (box.sizePx == 0 && !IsBitmapFontPath(box.font))
            return BoxProblem(path, section, "gives the outline font no Size in pixels");
        // insert reports false when the group is already there. On this and the other box faults,
        // boxes keeps those read before it.
        if (!groups.insert(box.group).second)
            return BoxProblem(path, section, "is a second box of group \"" + box.group + "\"");
        boxes.push_back(box);
    }
    return "";
}

std::string WriteFitBoxes(const std::string& textFolder, const std::vector<FitBox>& boxes) {
    std::string path = FitBoxesPath(textFolder);
    if (boxes.empty()) {
        // Removing a file that does not exist sets no error, so saving no boxes twice succeeds
        // both times.
        std::error_code error;
        std::filesystem::remove(path, error);
        return error ? path + ": could not be removed" : "";
    }
    RDb db;
    for (size_t i = 0; i < boxes.size(); i++) {
        std::string section = "Box_" + std::to_string(i);
        const FitBox& box = boxes[i];
        db.SetString("Group", box.group.c_str(), section.c_str());
        db.SetString("Font", box.font.c_str(), section.c_str());
        // Values above INT32_MAX are capped, as they would turn negative in the cast and
        // ReadFitBoxes would then refuse the file.
        db.SetS32("Size", (int32_t)std::min<uint32_t>(box.sizePx, INT32_MAX), section.c_str());
        db.SetS32("Width", (int32_t)std::min<uint32_t>(box.widthPx, INT32_MAX), section.c_str());
        db.SetS32("Lines", (int32_t)std::min<uint32_t>(box.maxLines, INT32_MAX), section.c_str());
    }
    // Write is given the path without ".ini"; the full path serves the messages.
    std::string base = textFolder + FIT_BOXES_BASE;
    if (db.Write(base.c_str(), RDB_INI) == 0)
        return path + ": could not be written";
    return "";
}

std::string FitFontPath(const std::string& projectPath, const FitBox& box) {
    if (!box.font.empty() && box.font[0] == '/')
        return box.font;
    // The folder keeps its slash: "work/game.prj" and "fonts/a.fnt" give "work/fonts/a.fnt". A
    // project path without a slash leaves the font path as it is.
    size_t slash = projectPath.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : projectPath.substr(0, slash + 1);
    return folder + box.font;
}

// The length test comes first, so that the pointer cannot start before the string. Case is
// ignored: "MENU.FNT" counts too.
bool IsBitmapFontPath(const std::string& fontPath) {
    return fontPath.size() >= 4 && strcasecmp(fontPath.c_str() + fontPath.size() - 4, ".fnt") == 0;
}
