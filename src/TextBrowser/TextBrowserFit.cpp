// The fit boxes in the browser: the project's boxes are opened with it and
// again at each reload; the edited translation is measured in its group's
// box as it is typed; a text that overflows its box, or uses a character the
// box's font lacks, is marked in the tree, named in the notice bar and
// stopped at by F8; edited boxes are written with the project's save.
#include <wx/msgdlg.h>
#include <wx/notebook.h>

#include "src/Encoding.h"
#include "src/TextBrowser/FitBar.h"
#include "src/TextBrowser/StoreAccess.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/XTreeCtrl.h"

namespace {

// The project file sits beside its text folder, named like it.
std::string ProjectPathOf(const XTexts& store) {
    std::string folder = store.GetFolder();
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder + ".ini";
}

}  // namespace

void TextBrowser::OpenFitBoxes() {
    if (m_fitBar == nullptr)
        return;
    std::string problem = m_fitBar->Open(ProjectPathOf(*m_store), *m_store);
    if (!problem.empty()) {
        // The status line is made after the view: said once the window is up.
        wxString said = "Fit boxes not used: " + wxString(problem.c_str(), *wxConvFileName);
        CallAfter([this, said]() { ShowStatus(said); });
    }
}

void TextBrowser::FitGroupsChanged() {
    if (m_fitBar != nullptr)
        m_fitBar->GroupsChanged();
}

void TextBrowser::FitGroupRenamed(const std::string& before, const std::string& now) {
    if (m_fitBar == nullptr)
        return;
    std::vector<FitBox> boxes = m_fitBar->Boxes();
    bool follows = false;
    for (FitBox& box : boxes) {
        if (box.group == before) {
            box.group = now;
            follows = true;
        }
    }
    if (follows)
        FitBoxesChanged(boxes);
}

void TextBrowser::FitBoxesChanged(const std::vector<FitBox>& boxes) {
    if (m_fitBar == nullptr)
        return;
    std::string problem = m_fitBar->UseBoxes(boxes);
    m_fitBar->SetBoxesEdited(true);
    m_modified = true;
    ShowStatus(problem.empty()
                   ? wxString()
                   : "Fit boxes not used: " + wxString(problem.c_str(), *wxConvFileName));
    GroupLimitsChanged();
}

void TextBrowser::UpdateFit() {
    if (m_fitBar == nullptr)
        return;
    TextItemRef* ref = GetSelectedRef();
    if (ref == nullptr || ref->IsGroup()) {
        m_fitBar->ShowText(NO_GROUP, nullptr);
        return;
    }
    m_fitBar->ShowText(ref->text->groupID,
                       TranslationOf(ref->text, SelectedLanguage(m_editNotebook)));
}

bool TextBrowser::FitNeedsWork(const TextEntry& entry, int language) const {
    FitResult result;
    return m_fitBar != nullptr &&
           m_fitBar->Measure(entry.groupID, TranslationOf(&entry, language), &result) &&
           !result.Fits();
}

void TextBrowser::AddFitWarnings(const TextEntry& entry, int language,
                                 std::vector<std::string>& warnings) const {
    FitResult result;
    if (m_fitBar == nullptr ||
        !m_fitBar->Measure(entry.groupID, TranslationOf(&entry, language), &result))
        return;
    if (!result.missing.empty())
        warnings.push_back("the font of the group's fit box has no \"" + result.missing + "\"");
    if (result.tooWide)
        warnings.push_back("a line is wider than the fit box");
    if (result.tooManyLines)
        warnings.push_back("more lines than the fit box holds");
}

void TextBrowser::CheckFitBoxesOnDisk() {
    if (m_fitBar == nullptr || !m_fitBar->BoxesFileChanged())
        return;
    if (m_fitBar->BoxesEdited()) {
        ShowStatus("FitBoxes.ini changed on disk: saving will ask before replacing it");
        return;
    }
    ReadFitBoxesAgain();
    ShowStatus("Fit boxes read again: FitBoxes.ini changed on disk");
}

void TextBrowser::ReadFitBoxesAgain() {
    OpenFitBoxes();
    GroupLimitsChanged();  // the counters, the preview and every mark follow
}

bool TextBrowser::SaveFitBoxes() {
    if (m_fitBar == nullptr || !m_fitBar->BoxesEdited())
        return true;
    // Boxes edited here never silently replace a file a pull or another
    // editor changed since it was read.
    if (m_fitBar->BoxesFileChanged()) {
        wxMessageDialog ask(this,
                            "FitBoxes.ini was changed on disk since it was read.\n"
                            "Replace it with the fit boxes edited here, or keep the file on "
                            "disk and drop the box edits made here?\n"
                            "The texts are saved either way.",
                            "Save Fit Boxes", wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE);
        ask.SetYesNoCancelLabels("Replace", "Keep the File on Disk", "Cancel");
        int answer = ask.ShowModal();
        if (answer == wxID_NO) {
            ReadFitBoxesAgain();
            return true;
        }
        if (answer != wxID_YES)
            return false;
    }
    std::string problem = WriteFitBoxes(m_store->GetFolder(), m_fitBar->Boxes());
    if (problem.empty()) {
        m_fitBar->NoteBoxesWritten();
        return true;
    }
    wxMessageBox(wxString(problem.c_str(), *wxConvFileName) +
                     "\nThe texts were saved; the fit boxes are still in the editor.",
                 "Save failed", wxOK | wxICON_ERROR, this);
    return false;
}
