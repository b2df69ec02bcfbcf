// The fit box rows of the group properties window, below the length limits:
// the font (a path from the project file's folder; empty: no box), its size
// in pixels, the box's width in pixels and its number of lines. A change goes
// to the browser, which measures with it at once and writes the boxes with
// the project's next save.
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include <algorithm>
#include <vector>

#include "src/Fit/FitBoxes.h"
#include "src/TextBrowser/FitBar.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/TextGroupProperty.h"
#include "src/XTexts/XTexts.h"

namespace {

const char* const kFontRow = "Fit Font";
const char* const kSizeRow = "Fit Font Size";
const char* const kWidthRow = "Fit Width";
const char* const kLinesRow = "Fit Lines";

uint32_t RowNumber(wxPropertyGrid* grid, const char* row) {
    wxULongLong_t value = grid->GetPropertyValueAsULongLong(row);
    return value > INT32_MAX ? INT32_MAX : (uint32_t)value;
}

}  // namespace

bool TextGroupProperty::IsFitRow(const wxString& name) {
    return name == kFontRow || name == kSizeRow || name == kWidthRow || name == kLinesRow;
}

void TextGroupProperty::AddFitRows() {
    wxPGProperty* font = m_grid->Append(new wxStringProperty(kFontRow, kFontRow, ""));
    m_grid->SetPropertyHelpString(
        font,
        "The game's font for this group's texts, from the project file's folder: "
        "a TrueType/OpenType file or a BMFont .fnt. Empty: no fit box.");
    m_grid->Append(new wxUIntProperty(kSizeRow, kSizeRow, wxULongLong(0)));
    m_grid->SetPropertyHelpString(kSizeRow, "Pixels (outline fonts).");
    m_grid->Append(new wxUIntProperty(kWidthRow, kWidthRow, wxULongLong(0)));
    m_grid->SetPropertyHelpString(kWidthRow, "The box's width in pixels (0: no limit).");
    m_grid->Append(new wxUIntProperty(kLinesRow, kLinesRow, wxULongLong(0)));
    m_grid->SetPropertyHelpString(kLinesRow, "The most lines the box holds (0: no limit).");
}

// The rows show the group's box, or an empty one.
void TextGroupProperty::LoadFitRows() {
    auto* browser = dynamic_cast<TextBrowser*>(GetParent());
    FitBox box;
    if (browser != nullptr && browser->GetFitBar() != nullptr && m_group != nullptr) {
        for (const FitBox& each : browser->GetFitBar()->Boxes()) {
            if (each.group == m_group->name.c_str())
                box = each;
        }
    }
    m_grid->SetPropertyValue(kFontRow, wxString::FromUTF8(box.font.c_str()));
    m_grid->SetPropertyValue(kSizeRow, wxULongLong(box.sizePx));
    m_grid->SetPropertyValue(kWidthRow, wxULongLong(box.widthPx));
    m_grid->SetPropertyValue(kLinesRow, wxULongLong(box.maxLines));
}

void TextGroupProperty::FitRowChanged() {
    auto* browser = dynamic_cast<TextBrowser*>(GetParent());
    if (browser == nullptr || browser->GetFitBar() == nullptr || m_group == nullptr)
        return;
    FitBox box;
    box.group = m_group->name.c_str();
    box.font = std::string(m_grid->GetPropertyValueAsString(kFontRow).utf8_str());
    box.sizePx = RowNumber(m_grid, kSizeRow);
    box.widthPx = RowNumber(m_grid, kWidthRow);
    box.maxLines = RowNumber(m_grid, kLinesRow);
    // An outline font measures nothing without a size: the box waits for it
    // rather than being written into a file that would then be refused.
    if (!box.font.empty() && box.sizePx == 0 && !IsBitmapFontPath(box.font)) {
        ShowError("The fit box is used once its font has a size in pixels.");
        return;
    }
    ShowError(wxEmptyString);
    std::vector<FitBox> boxes = browser->GetFitBar()->Boxes();
    auto same = std::find_if(boxes.begin(), boxes.end(),
                             [&](const FitBox& each) { return each.group == box.group; });
    if (box.font.empty()) {
        if (same == boxes.end())
            return;  // no box before, none now
        boxes.erase(same);
    } else if (same != boxes.end()) {
        *same = box;
    } else {
        boxes.push_back(box);
    }
    browser->FitBoxesChanged(boxes);
}
