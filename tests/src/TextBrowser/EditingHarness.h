// Drives the browser's editing commands as the user does: right clicks that
// record the popup menu instead of showing it, menu commands, and the tree's
// label editor ended with Enter or Esc.
#pragma once

#include <wx/menu.h>

#include "tests/src/TextBrowser/BrowserHarness.h"

// Records the popup menu it is asked to show, instead of running the menu's
// modal loop.
class MenuRecordingBrowser : public TextBrowser {
public:
    using TextBrowser::TextBrowser;
    wxMenu* shownMenu = nullptr;
    int menusShown = 0;

protected:
    bool DoPopupMenu(wxMenu* menu, int, int) override {
        shownMenu = menu;
        menusShown++;
        return true;
    }
};

class EditingTest : public BrowserTest {
protected:
    TextBrowser* MakeBrowser(XTexts* texts) override {
        recorder = new MenuRecordingBrowser(nullptr, "", ".", texts);
        return recorder;
    }

    // A right click: the generic tree selects the item on the button press,
    // then reports the click. Returns the menu shown, or null.
    wxMenu* RightClick(const wxString& label) {
        wxTreeItemId item = Find(label);
        EXPECT_TRUE(item.IsOk()) << label;
        if (tree()->GetSelection() != item)
            tree()->SelectItem(item);
        recorder->shownMenu = nullptr;
        wxTreeEvent click(wxEVT_TREE_ITEM_RIGHT_CLICK, tree(), item);
        tree()->ProcessWindowEvent(click);
        return recorder->shownMenu;
    }
    void Command(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(browser);
        browser->ProcessWindowEvent(command);
        // With a label editor open nothing is processed until the edit is
        // finished: a focus change on the shared test display would end it.
        if (Editor() == nullptr)
            ProcessPending();
    }
    void PressKeyInTree(int keyCode) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = keyCode;
        wxTreeEvent event(wxEVT_TREE_KEY_DOWN, tree(), wxTreeItemId());
        event.SetKeyEvent(key);
        tree()->ProcessWindowEvent(event);
    }

    wxTextCtrl* Editor() const { return tree()->GetEditControl(); }
    // Types text into the open label editor (replacing its content) and
    // presses Enter, or Esc.
    void FinishEdit(const wxString* text, int keyCode) {
        wxTextCtrl* editor = Editor();
        ASSERT_NE(editor, nullptr);
        if (text != nullptr)
            editor->SetValue(*text);
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = keyCode;
        key.m_uniChar = (wxChar)keyCode;
        editor->ProcessWindowEvent(key);
        ProcessPending();
    }
    void Enter(const wxString& text) { FinishEdit(&text, WXK_RETURN); }
    void EnterUnchanged() { FinishEdit(nullptr, WXK_RETURN); }
    void Escape() { FinishEdit(nullptr, WXK_ESCAPE); }

    std::vector<std::string> GroupNames() const {
        std::vector<std::string> names;
        for (auto* node = store->m_groups.Head(); node != nullptr; node = node->next)
            names.push_back(node->data.name.c_str());
        return names;
    }
    // Identifier and group index of every text, in store order.
    std::vector<std::pair<std::string, int>> Texts() const {
        std::vector<std::pair<std::string, int>> texts;
        for (auto* node = store->m_entries.Head(); node != nullptr; node = node->next)
            texts.emplace_back(node->data.id.c_str(), node->data.groupID);
        return texts;
    }
    // The labels under the group item labelled group.
    std::vector<wxString> TextsUnder(const wxString& group) const { return Children(Find(group)); }

    MenuRecordingBrowser* recorder = nullptr;
};
