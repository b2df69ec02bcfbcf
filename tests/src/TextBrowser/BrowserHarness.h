// Opens a fixture project in a real text browser, shown under the test display,
// and finds and selects its tree items by label.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <string>

#include "src/Encoding.h"
#include "src/TextBrowser/StoreAccess.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/XTexts.h"
#include "src/XTreeCtrl.h"
#include "tests/src/TextBrowser/ProjectFixture.h"

// Answers a message box and records what it said.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    ExpectMessage(int answer, wxString* caption, wxString* message, long* style = nullptr)
        : m_answer(answer), m_caption(caption), m_message(message), m_style(style) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        *m_caption = dialog->GetCaption();
        *m_message = dialog->GetMessage();
        if (m_style != nullptr)
            *m_style = dialog->GetMessageDialogStyle();
        return m_answer;
    }

private:
    int m_answer;
    wxString* m_caption;
    wxString* m_message;
    long* m_style;
};

// The first item labelled label in the subtree from `from`, or an invalid item.
inline wxTreeItemId FindTreeItem(wxTreeCtrlBase* tree, const wxTreeItemId& from,
                                 const wxString& label) {
    if (!from.IsOk())
        return wxTreeItemId();
    if (tree->GetItemText(from) == label)
        return from;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(from, cookie); child.IsOk();
         child = tree->GetNextChild(from, cookie)) {
        wxTreeItemId found = FindTreeItem(tree, child, label);
        if (found.IsOk())
            return found;
    }
    return wxTreeItemId();
}

inline void ProcessPending() {
    for (int i = 0; i < 3; i++) {
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

class BrowserTest : public ::testing::Test {
protected:
    void Open(const std::vector<FixtureLanguage>& languages,
              const std::vector<FixtureGroup>& groups, const std::vector<FixtureText>& texts,
              bool groupProperties = false) {
        project.Write(languages, groups, texts);
        OpenProjectLanguages(project.ProjectPath().c_str());
        store = new XTexts(project.TextFolder().c_str(), true);
        store->m_enableGroupProperties = groupProperties ? 1 : 0;
        browser = MakeBrowser(store);
        browserRef = browser;
        // The generic tree selects its root at its first idle time when nothing
        // is selected; what construction itself left is recorded here.
        selectedAtConstruction = browser->m_tree->GetSelection();
        browser->Show();
        ProcessPending();
    }

    // The browser under test; a test may give a subclass that records more.
    virtual TextBrowser* MakeBrowser(XTexts* texts) {
        return new TextBrowser(nullptr, "", ".", texts);
    }

    void TearDown() override {
        if (browserRef)
            browser->Destroy();
        ProcessPending();
        delete store;
        CloseProjectLanguages();
    }

    static std::vector<FixtureLanguage> TwoLanguages() {
        return {{"English", "English"},
                {"Fran\xE7"
                 "ais",
                 "French"}};
    }

    wxTreeItemId Find(const wxString& label) const { return Find(tree()->GetRootItem(), label); }
    wxTreeItemId Find(const wxTreeItemId& from, const wxString& label) const {
        if (!from.IsOk())
            return wxTreeItemId();
        if (tree()->GetItemText(from) == label)
            return from;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree()->GetFirstChild(from, cookie); child.IsOk();
             child = tree()->GetNextChild(from, cookie)) {
            wxTreeItemId found = Find(child, label);
            if (found.IsOk())
                return found;
        }
        return wxTreeItemId();
    }
    // Selects the item; false when the selection did not move there.
    bool Select(const wxString& label) {
        wxTreeItemId item = Find(label);
        EXPECT_TRUE(item.IsOk()) << label;
        tree()->SelectItem(item);
        return tree()->GetSelection() == item;
    }
    // The generic tree keeps its root selected when nothing else is: "no
    // selection" for the browser means no text or group is selected.
    bool IsTextSelected() const {
        wxTreeItemId selected = tree()->GetSelection();
        return selected.IsOk() && selected != tree()->GetRootItem();
    }
    std::vector<wxString> Children(const wxTreeItemId& parent) const {
        std::vector<wxString> labels;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree()->GetFirstChild(parent, cookie); child.IsOk();
             child = tree()->GetNextChild(parent, cookie))
            labels.push_back(tree()->GetItemText(child));
        return labels;
    }

    TextEntry* Entry(const char* id) const {
        for (auto* node = store->m_entries.Head(); node != nullptr; node = node->next) {
            if (node->data.id == id)
                return &node->data;
        }
        return nullptr;
    }
    std::string Stored(const char* id, int language) const {
        return TranslationOf(Entry(id), language);
    }
    // Presses or releases a check tool of the tree's search row.
    void ToggleTreeTool(int id, bool on) {
        wxToolBar* tools = tree()->GetToolBar();
        tools->ToggleTool(id, on);
        wxCommandEvent click(wxEVT_TOOL, id);
        click.SetInt(on ? 1 : 0);
        click.SetEventObject(tools);
        tools->GetEventHandler()->ProcessEvent(click);
    }
    void SearchInText(bool on) { ToggleTreeTool(XTreeCtrl::TOOL_SEARCH_IN_TEXT, on); }
    // What the user would see typed: text set as if entered into the control.
    void Type(const wxString& text) { browser->m_editText->AppendText(text); }

    XTreeCtrl* tree() const { return browser->m_tree; }
    wxString EditValue() const { return browser->m_editText->GetValue(); }
    wxString RefValue() const { return browser->m_refText->GetValue(); }

    ProjectFixture project;
    XTexts* store = nullptr;
    TextBrowser* browser = nullptr;
    wxWeakRef<TextBrowser> browserRef;
    wxTreeItemId selectedAtConstruction;
};
