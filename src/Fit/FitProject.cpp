/*
 * Joins the boxes to the store's groups and gives each matched group a font and a measurer. Use
 * rebuilds the groups from nothing but keeps the fonts already opened, so that editing boxes does
 * not load them again. The groups refer to fonts owned by the font map, and pointers got from Box
 * or Measurer end with the next Use.
 */
#include "src/Fit/FitProject.h"

#include "src/XTexts/XTexts.h"

std::string FitProject::Open(const std::string& projectPath, const XTexts& store) {
    std::vector<FitBox> boxes;
    std::string problem = ReadFitBoxes(store.GetFolder(), boxes);
    // The groups of an earlier call stay in place when the box file cannot be used.
    if (!problem.empty())
        return problem;
    return Use(projectPath, store, boxes);
}

std::string FitProject::Use(const std::string& projectPath, const XTexts& store,
                            const std::vector<FitBox>& boxes) {
    groups.clear();
    std::string problem;
    std::map<std::string, int32_t> groupIndex;
    int32_t index = 0;
    // index counts every group, also one whose name emplace ignores as a repeat, so it stays the
    // group's position in the store.
    for (auto* node = store.m_groups.Head(); node; node = node->next, index++)
        groupIndex.emplace(node->data.name.c_str(), index);  // the first of a name
    for (const FitBox& box : boxes) {
        auto group = groupIndex.find(box.group);
        if (group == groupIndex.end())
            continue;  // a box kept for a group that is gone measures nothing
        std::string path = FitFontPath(projectPath, box);
        // A bitmap font ignores the size, so 0 stands for all sizes: boxes of 16 and 20 pixels
        // share one font.
        uint32_t size = IsBitmapFontPath(path) ? 0 : box.sizePx;
        std::unique_ptr<FitFont>& font = fonts[{path, size}];
        if (!font) {
            std::string fault;
            font = OpenFitFont(path, size, &fault);
            if (!font) {
                fonts.erase({path, size});  // tried again when the file is mended
                if (problem.empty())
                    problem = fault;
                continue;  // the other boxes still measure
            }
        }
        // If two boxes name the same group, the later one replaces the earlier.
        GroupFit& fit = groups[group->second];
        fit.box = box;
        fit.font = font.get();
        fit.measurer = std::make_unique<FitMeasurer>(*font, box);
    }
    return problem;
}

const FitBox* FitProject::Box(int32_t groupID) const {
    auto found = groups.find(groupID);
    return found == groups.end() ? nullptr : &found->second.box;
}

FitMeasurer* FitProject::Measurer(int32_t groupID) {
    auto found = groups.find(groupID);
    return found == groups.end() ? nullptr : found->second.measurer.get();
}

FitFont* FitProject::Font(int32_t groupID) {
    auto found = groups.find(groupID);
    return found == groups.end() ? nullptr : found->second.font;
}
