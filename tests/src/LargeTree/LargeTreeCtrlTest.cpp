// The large tree against the toolkit's own tree, side by side with the same
// rows: what each shows on the screen, pixel for pixel, after the changes a
// translator makes (expanding, scrolling, selecting), and what a point on the
// tree hits. The large tree finds and measures only the rows on screen, so
// these are the places where it could show or hit a different row.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "src/LargeTree/LabelWidths.h"
#include "src/LargeTree/LargeTreeCtrl.h"

namespace {

constexpr long kStyle = wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_FULL_ROW_HIGHLIGHT;
constexpr int kGroups = 40;
constexpr int kTextsPerGroup = 250;

// Lets the windows handle what is pending and draw: GTK draws on its frame
// clock, so time has to pass, not only the queue be emptied.
void ProcessPending() {
    for (int round = 0; round < 15; round++) {
        wxYield();
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
}

wxImageList* SmallImages() {
    wxImageList* images = new wxImageList(16, 16, true, 3);
    for (const wxColour& colour : {*wxBLUE, *wxGREEN, *wxRED}) {
        wxImage image(16, 16);
        image.SetRGB(wxRect(2, 2, 12, 12), colour.Red(), colour.Green(), colour.Blue());
        images->Add(wxBitmap(image));
    }
    return images;
}

// Groups and texts as the editor's tree holds them: labels of many lengths,
// some of them red, and folder images.
void Fill(wxTreeCtrlBase* tree) {
    tree->AssignImageList(SmallImages());
    wxTreeItemId root = tree->AddRoot("Texts", 0, 0);
    for (int g = 0; g < kGroups; g++) {
        wxTreeItemId group = tree->AppendItem(root, wxString::Format("GROUP_%02d", g), 0, 1);
        for (int t = 0; t < kTextsPerGroup; t++) {
            wxString label = wxString::Format("TXT_%02d_%03d", g, t);
            label += wxString(static_cast<wxUniChar>('a' + t % 26), t % 7);
            if (t % 5 == 0)
                label += wxString::FromUTF8(" Öl à l'été");
            if (t % 11 == 0)
                label += " AVAWAY To";  // kerned pairs: an estimate is off here
            if (g == kGroups - 1 && t == kTextsPerGroup - 1) {
                // wider than the tree, and far off its estimate
                for (int i = 0; i < 10; i++)
                    label += " AVAWAY";
            }
            wxTreeItemId text = tree->AppendItem(group, label, 2, 2);
            if (t % 9 == 0)
                tree->SetItemTextColour(text, *wxRED);
        }
    }
    tree->Expand(root);
}

// The n-th row from the top of a fully expanded tree.
wxTreeItemId RowOf(wxTreeCtrlBase* tree, int n) {
    wxTreeItemId item = tree->GetRootItem();
    for (int i = 0; i < n && item.IsOk(); i++) {
        if (tree->ItemHasChildren(item) && tree->IsExpanded(item)) {
            wxTreeItemIdValue cookie;
            item = tree->GetFirstChild(item, cookie);
            continue;
        }
        wxTreeItemId next = tree->GetNextSibling(item);
        while (!next.IsOk() && item.IsOk()) {
            item = tree->GetItemParent(item);
            if (item.IsOk())
                next = tree->GetNextSibling(item);
        }
        item = next;
    }
    return item;
}

// The tree's client area as it stands on the screen, read back from the X
// server (a screen device context may hand back what it read the first time).
wxImage Shot(wxWindow* window) {
    window->Update();
    wxSize size = window->GetClientSize();
    wxPoint at = window->ClientToScreen(wxPoint(0, 0));
    GdkPixbuf* pixels =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), at.x, at.y, size.x, size.y);
    wxImage image(size.x, size.y);
    if (pixels == nullptr)
        return image;
    const int channels = gdk_pixbuf_get_n_channels(pixels);
    const int stride = gdk_pixbuf_get_rowstride(pixels);
    const guchar* bytes = gdk_pixbuf_get_pixels(pixels);
    for (int y = 0; y < size.y; y++) {
        for (int x = 0; x < size.x; x++) {
            const guchar* pixel = bytes + y * stride + x * channels;
            image.SetRGB(x, y, pixel[0], pixel[1], pixel[2]);
        }
    }
    g_object_unref(pixels);
    return image;
}

std::string Text(const wxRect& rect) {
    return wxString::Format("%d,%d %dx%d", rect.x, rect.y, rect.width, rect.height).ToStdString();
}

wxRect WithoutScrollbar(wxWindow* window) {
    constexpr int kScrollbarWidth = 16;
    wxSize size = window->GetClientSize();
    return wxRect(0, 0, size.x - kScrollbarWidth, size.y);
}

class LargeTreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int side = 0; side < 2; side++) {
            frames[side] = new wxFrame(nullptr, wxID_ANY, side == 0 ? "toolkit" : "large",
                                       wxPoint(20 + side * 400, 20), wxSize(380, 500));
        }
        toolkit = new wxTreeCtrl(frames[0], wxID_ANY, wxDefaultPosition, wxDefaultSize, kStyle);
        large = new LargeTreeCtrl(frames[1], wxID_ANY, wxDefaultPosition, wxDefaultSize, kStyle);
        for (wxTreeCtrlBase* tree : Trees())
            Fill(tree);
        for (wxFrame* frame : frames)
            frame->Show();
        // The pointer stays off both trees: a button under it is drawn lit.
        wxUIActionSimulator().MouseMove(wxPoint(5, 700));
        ProcessPending();
    }
    void TearDown() override {
        for (wxFrame* frame : frames)
            frame->Destroy();
        ProcessPending();
    }
    std::vector<wxTreeCtrlBase*> Trees() { return {toolkit, large}; }
    // Runs the same change on both trees and lets them paint.
    void OnBoth(const std::function<void(wxTreeCtrlBase*)>& change) {
        for (wxTreeCtrlBase* tree : Trees())
            change(tree);
        ProcessPending();
    }
    // The rows on the screen, and the scroll position and range. GTK's
    // scrollbar is an overlay that fades in and out over the right edge, so
    // the pixels compared stop short of it and the range is compared as a
    // number.
    void ExpectSameScreen(const std::string& when) {
        EXPECT_EQ(toolkit->GetVirtualSize(), large->GetVirtualSize())
            << when << ": " << Text(toolkit->GetVirtualSize()) << " against "
            << Text(large->GetVirtualSize());
        EXPECT_EQ(toolkit->GetViewStart(), large->GetViewStart()) << when;
        wxImage expected = Shot(toolkit).GetSubImage(WithoutScrollbar(toolkit));
        wxImage actual = Shot(large).GetSubImage(WithoutScrollbar(large));
        ASSERT_EQ(expected.GetSize(), actual.GetSize())
            << when << ": " << Text(expected.GetSize()) << " against " << Text(actual.GetSize());
        size_t bytes = static_cast<size_t>(expected.GetWidth()) * expected.GetHeight() * 3;
        bool same = std::equal(expected.GetData(), expected.GetData() + bytes, actual.GetData());
        if (!same) {
            static int n = 0;
            n++;
            expected.SaveFile(wxString::Format("large-tree-expected%d.png", n), wxBITMAP_TYPE_PNG);
            actual.SaveFile(wxString::Format("large-tree-actual%d.png", n), wxBITMAP_TYPE_PNG);
        }
        EXPECT_TRUE(same) << when << ": the screens differ (saved as large-tree-*.png)";
    }

    wxFrame* frames[2] = {nullptr, nullptr};
    wxTreeCtrl* toolkit = nullptr;
    LargeTreeCtrl* large = nullptr;
};

TEST_F(LargeTreeCtrlTest, ShowsWhatTheToolkitsTreeShowsAfterEachChange) {
    struct Step {
        const char* what;
        std::function<void(wxTreeCtrlBase*)> change;
    };
    const int rows = 1 + kGroups * (1 + kTextsPerGroup);
    const std::vector<Step> steps = {
        {"groups collapsed", [](wxTreeCtrlBase*) {}},
        {"a group opened and a text selected",
         [](wxTreeCtrlBase* tree) {
             tree->Expand(RowOf(tree, 3));
             tree->SelectItem(RowOf(tree, 5));
         }},
        {"every group opened", [](wxTreeCtrlBase* tree) { tree->ExpandAll(); }},
        {"scrolled to the middle",
         [](wxTreeCtrlBase* tree) { tree->ScrollTo(RowOf(tree, rows / 2)); }},
        {"a red text selected in the middle",
         [](wxTreeCtrlBase* tree) {
             tree->SelectItem(RowOf(tree, rows / 2 + 10 - (rows / 2 + 10) % 9));
         }},
        {"scrolled down by three lines",
         [](wxTreeCtrlBase* tree) {
             auto* scrolled = dynamic_cast<wxScrollHelper*>(tree);
             int x = 0, y = 0;
             scrolled->GetViewStart(&x, &y);
             scrolled->Scroll(x, y + 3);
         }},
        {"the group above collapsed",
         [](wxTreeCtrlBase* tree) { tree->Collapse(tree->GetItemParent(tree->GetSelection())); }},
        {"scrolled to the last row",
         [](wxTreeCtrlBase* tree) {
             wxTreeItemId last = tree->GetRootItem();
             while (tree->ItemHasChildren(last) && tree->IsExpanded(last))
                 last = tree->GetLastChild(last);
             tree->EnsureVisible(last);
         }},
    };
    for (const Step& step : steps) {
        OnBoth(step.change);
        ExpectSameScreen(step.what);
    }
}

TEST_F(LargeTreeCtrlTest, APointHitsTheSameRowAndPartAsInTheToolkitsTree) {
    OnBoth([](wxTreeCtrlBase* tree) {
        tree->ExpandAll();
        tree->ScrollTo(RowOf(tree, 4000));
    });
    // The label's rectangle, on the screen or far from it.
    for (int row : {1, 200, 3993, 4000, 4004, 9500}) {
        wxRect expected, actual;
        ASSERT_TRUE(toolkit->GetBoundingRect(RowOf(toolkit, row), expected, true));
        ASSERT_TRUE(large->GetBoundingRect(RowOf(large, row), actual, true));
        EXPECT_EQ(expected, actual)
            << "row " << row << ": " << Text(expected) << " against " << Text(actual);
    }
    int lineHeight = 0;
    {
        wxRect first;
        toolkit->GetBoundingRect(toolkit->GetFirstVisibleItem(), first);
        lineHeight = first.height;
    }
    ASSERT_GT(lineHeight, 0);
    // Down the rows on the button, indent, image, label and right of the
    // label, and on the boundaries between rows.
    for (int y = 0; y < 20 * lineHeight; y += 3) {
        for (int x : {2, 12, 30, 45, 60, 120, 360}) {
            int expectedFlags = 0, actualFlags = 0;
            wxTreeItemId expected = toolkit->HitTest(wxPoint(x, y), expectedFlags);
            wxTreeItemId actual = large->HitTest(wxPoint(x, y), actualFlags);
            SCOPED_TRACE(wxString::Format("at %d, %d", x, y).ToStdString());
            ASSERT_EQ(expected.IsOk(), actual.IsOk());
            if (expected.IsOk()) {
                EXPECT_EQ(toolkit->GetItemText(expected), large->GetItemText(actual));
            }
            EXPECT_EQ(expectedFlags, actualFlags);
        }
    }
}

TEST_F(LargeTreeCtrlTest, AClickDeepInAnExpandedTreeSelectsTheRowUnderThePointer) {
    large->ExpandAll();
    ProcessPending();
    wxTreeItemId target = RowOf(large, 7000);
    large->ScrollTo(target);
    ProcessPending();
    wxRect rect;
    ASSERT_TRUE(large->GetBoundingRect(target, rect, true));
    wxUIActionSimulator sim;
    sim.MouseMove(large->ClientToScreen(rect.GetPosition() + wxPoint(4, rect.height / 2)));
    ProcessPending();
    sim.MouseClick();
    ProcessPending();
    ASSERT_TRUE(large->GetSelection().IsOk());
    EXPECT_EQ(large->GetItemText(target), large->GetItemText(large->GetSelection()));
}

TEST(LabelWidths, EstimatesComeCloseToTheMeasuredWidthAndHeight) {
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    LabelWidths widths;
    const wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const wxFont bold = normal.Bold();
    // Kerning is left out: a label made of kerned pairs comes out wider.
    struct Case {
        wxString label;
        int tolerance;  // pixels
    };
    const Case cases[] = {
        {"", 0},
        {"TXT_MENU_START", 2},
        {"Group of texts", 2},
        {wxString::FromUTF8("Öl à l'été, ça déçoit: «Ÿ» – “quotes”"), 2},
        {wxString('m', 120) + wxString('i', 120), 2},
        {"AVAWAY To Ty Wo", 14},
    };
    for (int slot = 0; slot < LabelWidths::kFontSlots; slot++) {
        dc.SetFont(slot == 0 ? normal : bold);
        for (const Case& test : cases) {
            wxCoord measuredWidth = 0, measuredHeight = 0;
            dc.GetTextExtent(test.label, &measuredWidth, &measuredHeight);
            int width = 0, height = 0;
            SCOPED_TRACE(test.label.utf8_string() + (slot == 0 ? " (normal)" : " (bold)"));
            ASSERT_TRUE(widths.Estimate(dc, slot, test.label, width, height));
            EXPECT_NEAR(measuredWidth, width, test.tolerance);
            EXPECT_EQ(measuredHeight, height);
        }
    }
    int width = 0, height = 0;
    EXPECT_FALSE(
        widths.Estimate(dc, 0, wxString::FromUTF8("emoji \xF0\x9F\x98\x80"), width, height))
        << "characters beyond the basic plane are left to a real measurement";
}

}  // namespace
