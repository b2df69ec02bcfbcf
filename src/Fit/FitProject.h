// The fit boxes of an opened project, each with its font opened once (boxes
// with the same font file and size share it) and a measurer, found by the
// index of the group they belong to.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/Fit/FitBoxes.h"
#include "src/Fit/FitFont.h"
#include "src/Fit/FitMeasure.h"

class XTexts;

class FitProject {
public:
    // Reads the store's box file and opens the fonts of the boxes whose group
    // the store has. "" when all could be used, else the first problem,
    // naming its file (the boxes whose font could be opened are used).
    std::string Open(const std::string& projectPath, const XTexts& store);
    // The same with the boxes given rather than read (boxes being edited).
    std::string Use(const std::string& projectPath, const XTexts& store,
                    const std::vector<FitBox>& boxes);

    // The box of the group at that index, or null when it has none.
    const FitBox* Box(int32_t groupID) const;
    // Its measurer, or null when the group has no box.
    FitMeasurer* Measurer(int32_t groupID);
    // Its font, or null when the group has no box.
    FitFont* Font(int32_t groupID);
    bool Empty() const { return groups.empty(); }

private:
    struct GroupFit {
        FitBox box;
        FitFont* font = nullptr;
        std::unique_ptr<FitMeasurer> measurer;
    };
    std::map<std::pair<std::string, uint32_t>, std::unique_ptr<FitFont>> fonts;
    std::map<int32_t, GroupFit> groups;
};
