// Saving, reloading and leaving the browser, with the unsaved-changes prompt.
#include <wx/msgdlg.h>
#include <wx/strconv.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "src/TextBrowser/TextBrowser.h"
#include "src/TextBrowser/TextBrowserTools.h"
#include "src/XTexts/StoreCheck.h"
#include "src/XTreeCtrl.h"

// A save that could not write every file is not passed off as done: the user
// is told, and the changes stay marked as unsaved.
bool TextBrowser::SaveStore(wxString* merged) {
    // Files changed on disk since they were read are never written over:
    // their changes join the store's first.
    wxString said;
    if (!MergeFromDisk(&said))
        return false;
    if (merged != nullptr)
        *merged = said;
    wxBusyCursor busy;
    RString failed;
    std::vector<std::vector<uint64_t>> hashes;
    if (m_store->Save(&failed, &hashes)) {
        m_store->m_disk.RememberSaved(*m_store, &hashes);
        return SaveFitBoxes();
    }
    // Refused before any file was touched: the user can mend it (rename the
    // identifier) and save again.
    if (m_store->SaveRefusal()[0] != 0) {
        wxMessageBox(wxString(m_store->SaveRefusal(), *wxConvFileName) +
                         "\nNothing was written; your changes are still in the editor.",
                     "Save failed", wxOK | wxICON_ERROR, this);
        return false;
    }
    wxMessageBox(wxString::Format("The texts could not be saved: \"%s\" could not be written.\n"
                                  "Your changes are still in the editor.",
                                  wxString(failed.c_str(), *wxConvFileName)),
                 "Save failed", wxOK | wxICON_ERROR, this);
    return false;
}

void TextBrowser::ReloadStore() {
    wxBusyCursor busy;
    ForgetEditHistory();  // the entries it names are about to go
    m_store->Load(1);
    InvalidateTextIndex();
    OpenFitBoxes();
    // Files damaged since the project was opened are read only in part: the
    // user must know before a save writes that part back.
    const char* problem = m_store->LoadProblem();
    if (problem[0] != 0) {
        wxMessageBox(wxString::Format("The project's files could not all be read again:\n%s\n"
                                      "Saving is refused until they can be read whole.",
                                      wxString(problem, *wxConvFileName)),
                     "Reload", wxOK | wxICON_EXCLAMATION, this);
    }
}

void TextBrowser::OnToolSave(wxCommandEvent&) {
    wxString merged;
    if (!SaveStore(&merged))
        return;
    wxString done;
    int breakers = -1;
    if (m_afterSave != nullptr)
        done = m_afterSave(m_store, &breakers);
    if (done.empty())
        done = wxString::Format("Saved %d texts.", m_store->m_entries.Count());
    // The header export writes every text as it is: what will not compile,
    // or will mean something else, is said now rather than in the build.
    if (breakers < 0)
        breakers = CountHeaderBreakers(*m_store);
    if (breakers != 0) {
        if (done.EndsWith("."))
            done.RemoveLast();
        done += wxString::Format("; %d will break the C header (F8 shows them)", breakers);
    }
    ShowStatus(merged.empty() ? done : merged + " " + done);
    m_modified = false;
    m_statusFromSave = true;
}

void TextBrowser::OnToolReload(wxCommandEvent&) {
    // Like closing, a reload never drops changes the user has not seen go.
    if (m_modified &&
        AskUser("Texts have been modified. Reload and drop the changes?", "Reload", false) != wxYES)
        return;
    XTreeCtrl::View view = m_tree->RememberView();
    m_tree->DeleteAllItems();  // its records point into the store being replaced
    ReloadStore();
    m_tree->Refill(view);
    m_modified = false;
}

void TextBrowser::OnClose(wxCloseEvent& event) {
    if (!CanEnd()) {
        event.Veto();
        return;
    }
    if (m_modified) {
        int answer = AskUser("Text have been modified.\nDo you want to save?",
                             "Text have been modified", true);
        if (answer == wxCANCEL) {
            event.Veto();
            return;
        }
        if (answer == wxYES) {
            if (!SaveStore()) {
                event.Veto();
                return;
            }
        } else {
            // The tree no longer shows the dropped records: empty it before the
            // store forgets them.
            m_tree->DeleteAllItems();
            ReloadStore();
        }
    }
    EndWindow(wxID_CANCEL);
}

void TextBrowser::OnCancel(wxCommandEvent&) {
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, GetId());
    close.SetEventObject(this);
    close.SetCanVeto(true);
    OnClose(close);
}

void TextBrowser::OnOK(wxCommandEvent&) {
    if (!CanEnd())
        return;
    if (m_modified && !SaveStore())
        return;
    EndWindow(wxID_OK);
}

// While a tool waits for its program, the browser runs inside that wait: its
// modal loop could not end before the wait does, and the main window would
// stay dead with the browser hidden.
bool TextBrowser::CanEnd() {
    if (!IsWaitingForProgram())
        return true;
    ShowNotice(kProgramWaitNotice);
    return false;
}

void TextBrowser::EndWindow(int code) {
    StopDiskWatch();
    m_noticeTimer.Stop();
    if (IsModal())
        EndModal(code);
    else
        Destroy();
}
