// Texts changed on disk while the browser is open (a pull in a terminal,
// another editor's save): a watcher on the text folder notices them, the
// notice bar offers to merge them now or at the next save, and the merge
// itself asks about texts changed on both sides.
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/fswatcher.h>
#include <wx/infobar.h>
#include <wx/msgdlg.h>
#include <wx/strconv.h>
#include <wx/utils.h>

#include "src/TextBrowser/DiskConflictDialog.h"
#include "src/TextBrowser/TextBrowser.h"
#include "src/XTexts/DiskMerge.h"
#include "src/XTreeCtrl.h"

namespace {

// Long enough for a version-control client to finish writing every file
// of a pull before they are looked at.
constexpr int kDiskSettleMs = 500;

bool SameStamps(const std::vector<FileStamp>& a, const std::vector<FileStamp>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (!a[i].SameStat(b[i]))
            return false;
    }
    return true;
}

// Ends m_merging however the merge ends.
class MergeGuard {
public:
    explicit MergeGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~MergeGuard() { m_flag = false; }

private:
    bool& m_flag;
};

}  // namespace

void TextBrowser::StartDiskWatch() {
    // The store was just read: what it holds is what the files held then
    // (the stamps taken before the read tell if they moved since).
    if (!m_store->m_disk.IsRemembered() && m_store->LoadProblem()[0] == 0)
        m_store->m_disk.Remember(*m_store);
    m_diskTimer.SetOwner(this, wxWindow::NewControlId());
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { CheckDisk(); }, m_diskTimer.GetId());
    // The watcher needs a running event loop: it is made at the first idle
    // time of one.
    Bind(wxEVT_IDLE, &TextBrowser::OnDiskIdle, this);
    Bind(wxEVT_FSWATCHER, &TextBrowser::OnDiskEvent, this);
    m_notice->Bind(wxEVT_BUTTON, &TextBrowser::OnDiskMergeNow, this, ID_TB_MERGE_NOW);
    m_notice->Bind(wxEVT_BUTTON, &TextBrowser::OnDiskMergeLater, this, ID_TB_MERGE_LATER);
}

void TextBrowser::StopDiskWatch() {
    m_diskWatchStopped = true;
    m_diskTimer.Stop();
    delete m_diskWatcher;
    m_diskWatcher = nullptr;
}

void TextBrowser::OnDiskIdle(wxIdleEvent& event) {
    event.Skip();
    if (m_diskWatchStopped || m_diskWatcher != nullptr || wxEventLoopBase::GetActive() == nullptr ||
        m_store->GetFolder()[0] == 0)
        return;
    m_diskWatcher = new wxFileSystemWatcher;
    m_diskWatcher->SetOwner(this);
    wxString folder(m_store->GetFolder(), *wxConvFileName);
    m_diskWatcher->Add(wxFileName::DirName(folder), wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE |
                                                        wxFSW_EVENT_RENAME | wxFSW_EVENT_MODIFY);
}

void TextBrowser::OnDiskEvent(wxFileSystemWatcherEvent& event) {
    if (event.GetChangeType() & (wxFSW_EVENT_WARNING | wxFSW_EVENT_ERROR))
        return;
    m_diskTimer.StartOnce(kDiskSettleMs);
}

void TextBrowser::CheckDisk() {
    if (m_diskWatchStopped)
        return;
    // A merge under way (its conflict dialog is open) looks again afterwards.
    if (m_merging) {
        m_diskTimer.StartOnce(kDiskSettleMs);
        return;
    }
    CheckFitBoxesOnDisk();
    if (!m_store->m_disk.IsRemembered() || !m_store->m_disk.AnyStampMoved()) {
        AnswerDiskOffer();  // merged or saved since: nothing is left to offer
        return;
    }
    std::vector<FileStamp> stamps;
    std::vector<ProjectFile> files = m_store->m_disk.ChangedFiles(&stamps);
    if (files.empty()) {
        AnswerDiskOffer();
        return;
    }
    // The same changes are offered once; "Later" leaves them to the save.
    if (SameStamps(stamps, m_offeredStamps))
        return;
    m_offeredStamps = stamps;
    wxString names;
    for (const ProjectFile& file : files) {
        wxString name = wxFileName(wxString(file.path.c_str(), *wxConvFileName)).GetFullName();
        names += (names.empty() ? "" : ", ") + name;
    }
    m_diskOfferText = "Changed on disk: " + names + ". Merge now, or when you save.";
    m_diskOffered = true;
    ShowDiskOffer();
}

bool TextBrowser::ShowDiskOffer() {
    if (!m_diskOffered)
        return false;
    m_noticeText = m_diskOfferText;
    m_notice->ShowMessage(m_diskOfferText, wxICON_INFORMATION);
    if (!m_diskButtonsShown) {
        m_notice->AddButton(ID_TB_MERGE_NOW, "Merge now");
        m_notice->AddButton(ID_TB_MERGE_LATER, "Later");
        m_diskButtonsShown = true;
    }
    return true;
}

void TextBrowser::RemoveDiskButtons() {
    if (!m_diskButtonsShown)
        return;
    m_notice->RemoveButton(ID_TB_MERGE_NOW);
    m_notice->RemoveButton(ID_TB_MERGE_LATER);
    m_diskButtonsShown = false;
}

void TextBrowser::AnswerDiskOffer() {
    bool shown = m_diskButtonsShown;
    m_diskOffered = false;
    RemoveDiskButtons();
    if (shown) {
        m_noticeText.clear();
        if (m_notice->IsShown())
            m_notice->Dismiss();
    }
}

void TextBrowser::OnDiskMergeNow(wxCommandEvent&) {
    AnswerDiskOffer();
    wxString said;
    if (MergeFromDisk(&said))
        ShowStatus(said.empty() ? wxString("Nothing changed on disk any more.") : said);
}

void TextBrowser::OnDiskMergeLater(wxCommandEvent&) {
    AnswerDiskOffer();
    ShowStatus("The texts changed on disk will be merged when you save.");
}

bool TextBrowser::MergeFromDisk(wxString* said) {
    if (said != nullptr)
        said->clear();
    MergeGuard guard(m_merging);
    DiskMerge merge;
    std::string problem;
    {
        wxBusyCursor busy;
        problem = PrepareDiskMerge(*m_store, merge);
    }
    if (!problem.empty()) {
        wxMessageBox(wxString::Format("The texts changed on disk could not be merged:\n%s\n"
                                      "Nothing was written; your changes are still in the editor.",
                                      wxString(problem.c_str(), *wxConvFileName)),
                     "Merge from disk", wxOK | wxICON_ERROR, this);
        return false;
    }
    if (!merge.HasChanges())
        return true;
    if (!merge.conflicts.empty() || !merge.keptOurs.empty()) {
        DiskConflictDialog dialog(this, merge.conflicts, merge.keptOurs);
        if (dialog.ShowModal() != wxID_OK)
            return false;
    }

    // The tree's records and the edit history point into the texts about to
    // be replaced.
    RString selectedId;
    TextItemRef* selected = GetSelectedRef();
    if (selected != nullptr && !selected->IsGroup())
        selectedId = selected->text->id;
    ForgetEditHistory();
    m_tree->DeleteAllItems();
    size_t incoming = ApplyDiskMerge(*m_store, merge);
    InvalidateTextIndex();
    FillTree(m_tree, nullptr);
    if (!selectedId.IsEmpty()) {
        std::vector<wxTreeItemId> items;
        CollectTextItems(m_tree->GetRootItem(), items);
        for (const wxTreeItemId& item : items) {
            auto* ref = static_cast<TextItemRef*>(m_tree->GetItemData(item));
            if (ref != nullptr && !ref->IsGroup() && ref->text->id == selectedId) {
                m_tree->SelectItem(item);
                break;
            }
        }
    }
    ShowSelection();
    AnswerDiskOffer();
    m_offeredStamps.clear();
    if (said != nullptr && incoming != 0)
        *said = incoming == 1 ? wxString("Merged 1 change from disk.")
                              : wxString::Format("Merged %zu changes from disk.", incoming);
    return true;
}
