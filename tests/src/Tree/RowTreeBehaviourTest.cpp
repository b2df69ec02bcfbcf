// The row tree against the toolkit's own tree: the same user actions, sent as
// real input, on each in turn, with the same items. The events each sends,
// their order, and the selection, expansion and labels after the action are
// compared, the toolkit's tree being the reference. Where ours does more on
// purpose, the case lists what ours sends instead.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/Tree/LabelWidths.h"
#include "src/Tree/RowTreeCtrl.h"
#include "tests/src/Tree/WheelInput.h"

namespace {

constexpr long kStyle = wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_FULL_ROW_HIGHLIGHT;

void ProcessPending(int rounds = 15) {
    for (int round = 0; round < rounds; round++) {
        wxYield();
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
}

wxTreeItemId Find(wxTreeCtrlBase* tree, const wxTreeItemId& from, const wxString& label) {
    if (tree->GetItemText(from) == label)
        return from;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(from, cookie); child.IsOk();
         child = tree->GetNextChild(from, cookie)) {
        wxTreeItemId found = Find(tree, child, label);
        if (found.IsOk())
            return found;
    }
    return wxTreeItemId();
}

// One tree in a frame of its own, filled as the browser fills it, with every
// event it sends written down.
class Side {
public:
    explicit Side(bool ours) {
        m_frame = new wxFrame(nullptr, wxID_ANY, ours ? "ours" : "toolkit", wxPoint(30, 30),
                              wxSize(300, 250));
        if (ours)
            m_tree = new RowTreeCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, kStyle);
        else
            m_tree = new wxTreeCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, kStyle);
        wxTreeItemId root = m_tree->AddRoot("Texts");
        for (const char* group : {"GROUP_A", "GROUP_B", "GROUP_C"}) {
            wxTreeItemId item = m_tree->AppendItem(root, group);
            int count = group[6] == 'C' ? 4 : 20;
            for (int i = 0; i < count; i++)
                m_tree->AppendItem(item, wxString::Format("%c_%02d", group[6], i));
        }
        m_tree->Expand(root);
        m_tree->Expand(Item("GROUP_A"));
        Watch();
        m_frame->Show();
        ProcessPending();
    }
    ~Side() {
        m_frame->Destroy();
        ProcessPending(5);
    }

    wxTreeCtrlBase* Tree() const { return m_tree; }
    wxTreeItemId Item(const wxString& label) const {
        return Find(m_tree, m_tree->GetRootItem(), label);
    }
    wxString Label(const wxTreeItemId& item) const {
        return item.IsOk() ? m_tree->GetItemText(item) : wxString("<none>");
    }
    // Every label in tree order, with a mark on the expanded items.
    std::string Shape() const {
        std::string shape;
        Walk(m_tree->GetRootItem(), shape);
        return shape;
    }
    wxPoint LabelPoint(const wxString& label, int dx = 4) const {
        wxRect rect;
        EXPECT_TRUE(m_tree->GetBoundingRect(Item(label), rect, true)) << label;
        return m_tree->ClientToScreen(rect.GetPosition() + wxPoint(dx, rect.height / 2));
    }
    wxPoint ButtonPoint(const wxString& label) const {
        wxRect rect;
        EXPECT_TRUE(m_tree->GetBoundingRect(Item(label), rect, true)) << label;
        int flags = 0;
        for (int x = rect.x; x >= 0; x--) {
            wxPoint at(x, rect.y + rect.height / 2);
            if (m_tree->HitTest(at, flags).IsOk() && (flags & wxTREE_HITTEST_ONITEMBUTTON))
                return m_tree->ClientToScreen(at);
        }
        ADD_FAILURE() << "no button for " << label;
        return wxPoint();
    }
    // The item's row, counting the rows of expanded items from the top.
    int RowOf(const wxTreeItemId& item) const {
        int row = 0;
        return Count(m_tree->GetRootItem(), item, row) ? row : -1;
    }
    std::vector<std::string> events;
    wxString veto;  // a selection of this label is refused

private:
    bool Count(const wxTreeItemId& from, const wxTreeItemId& item, int& row) const {
        if (from == item)
            return true;
        row++;
        if (!m_tree->IsExpanded(from))
            return false;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = m_tree->GetFirstChild(from, cookie); child.IsOk();
             child = m_tree->GetNextChild(from, cookie)) {
            if (Count(child, item, row))
                return true;
        }
        return false;
    }
    void Walk(const wxTreeItemId& item, std::string& shape) const {
        shape += m_tree->GetItemText(item).ToStdString();
        shape += m_tree->IsExpanded(item) ? "+ " : " ";
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
             child = m_tree->GetNextChild(item, cookie))
            Walk(child, shape);
    }
    void Note(const char* name, wxTreeEvent& event) {
        std::string line = name;
        line += " " + Label(event.GetItem()).ToStdString();
        events.push_back(line);
    }
    void Watch() {
        struct Kind {
            wxEventTypeTag<wxTreeEvent> type;
            const char* name;
        };
        for (const Kind& kind :
             {Kind{wxEVT_TREE_ITEM_EXPANDING, "EXPANDING"},
              Kind{wxEVT_TREE_ITEM_EXPANDED, "EXPANDED"},
              Kind{wxEVT_TREE_ITEM_COLLAPSING, "COLLAPSING"},
              Kind{wxEVT_TREE_ITEM_COLLAPSED, "COLLAPSED"},
              Kind{wxEVT_TREE_ITEM_RIGHT_CLICK, "RIGHT_CLICK"}, Kind{wxEVT_TREE_ITEM_MENU, "MENU"},
              Kind{wxEVT_TREE_ITEM_ACTIVATED, "ACTIVATED"},
              Kind{wxEVT_TREE_BEGIN_LABEL_EDIT, "BEGIN_EDIT"},
              Kind{wxEVT_TREE_SEL_CHANGED, "SEL_CHANGED"},
              Kind{wxEVT_TREE_DELETE_ITEM, "DELETE"}}) {
            const char* name = kind.name;
            m_tree->Bind(kind.type, [this, name](wxTreeEvent& event) {
                Note(name, event);
                event.Skip();
            });
        }
        m_tree->Bind(wxEVT_TREE_SEL_CHANGING, [this](wxTreeEvent& event) {
            Note("SEL_CHANGING", event);
            if (Label(event.GetItem()) == veto)
                event.Veto();
        });
        m_tree->Bind(wxEVT_TREE_END_LABEL_EDIT, [this](wxTreeEvent& event) {
            Note("END_EDIT", event);
            events.back() += " '" + event.GetLabel().ToStdString() + "'" +
                             (event.IsEditCancelled() ? " cancelled" : "");
        });
        // Dragging is allowed, as the browser allows it.
        m_tree->Bind(wxEVT_TREE_BEGIN_DRAG, [this](wxTreeEvent& event) {
            Note("BEGIN_DRAG", event);
            event.Allow();
        });
        m_tree->Bind(wxEVT_TREE_END_DRAG, [this](wxTreeEvent& event) { Note("END_DRAG", event); });
        // F2 renames the selected item, as in the browser.
        m_tree->Bind(wxEVT_TREE_KEY_DOWN, [this](wxTreeEvent& event) {
            events.push_back("KEY_DOWN " + std::to_string(event.GetKeyCode()));
            if (event.GetKeyCode() == WXK_F2)
                m_tree->EditLabel(m_tree->GetSelection());
            else
                event.Skip();
        });
    }

    wxFrame* m_frame = nullptr;
    wxTreeCtrlBase* m_tree = nullptr;
};

struct Outcome {
    std::vector<std::string> events;
    std::string selection;
    std::string shape;
    int firstVisible = -1;  // the row at the top
};

// A user action, run from a text selected in the first group.
struct Action {
    using Steps = std::function<void(Side&, wxUIActionSimulator&)>;
    Action(const char* what, Steps run, std::vector<std::string> oursInstead = {},
           const char* vetoed = "", int oursFirstVisible = -1)
        : what(what),
          run(std::move(run)),
          oursInstead(std::move(oursInstead)),
          vetoed(vetoed),
          oursFirstVisible(oursFirstVisible) {}
    const char* what;
    Steps run;
    // What ours sends where it does more than the toolkit's tree; empty when
    // both must send the same.
    std::vector<std::string> oursInstead;
    const char* vetoed;    // a selection the owner refuses
    int oursFirstVisible;  // the top row where ours scrolls otherwise
};

void Press(wxUIActionSimulator& sim, int key, int modifiers = wxMOD_NONE) {
    sim.Char(key, modifiers);
    ProcessPending();
}

Outcome RunOn(bool ours, const Action& action) {
    Side side(ours);
    wxTreeCtrlBase* tree = side.Tree();
    tree->SelectItem(side.Item("A_03"));
    tree->SetFocus();
    side.veto = action.vetoed;
    wxUIActionSimulator sim;
    sim.MouseMove(wxPoint(700, 700));  // the pointer starts off the tree
    ProcessPending();
    side.events.clear();
    action.run(side, sim);
    ProcessPending();
    Outcome outcome;
    outcome.events = side.events;
    outcome.selection = side.Label(tree->GetSelection()).ToStdString();
    outcome.shape = side.Shape();
    outcome.firstVisible = side.RowOf(tree->GetFirstVisibleItem());
    return outcome;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

void ClickOn(Side& side, wxUIActionSimulator& sim, const char* label) {
    sim.MouseMove(side.LabelPoint(label));
    ProcessPending(3);
    sim.MouseClick();
}

// A drag as a hand makes it: pressed, moved a little, then on to the target
// in steps, each handled before the next, so that no motion is merged away
// before the tree has seen the button held.
void DragByHand(wxUIActionSimulator& sim, wxPoint from, wxPoint to) {
    sim.MouseMove(from);
    ProcessPending(3);
    sim.MouseDown();
    ProcessPending(3);
    for (int step = 1; step <= 4; step++) {
        sim.MouseMove(from + (to - from) * step / 4 + wxPoint(0, step == 1 ? 6 : 0));
        ProcessPending(3);
    }
    sim.MouseUp();
    ProcessPending(3);
}

// Scrolls the second group into view, where the pointer can reach it.
void ShowGroupB(Side& side) {
    side.Tree()->EnsureVisible(side.Item("GROUP_B"));
    ProcessPending();
    side.events.clear();
}

// The keys come first: in the toolkit's tree, the first key after a click
// can go missing.
std::vector<Action> Actions() {
    const std::string down = "KEY_DOWN " + std::to_string(WXK_DOWN);
    const std::string pageDown = "KEY_DOWN " + std::to_string(WXK_PAGEDOWN);
    const std::string pageUp = "KEY_DOWN " + std::to_string(WXK_PAGEUP);
    const std::string menu = "KEY_DOWN " + std::to_string(WXK_MENU);
    const std::string shift = "KEY_DOWN " + std::to_string(WXK_SHIFT);
    const std::string shiftF10 = "KEY_DOWN " + std::to_string(WXK_F10);
    return {
        {"Up", [](Side&, wxUIActionSimulator& sim) { Press(sim, WXK_UP); }},
        {"Down", [](Side&, wxUIActionSimulator& sim) { Press(sim, WXK_DOWN); }},
        {"Left on a text goes to its group",
         [](Side&, wxUIActionSimulator& sim) { Press(sim, WXK_LEFT); }},
        {"Left twice closes the group",
         [](Side&, wxUIActionSimulator& sim) {
             Press(sim, WXK_LEFT);
             Press(sim, WXK_LEFT);
         }},
        {"Right on a closed group opens it",
         [](Side& s, wxUIActionSimulator& sim) {
             s.Tree()->SelectItem(s.Item("GROUP_B"));
             s.events.clear();
             Press(sim, WXK_RIGHT);
             Press(sim, WXK_RIGHT);
         }},
        {"Home", [](Side&, wxUIActionSimulator& sim) { Press(sim, WXK_HOME); }},
        {"End", [](Side&, wxUIActionSimulator& sim) { Press(sim, WXK_END); }},
        {"PageDown moves the selection a page",
         [](Side&, wxUIActionSimulator& sim) { Press(sim, WXK_PAGEDOWN); },
         {pageDown, "SEL_CHANGING A_13", "SEL_CHANGED A_13"},
         "",
         5},
        {"PageDown the owner refuses keeps the selection",
         [](Side&, wxUIActionSimulator& sim) { Press(sim, WXK_PAGEDOWN); },
         {pageDown, "SEL_CHANGING A_13"},
         "A_13",
         0},
        {"PageUp moves the selection a page",
         [](Side&, wxUIActionSimulator& sim) { Press(sim, WXK_PAGEUP); },
         {pageUp, "SEL_CHANGING Texts", "SEL_CHANGED Texts"}},
        {"F2, a new name and Enter",
         [](Side&, wxUIActionSimulator& sim) {
             Press(sim, WXK_F2);
             sim.Text("NEW");
             Press(sim, WXK_RETURN);
         }},
        {"F2 and Esc",
         [](Side&, wxUIActionSimulator& sim) {
             Press(sim, WXK_F2);
             sim.Text("NEW");
             Press(sim, WXK_ESCAPE);
         }},
        {"F2 and Enter on the unchanged name",
         [](Side&, wxUIActionSimulator& sim) {
             Press(sim, WXK_F2);
             Press(sim, WXK_RETURN);
         }},
        {"a move the owner refuses",
         [](Side&, wxUIActionSimulator& sim) { Press(sim, WXK_DOWN); },
         {},
         "A_04"},
        {"a click the owner refuses",
         [](Side& s, wxUIActionSimulator& sim) { ClickOn(s, sim, "A_01"); },
         {},
         "A_01"},
        {"click on another text",
         [](Side& s, wxUIActionSimulator& sim) { ClickOn(s, sim, "A_05"); }},
        {"click on a group's button",
         [](Side& s, wxUIActionSimulator& sim) {
             ShowGroupB(s);
             sim.MouseMove(s.ButtonPoint("GROUP_B"));
             ProcessPending(3);
             sim.MouseClick();
         }},
        {"a notch of the wheel scrolls three rows",
         [](Side& s, wxUIActionSimulator& sim) {
             sim.MouseMove(s.LabelPoint("A_01"));
             ProcessPending(3);
             SendWheelNotchDown();
         },
         {},
         "",
         3},
        {"a slow second click on the selected label renames it",
         [](Side& s, wxUIActionSimulator& sim) {
             ClickOn(s, sim, "A_03");
             wxMilliSleep(1500);
             ProcessPending(40);
             Press(sim, WXK_ESCAPE);
         }},
        {"the Menu key opens the selected row's menu",
         [](Side&, wxUIActionSimulator& sim) { Press(sim, WXK_MENU); },
         {menu, "MENU A_03"}},
        {"Shift+F10 opens the selected row's menu",
         [](Side&, wxUIActionSimulator& sim) { Press(sim, WXK_F10, wxMOD_SHIFT); },
         {shift, shiftF10, "MENU A_03"}},
        {"double click on a group (near the end: the toolkit's tree misses the next key)",
         [](Side& s, wxUIActionSimulator& sim) {
             ShowGroupB(s);
             sim.MouseMove(s.LabelPoint("GROUP_B"));
             ProcessPending(3);
             sim.MouseDblClick();
         }},
        {"right click on another text (last: the toolkit's tree misses the next key)",
         [](Side& s, wxUIActionSimulator& sim) {
             sim.MouseMove(s.LabelPoint("A_06"));
             ProcessPending(3);
             sim.MouseClick(wxMOUSE_BTN_RIGHT);
         }},
        {"a drag onto a group",
         [](Side& s, wxUIActionSimulator& sim) {
             ShowGroupB(s);
             DragByHand(sim, s.LabelPoint("A_12"), s.LabelPoint("GROUP_B"));
         },
         {"SEL_CHANGING A_12", "SEL_CHANGED A_12", "BEGIN_DRAG A_12", "END_DRAG GROUP_B"}},
    };
}

TEST(RowTreeBehaviour, UserActionsSendWhatTheToolkitsTreeSends) {
    {
        // The first press of a key through the X server's test extension
        // can go missing in a fresh display: each key is pressed once first.
        Side warmUp(false);
        warmUp.Tree()->SetFocus();
        wxUIActionSimulator sim;
        for (int key : {WXK_UP, WXK_DOWN, WXK_LEFT, WXK_RIGHT, WXK_HOME, WXK_END, WXK_F2,
                        WXK_ESCAPE, WXK_RETURN})
            Press(sim, key);
    }
    for (const Action& action : Actions()) {
        SCOPED_TRACE(action.what);
        Outcome reference = RunOn(false, action);
        Outcome ours = RunOn(true, action);
        if (action.oursInstead.empty()) {
            EXPECT_EQ(Joined(ours.events), Joined(reference.events));
            EXPECT_EQ(ours.selection, reference.selection);
        } else {
            EXPECT_EQ(Joined(ours.events), Joined(action.oursInstead))
                << "the toolkit's tree sends:\n"
                << Joined(reference.events);
        }
        EXPECT_EQ(ours.shape, reference.shape);
        // The toolkit's tree scrolls by pixels and may show a row in part:
        // the top rows may differ by that row.
        if (action.oursFirstVisible >= 0)
            EXPECT_EQ(ours.firstVisible, action.oursFirstVisible);
        else
            EXPECT_NEAR(ours.firstVisible, reference.firstVisible, 1);
    }
}

// Ours only: a label cut off by the window's edge shows whole in a tooltip
// when the pointer rests on it; one that fits shows none.
TEST(RowTreeBehaviour, AClippedLabelShowsWholeInATooltip) {
    Side ours(true);
    const wxString longLabel = "A_01, a label far too long to fit the width of this small window";
    ours.Tree()->SetItemText(ours.Item("A_01"), longLabel);
    ProcessPending();
    wxUIActionSimulator sim;
    sim.MouseMove(ours.LabelPoint(longLabel));
    ProcessPending(5);
    EXPECT_EQ(ours.Tree()->GetToolTipText(), longLabel);
    sim.MouseMove(ours.LabelPoint("A_02"));
    ProcessPending(5);
    EXPECT_EQ(ours.Tree()->GetToolTipText(), "");
}

// The same row height keeps a page the same number of rows.
TEST(RowTreeBehaviour, RowsAreAsHighAsTheToolkitsAndLabelsStartWhereItsDo) {
    Side reference(false);
    Side ours(true);
    for (const char* label : {"Texts", "GROUP_A", "A_00"}) {
        wxRect expected, actual;
        ASSERT_TRUE(reference.Tree()->GetBoundingRect(reference.Item(label), expected, true));
        ASSERT_TRUE(ours.Tree()->GetBoundingRect(ours.Item(label), actual, true));
        EXPECT_EQ(actual.y, expected.y) << label;
        EXPECT_EQ(actual.height, expected.height) << label;
        EXPECT_EQ(actual.x, expected.x) << label;
        EXPECT_EQ(actual.width, expected.width) << label;
    }
}

// Checked again after the label or its font changed, against the toolkit's
// label rectangle: a width measured for the old label must not answer for the
// new one.
TEST(RowTreeBehaviour, HitTestingAgreesWithTheBoundingRectAcrossARow) {
    Side reference(false);
    Side side(true);
    wxTreeCtrlBase* tree = side.Tree();
    auto expectAgreement = [&](const wxString& label) {
        wxTreeItemId item = side.Item(label);
        wxRect row, text, expected;
        ASSERT_TRUE(tree->GetBoundingRect(item, row));
        ASSERT_TRUE(tree->GetBoundingRect(item, text, true));
        ASSERT_TRUE(reference.Tree()->GetBoundingRect(reference.Item(label), expected, true));
        EXPECT_EQ(text.width, expected.width) << label;
        for (int y : {row.y, row.y + row.height / 2, row.GetBottom()}) {
            for (int x = 0; x < tree->GetClientSize().x; x++) {
                int flags = 0;
                wxTreeItemId hit = tree->HitTest(wxPoint(x, y), flags);
                SCOPED_TRACE(wxString::Format("%s at %d,%d", label, x, y).ToStdString());
                ASSERT_EQ(side.Label(hit), label);
                EXPECT_EQ((flags & wxTREE_HITTEST_ONITEMLABEL) != 0, text.Contains(x, y));
            }
        }
    };
    for (const char* label : {"Texts", "GROUP_A", "A_00", "A_07"})
        expectAgreement(label);
    wxFont large = tree->GetFont();
    large.SetPointSize(large.GetPointSize() * 3 / 2);
    struct Change {
        std::function<void(Side&)> apply;
        const char* label;  // the item's label after it
    };
    std::vector<Change> changes = {
        {[](Side& on) { on.Tree()->SetItemText(on.Item("A_00"), "A_00 renamed wider"); },
         "A_00 renamed wider"},
        {[](Side& on) { on.Tree()->SetItemText(on.Item("A_00 renamed wider"), "A_0"); }, "A_0"},
        {[](Side& on) { on.Tree()->SetItemBold(on.Item("A_0")); }, "A_0"},
        {[&large](Side& on) { on.Tree()->SetItemFont(on.Item("A_0"), large); }, "A_0"},
    };
    for (const Change& change : changes) {
        change.apply(reference);
        change.apply(side);
        ProcessPending();
        expectAgreement(change.label);
    }
}

// No horizontal scrolling while every label fits; a rename to a wide label
// makes the extent grow at once, and a tooltip shows the clipped label whole.
TEST(RowTreeBehaviour, TheHorizontalExtentFollowsTheLabels) {
    Side side(true);
    wxTreeCtrlBase* tree = side.Tree();
    ProcessPending();
    int width = tree->GetClientSize().x;
    EXPECT_LE(tree->GetScrollRange(wxHORIZONTAL), tree->GetScrollThumb(wxHORIZONTAL))
        << "range " << tree->GetScrollRange(wxHORIZONTAL) << " thumb "
        << tree->GetScrollThumb(wxHORIZONTAL) << " client " << width;
    tree->SetItemText(side.Item("A_01"), wxString('W', 80));
    EXPECT_GT(tree->GetScrollRange(wxHORIZONTAL), width);
}

// Deleting the selected text (the browser's Delete command). The toolkit's
// tree moves the selection to the next row, sending SEL_CHANGING after the
// item's DELETE, when the old item no longer exists. Ours leaves no selection
// and sends nothing more, so that no handler reads a text that is going; the
// browser then selects the text's group itself.
TEST(RowTreeBehaviour, DeletingTheSelectedItemLeavesNoSelectionWhereTheToolkitsMovesIt) {
    struct Expected {
        bool ours;
        const char* events;
        const char* selection;
    };
    for (const Expected& expected :
         {Expected{false, "DELETE A_03\nSEL_CHANGING A_04\nSEL_CHANGED A_04\n", "A_04"},
          Expected{true, "DELETE A_03\n", "<none>"}}) {
        SCOPED_TRACE(expected.ours ? "ours" : "the toolkit's");
        Side side(expected.ours);
        side.Tree()->SelectItem(side.Item("A_03"));
        ProcessPending();
        side.events.clear();
        side.Tree()->Delete(side.Item("A_03"));
        ProcessPending();
        EXPECT_EQ(Joined(side.events), expected.events);
        EXPECT_EQ(side.Label(side.Tree()->GetSelection()), expected.selection);
    }
}

TEST(RowTreeBehaviour, KeepsItemsCompactAndAnswersWhatTheBrowserAsks) {
    // With a text's identifier of 18 bytes and its one byte of length.
    EXPECT_LE(RowTreeCtrl::BytesPerItem() + RowTreeCtrl::BytesPerRow() + 1 + 18, 64u);
    Side side(true);
    wxTreeCtrlBase* tree = side.Tree();
    wxTreeItemId text = side.Item("A_02");
    EXPECT_FALSE(tree->GetItemTextColour(text).IsOk());
    tree->SetItemTextColour(text, *wxRED);
    tree->SetItemBackgroundColour(text, *wxBLUE);
    EXPECT_EQ(tree->GetItemTextColour(text), *wxRED);
    EXPECT_EQ(tree->GetItemBackgroundColour(text), *wxBLUE);
    tree->SetItemTextColour(text, wxNullColour);
    EXPECT_FALSE(tree->GetItemTextColour(text).IsOk());
    EXPECT_EQ(tree->GetItemBackgroundColour(text), *wxBLUE);

    // Labels of every length of their length's bytes come back whole, and
    // compare equal to their own bytes only.
    auto* rows = static_cast<RowTreeCtrl*>(tree);
    for (size_t length : {0, 1, 127, 128, 16383, 16384, 70000}) {
        wxString label = wxString(wxUniChar(0xE9), length / 2) + wxString('x', length % 2);
        tree->SetItemText(text, label);
        EXPECT_EQ(tree->GetItemText(text), label) << length;
        EXPECT_EQ(tree->GetItemText(side.Item("A_03")), "A_03") << length;
        std::string utf8(label.utf8_str());
        EXPECT_TRUE(rows->ItemLabelIs(text, utf8)) << length;
        EXPECT_FALSE(rows->ItemLabelIs(text, utf8 + "x")) << length;
        if (!utf8.empty()) {
            EXPECT_FALSE(rows->ItemLabelIs(text, utf8.substr(1))) << length;
        }
        EXPECT_FALSE(rows->ItemLabelIs(side.Item("A_03"), utf8)) << length;
    }

    // DeleteAllItems announces every item.
    side.events.clear();
    unsigned count = tree->GetCount();
    tree->DeleteAllItems();
    EXPECT_EQ(side.events.size(), count);
    EXPECT_EQ(tree->GetCount(), 0u);
    EXPECT_FALSE(tree->GetItemParent(text).IsOk()) << "an id from before names nothing";

    wxTreeItemId root = tree->AddRoot("Texts");
    for (const char* label : {"b", "C", "a"})
        tree->AppendItem(root, label);
    tree->SortChildren(root);
    wxTreeItemIdValue cookie;
    std::string order;
    for (wxTreeItemId child = tree->GetFirstChild(root, cookie); child.IsOk();
         child = tree->GetNextChild(root, cookie))
        order += tree->GetItemText(child).ToStdString();
    EXPECT_EQ(order, "Cab");  // OnCompareItems compares the labels as they are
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
            std::string utf8 = test.label.utf8_string();
            EXPECT_EQ(widths.EstimateUtf8(dc, slot, utf8.data(), utf8.size()), width);
        }
    }
    int width = 0, height = 0;
    EXPECT_FALSE(
        widths.Estimate(dc, 0, wxString::FromUTF8("emoji \xF0\x9F\x98\x80"), width, height))
        << "characters beyond the basic plane are left to a real measurement";
}

}  // namespace
