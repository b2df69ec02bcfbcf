// The text browser: the modal window in which the texts of an open project are
// edited. The tree of groups and texts on the left, two language notebooks on
// the right (the reference language above, read-only; the language being
// edited below), OK and Cancel below both.
#pragma once

#include <wx/bookctrl.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/splitter.h>
#include <wx/timer.h>
#include <wx/treebase.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Common/String/RString.h"
#include "src/Exchange/Replace.h"
#include "src/Fit/FitBoxes.h"
#include "src/XTexts/Consistency.h"
#include "src/XTexts/XTexts.h"

class BrowserSpelling;
class SuggestionPanel;
class FitBar;
class XTreeCtrl;
class wxFileSystemWatcher;
class wxFileSystemWatcherEvent;
class wxInfoBar;
class wxMenu;
class wxNotebook;
class wxSplitterWindow;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;

// Window and command ids of the browser.
enum {
    ID_TEXT_BROWSER = 11000,
    ID_TB_TREE = 11001,
    ID_TB_REF_NOTEBOOK = 11002,
    ID_TB_EDIT_NOTEBOOK = 11003,
    ID_TB_REF_TEXT = 11005,
    ID_TB_EDIT_TEXT = 11006,
    ID_TB_EXPAND = 11013,
    ID_TB_COLLAPSE = 11014,
    ID_TB_SAVE = 11015,
    ID_TB_RELOAD = 11016,
    ID_TB_COMMIT = 11017,
    ID_TB_UPDATE = 11018,
    ID_TB_CHARMAP = 11019,
    ID_TB_NEW_GROUP = 11020,
    ID_TB_RENAME_GROUP = 11021,
    ID_TB_DELETE_GROUP = 11022,
    ID_TB_PROPERTY_GROUP = 11023,
    ID_TB_NEW_TEXT = 11024,
    ID_TB_RENAME_TEXT = 11025,
    ID_TB_DELETE_TEXT = 11026,
    ID_TB_MOVE_TO = 11027,
    ID_TB_OUTER_SPLITTER = 11028,
    ID_TB_INNER_SPLITTER = 11029,
    ID_TB_GROUP_PROPERTIES = 11030,
    ID_TB_MOVE_TO_FIRST = 11033,  // + group index
    ID_TB_MOVE_TO_LAST = 11133,
    // Keyboard commands of the translator's view (accelerators, no tools).
    ID_TB_NEXT_TO_TRANSLATE = 11200,
    ID_TB_PREVIOUS_TO_TRANSLATE = 11201,
    ID_TB_UNDO_EDIT = 11202,
    ID_TB_REDO_EDIT = 11203,
    ID_TB_SAVE_AND_NEXT = 11204,
    ID_TB_ZOOM_IN = 11205,
    ID_TB_ZOOM_OUT = 11206,
    ID_TB_ZOOM_RESET = 11207,
    // The notice bar's answers to texts changed on disk.
    ID_TB_MERGE_NOW = 11210,
    ID_TB_MERGE_LATER = 11211,
    // Ctrl+1 .. Ctrl+3: copy a suggestion from the project into the editor.
    ID_TB_SUGGESTION_1 = 11220,
    ID_TB_SUGGESTION_3 = 11222,
    // The lower editor's spelling menu.
    ID_TB_ADD_TO_WORD_LIST = 11230,
    ID_TB_SPELLING_FIRST = 11231,  // + suggestion index
    // The translator's helpers (TextBrowserHelpers.cpp, TextBrowserConsistency.cpp).
    ID_TB_FIND_REPLACE = 11240,
    ID_TB_COPY_REFERENCE = 11241,
};

// Group index of the item that holds texts whose group index names no group.
constexpr int16_t NO_GROUP = -1;

// Attached to every group and text item of the tree (the root has none).
class TextItemRef : public wxTreeItemData {
public:
    TextItemRef(TextEntry* text, int16_t group) : text(text), group(group) {}
    bool IsGroup() const { return text == nullptr; }

    TextEntry* text;  // null for a group item
    int16_t group;    // group index; for a text, its groupID when the item was made
};

// Called with the store after every save made with the "Save" tool; returns
// what it did for the browser's status line (empty: nothing to say). A hook
// that wrote the C headers sets *headerBreakers to the number of texts whose
// header lines break, counted as it wrote them; otherwise it leaves -1 there
// and the browser counts them itself.
typedef wxString (*AfterSaveFn)(XTexts* store, int* headerBreakers);

class TextBrowser : public wxDialog {
public:
    TextBrowser(wxWindow* parent, const char* rootPath, const char* resourceFolder, XTexts* store);
    ~TextBrowser() override;

    // Rebuilds the tree and the "Move to..." submenu from the store, showing only
    // texts whose key contains filter (null: all). Returns the first text item.
    static wxTreeItemId FillTree(XTreeCtrl* tree, const char* filter);
    // Shows the selected text's translation in the given language in control.
    void ShowText(wxTextCtrl* control, int language);
    // Shows the selected text on both notebooks with its editor enabled, or,
    // when no text is selected, empties both controls and disables the editor.
    void ShowSelection();
    // Does the translation (edit page's language) of the text labelled like
    // item contain search, ignoring case?
    static int MatchTranslation(const char* search, const wxTreeItemId& item, void* browser);
    // Question box: wxYES, wxNO or wxCANCEL.
    int AskUser(const wxString& message, const wxString& caption, bool withCancel);
    // Appends a separator and the "Report a Bug" tool to the toolbar, once.
    void AddBugReportTool();
    // Runs the version-control client (setting "VersionControlClient") with the
    // command word and path, and logs what it printed. False when the client
    // could not be started.
    bool RunVersionControl(const char* command, const wxString& path);
    // The folder commit and update act on: the project's text folder.
    wxString VersionControlFolder() const;
    // A program started by a tool is being waited for: the browser cannot be
    // ended, and the group properties cannot be changed, until it has ended.
    bool IsWaitingForProgram() const { return m_programsRunning > 0; }

    // The store changed its entries or identifiers: the label index used by
    // MatchTranslation is rebuilt on its next use, and so is the memory of
    // the suggestions. A refill of the tree alone (a filter) changes neither.
    void InvalidateTextIndex() {
        m_textIndexValid = false;
        m_memoryStale = true;
    }
    // First text of the store (in store order) whose identifier is id, or null.
    TextEntry* FindTextById(const char* id);
    // The group at index, or null when the index names no group.
    TextGroup* GetGroup(int index) const;
    // The record of the tree's selected item, or null.
    TextItemRef* GetSelectedRef() const;
    // Index of a notebook's selected page, or -1 when it has none.
    static int SelectedLanguage(wxNotebook* notebook);
    // The non-modal notice shown when typed input is refused (empty when none).
    const wxString& GetNotice() const { return m_noticeText; }
    const wxInfoBar* GetNoticeBar() const { return m_notice; }
    // How long typing or moving through the texts must stop before the
    // notice bar comes or goes (tests lengthen it to see the bar wait).
    void SetTypingPause(int ms) { m_typingPauseMs = ms; }
    // The status line below the notebooks: what the last command did.
    void ShowStatus(const wxString& text);
    wxString GetStatus() const;

    XTreeCtrl* m_tree = nullptr;
    wxNotebook* m_refNotebook = nullptr;
    wxTextCtrl* m_refText = nullptr;
    wxNotebook* m_editNotebook = nullptr;
    wxTextCtrl* m_editText = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxMenu* m_rootMenu = nullptr;
    wxMenu* m_groupMenu = nullptr;
    wxMenu* m_textMenu = nullptr;
    wxMenu* m_moveToMenu = nullptr;
    XTexts* m_store = nullptr;
    AfterSaveFn m_afterSave = nullptr;
    bool m_modified = false;
    bool m_newItemPending = false;
    PathString m_rootPath;
    PathString m_resourceFolder;
    int m_bugReportToolId = wxID_NONE;  // the "Report a Bug" tool, once added

protected:
    void OnClose(wxCloseEvent& event);
    void OnSelChanging(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void OnToolExpand(wxCommandEvent& event);
    void OnToolCollapse(wxCommandEvent& event);
    void OnToolSave(wxCommandEvent& event);
    void OnToolReload(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnSplitterDClick(wxSplitterEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnEditChar(wxKeyEvent& event);
    void OnToolCommit(wxCommandEvent& event);
    void OnToolUpdate(wxCommandEvent& event);
    void OnToolCharMap(wxCommandEvent& event);
    void OnToolReportBug(wxCommandEvent& event);

    // Editing commands of the tree and its popup menus (TextBrowserCommands.cpp,
    // TextBrowserLabels.cpp).
    void OnItemRightClick(wxTreeEvent& event);
    void OnItemEditBegin(wxTreeEvent& event);
    void OnItemEditEnd(wxTreeEvent& event);
    void OnTreeKeyDown(wxTreeEvent& event);
    void OnMenuNewGroup(wxCommandEvent& event);
    void OnMenuNewText(wxCommandEvent& event);
    void OnMenuRename(wxCommandEvent& event);
    void OnMenuDeleteGroup(wxCommandEvent& event);
    void OnMenuDeleteText(wxCommandEvent& event);
    void OnMenuMoveTo(wxCommandEvent& event);
    void OnMenuPropertyGroup(wxCommandEvent& event);
    // The tree's menu key and dragging (TextBrowserTreeView.cpp).
    void OnItemMenu(wxTreeEvent& event);
    void OnBeginDrag(wxTreeEvent& event);
    void OnEndDrag(wxTreeEvent& event);

private:
    bool m_rightClickShownMenu = false;
    wxTreeItemId m_draggedItem;

    void BindEditingCommands();
    wxMenu* PopupMenuFor(const wxTreeItemId& item);
    // Opens the label editor on item with the given maximum length.
    wxTextCtrl* OpenLabelEditor(const wxTreeItemId& item, unsigned long maxLength);
    void WatchLabelEditor(wxTextCtrl* editor);
    void OnLabelEditorKey(wxKeyEvent& event);
    void AcceptGroupName(const wxTreeItemId& item, const std::string& name, bool isNew);
    void AcceptTextName(const wxTreeItemId& item, const std::string& name, bool isNew);
    // Removes a new item that got no name, once the label editor is done with it.
    void RemovePendingItemLater(const wxTreeItemId& item);
    bool IsInTree(const wxTreeItemId& item) const;

    void BuildToolBar(wxWindow* parent);
    void BuildPopupMenus();
    void BindExternalTools();
    // After an update changed the text folder: reload, asking first when edits
    // would be dropped.
    void ReloadAfterUpdate();
    wxNotebook* BuildNotebook(wxWindow* parent, int id);
    // Moves a notebook's one text control onto the page being shown.
    static void PlaceTextOnPage(wxNotebook* notebook, wxTextCtrl* control, int page);
    void ExpandOrCollapseGroups(bool expand);
    // Input the store cannot take that reached the control by a way other than
    // a key (a paste, an input method, a drop) is taken back; returns whether
    // the control's value may be stored.
    bool AcceptTypedValue(const wxString& value);
    // Puts back the last accepted value; GTK forbids changing the text while
    // it reports a change, so this runs right after.
    void RestoreEditValue();
    void RefuseCharacter(uint32_t codePoint);
    void ShowNotice(const wxString& text);
    void HideNotice();
    // While a key is being handled the bar's message may change in place, but
    // the bar appearing or going (a layout of the whole window) waits for the
    // first pause in typing.
    void ApplyNoticeBar();
    void StartNoticePause();
    // Runs update with the bar's coming and going held until the keys pause.
    void WithNoticesAtPause(const std::function<void()>& update);
    void MirrorEditText();
    bool IsTextItem(const wxTreeItemId& item) const;
    // Merges what changed on disk (see MergeFromDisk), then saves; on failure
    // says which file could not be written and returns false. *merged tells
    // what came in from disk.
    bool SaveStore(wxString* merged = nullptr);
    void ReloadStore();
    void EndWindow(int code);
    // False, telling the user why, while a tool's program is being waited for.
    bool CanEnd();
    // Counts a program run and keeps the property windows still while it lasts.
    class ProgramWait;

    int m_programsRunning = 0;

    // Typed input limits of the lower control: GTK's multi-line control has no
    // maximum length of its own, so the browser enforces it on typed input.
    unsigned long m_editMaxLength = 0;
    bool m_showingText = false;  // the program itself is writing the lower control
    wxString m_lastEditValue;    // the lower control's content before the change
    wxInfoBar* m_notice = nullptr;
    wxStaticText* m_status = nullptr;
    wxString m_noticeText;
    bool m_noticesAtPause = false;  // the notices follow a keystroke or a move
    wxTimer m_noticeTimer;          // the bar's show or hide at the pause
    int m_typingPauseMs = 300;      // between two keys of a typist, short enough to
                                    // read as the moment typing stopped

    bool m_editByCommand = false;  // the label editor was opened by a command
    bool m_editEscaped = false;    // Esc was pressed in the label editor

    std::unordered_map<std::string, TextEntry*> m_textIndex;
    bool m_textIndexValid = false;

    // ---- The translator's view --------------------------------------------
    // Length counters, translated counts on the tabs, marked texts with F8 /
    // Shift+F8, problem warnings, undo and redo of translations, the title,
    // and the remembered layout (TextBrowserView.cpp, TextBrowserProgress.cpp,
    // TextBrowserUndo.cpp, TextBrowserPersistence.cpp). The browser's own
    // handlers only call the hooks below.
public:
    // Does the translation of entry in language need the translator: empty,
    // outside its group's limits, or with a warning against the reference
    // language?
    bool NeedsTranslation(const TextEntry& entry, int language) const;
    // The same, told the reference language (ReferenceLanguage) and the
    // text's group (null when its index names none): a walk over every text
    // finds them once instead of once per text.
    bool NeedsTranslation(const TextEntry& entry, int language, int reference,
                          const TextGroup* group) const;
    // The language a translation in language is compared with: the upper
    // notebook's, or the project's first language when the upper notebook
    // shows language itself; -1 when there is none to compare with.
    int ReferenceLanguage(int language) const;
    // Selects the next (previous) text in tree order that needs translation,
    // wrapping; false when there is none or the length check kept the
    // selection.
    bool SelectNextToTranslate(bool forward);
    // Steps the selected text's translation in the edit language back
    // (forward); false when there was nothing to undo (redo).
    bool UndoEdit();
    bool RedoEdit();
    // The title for the project and the unsaved-changes flag.
    wxString ViewTitle() const;
    // What the counters below the two notebooks say.
    wxString GetEditCounter() const;
    wxString GetRefCounter() const;
    // Does the lower counter show its length outside the group's limits?
    bool EditCounterWarns() const;
    // A group's limits changed outside the browser (the properties window):
    // the counters and every mark follow at once.
    void GroupLimitsChanged();
    // Puts back the last translation of the selected text, in the edit
    // language, that was within its group's limits; false when the shown one
    // is within them or none was.
    bool RestoreLastInRange();
    // Points by which the two text controls are larger than the desktop's
    // font (negative: smaller).
    int GetZoom() const { return m_zoom; }
    void SetZoom(int zoom);
    // What the zoom is remembered by in the layout.
    void* GetZoomKey() { return &m_zoom; }

private:
    // Hooks. After the edit control, the selection or a page changed:
    void RefreshTranslatorView();
    // After texts were added, deleted, moved, filtered or reloaded:
    // markItems false: the caller marked every item as it made it.
    void RefreshProgress(bool markItems = true);
    // Before entries are destroyed (null: all of them).
    void ForgetEditHistory(const TextEntry* entry = nullptr);
    // At the end of construction, and when the window goes.
    void BuildTranslatorView();
    void RestoreLayout();
    void SaveLayout();

    void PlaceCounters();
    void UpdateCounter(wxStaticText* counter, wxTextCtrl* control);
    void UpdateTabLabels();
    void MarkItem(const wxTreeItemId& item);
    // Marks an item of tree just made for a text that needs work.
    void MarkNewItem(XTreeCtrl* tree, const wxTreeItemId& item);
    void MarkAllItems();
    void WatchEdit();
    void UpdateProblemNotice();
    bool StepEditHistory(bool back);
    void OnTranslatorCommand(wxCommandEvent& event);
    void OnTranslatorIdle(wxIdleEvent& event);
    // The keyboard flow (TextBrowserKeys.cpp): Enter in the tree and the
    // reference text, Esc in the editor, the first focus, the zoom.
    void BindKeyboardFlow();
    void OnFlowKey(wxKeyEvent& event);
    void OnFlowShow(wxShowEvent& event);
    void ActivateTreeItem(const wxTreeItemId& item);
    void FocusEditorAtEnd();
    // Stores value as the translation of entry in language, keeping the
    // unsaved flag and the translated count of the language true.
    void StoreTranslation(TextEntry* entry, int language, const std::string& value);
    // Records a change of the watched translation in its history, as a new
    // step or as part of the run of typing it continues.
    void RecordEdit(const TextEntry* entry, int language, const std::string& value);
    void UpdateRangeNotice();
    void OnSearchResult(bool found);
    void OnTranslatorPageChanged(wxBookCtrlEvent& event);
    void CollectTextItems(const wxTreeItemId& from, std::vector<wxTreeItemId>& items) const;

    wxStaticText* m_refCounter = nullptr;
    wxStaticText* m_editCounter = nullptr;
    // The counters' colour within the limits: the window's own, asked once
    // (the toolkit looks it up in the theme each time it is asked).
    wxColour m_counterColour;
    // The red of the counters and of the marks in the tree, readable on the
    // theme's backgrounds (asked once, as above).
    wxColour m_warnColour;
    wxColour m_markColour;
    std::vector<size_t> m_translatedCount;  // per language
    size_t m_textCount = 0;
    wxString m_problemNotice;       // the warning the notice bar shows, when it is one
    wxString m_rangeNotice;         // the refused move's reason, while the bar shows it
    bool m_statusFromSave = false;  // the status line says what the last save did
    int m_zoom = 0;
    // Earlier (later) values of a translation, per text and language.
    struct EditHistory {
        std::vector<std::string> undo;
        std::vector<std::string> redo;
    };
    std::map<std::pair<const TextEntry*, int>, EditHistory> m_editHistory;
    // The run of typing the last undo step is growing: how it changed the
    // text (one character typed, one deleted), the character typed last, and
    // when (ms). A pause, another kind of change or a space after a word
    // ends it.
    int m_runKind = 0;
    char m_runLastTyped = 0;
    long long m_runTime = 0;
    // The translation being watched for changes, and its last value.
    const TextEntry* m_watchedEntry = nullptr;
    int m_watchedLanguage = -1;
    std::string m_watchedValue;
    int m_markedEditLanguage = -2;  // the languages the tree's marks were made for
    int m_markedRefLanguage = -2;
    bool m_titleModified = false;
    bool m_titleSet = false;
    // ------------------------------------------------------------------------

    // ---- Suggestions from the project (TextBrowserSuggestions.cpp) --------
public:
    // Copies the translation of suggestion number (from 0) into the editor,
    // as one undo step; false when there is no such suggestion.
    bool ApplySuggestion(size_t number);
    // The list under the lower editor.
    SuggestionPanel* m_suggestions = nullptr;
    // Puts value in the editor and the store as the selected text's
    // translation in the edit language, as one undo step.
    void ReplaceTranslationAsOneStep(const std::string& value);

private:
    void BuildSuggestions();
    void PlaceSuggestions();
    // Hook of RefreshTranslatorView: the suggestions of the selected text.
    void UpdateSuggestions();

    int m_memoryLanguage = -2;   // the language the memory is made of
    bool m_memoryStale = false;  // texts were added, deleted or reloaded since
    // What the suggestions shown were found for.
    const TextEntry* m_suggestedEntry = nullptr;
    int m_suggestedLanguage = -1;
    std::string m_suggestedReference;
    const void* m_suggestedMemory = nullptr;
    // ------------------------------------------------------------------------

    // ---- Spell checking of the lower editor (TextBrowserSpelling.cpp) -----
public:
    // The words underlined in the lower editor now, in order.
    std::vector<std::string> MisspelledWords() const;
    // Adds word to the project's word list and takes it as correct; false,
    // saying why in the status line, when the list could not be written.
    bool AddToWordList(const std::string& word);

private:
    void BuildSpelling();
    // Hook of RefreshTranslatorView: underlines the misspelled words.
    void UpdateSpelling();
    void OnEditContextMenu(wxContextMenuEvent& event);

    std::shared_ptr<BrowserSpelling> m_spelling;

    // ---- Fit boxes (TextBrowserFit.cpp) ------------------------------------
public:
    // The fit counters and preview below the edited translation, with the
    // project's boxes; null until the view is built.
    FitBar* GetFitBar() const { return m_fitBar; }
    // The boxes were edited (the group properties window): the counters,
    // the preview and every mark follow, and the next save writes them.
    void FitBoxesChanged(const std::vector<FitBox>& boxes);

private:
    void OpenFitBoxes();
    // Groups were added, deleted or reloaded: the boxes follow their group by name.
    void FitGroupsChanged();
    // A group's box follows it when it is renamed.
    void FitGroupRenamed(const std::string& before, const std::string& now);
    void UpdateFit();
    // Does the translation overflow its group's box or use a character the
    // box's font lacks? The warning says which characters are missing.
    bool FitNeedsWork(const TextEntry& entry, int language) const;
    void AddFitWarnings(const TextEntry& entry, int language,
                        std::vector<std::string>& warnings) const;
    // Writes the edited boxes; false (the user told) when they could not be.
    bool SaveFitBoxes();
    // FitBoxes.ini changed on disk: read again, unless boxes are edited here.
    void CheckFitBoxesOnDisk();
    // Drops the boxes held here for what FitBoxes.ini holds now.
    void ReadFitBoxesAgain();

    FitBar* m_fitBar = nullptr;
    // ------------------------------------------------------------------------

    // ---- Texts changed on disk (TextBrowserDisk.cpp) ----------------------
public:
    // Merges the project's files changed on disk since they were read into
    // the store (asking the user about texts changed on both sides) and
    // refills the tree. False when the user cancelled or a file on disk
    // cannot be merged (the user has been told); *said then stays empty,
    // else it tells what came in ("" when nothing had changed).
    bool MergeFromDisk(wxString* said);
    // Looks at the project's files now, as the watcher does after a change:
    // offers the changed ones in the notice bar.
    void CheckDisk();
    // Whether the notice bar offers a merge of texts changed on disk.
    bool OffersDiskMerge() const { return m_diskOffered; }
    // The window ends: its store goes right after, so nothing may look at
    // the disk for it any more (a timer could fire before the window is gone).
    void StopDiskWatch();

private:
    void StartDiskWatch();
    void OnDiskIdle(wxIdleEvent& event);
    void OnDiskEvent(wxFileSystemWatcherEvent& event);
    void OnDiskMergeNow(wxCommandEvent& event);
    void OnDiskMergeLater(wxCommandEvent& event);
    // Shows the unanswered offer again; false when there is none.
    bool ShowDiskOffer();
    void RemoveDiskButtons();
    void AnswerDiskOffer();

    wxFileSystemWatcher* m_diskWatcher = nullptr;
    wxTimer m_diskTimer;  // a burst of changes is looked at once, when it is over
    std::vector<FileStamp> m_offeredStamps;  // the changes offered last
    bool m_diskOffered = false;              // the offer is unanswered
    bool m_diskButtonsShown = false;
    wxString m_diskOfferText;
    bool m_merging = false;
    bool m_diskWatchStopped = false;
    // ------------------------------------------------------------------------

    // ---- The translator's helpers -----------------------------------------
    // (TextBrowserHelpers.cpp, TextBrowserConsistency.cpp)
    // Find and replace in the edited language, copying the reference
    // translation, the consistency of texts with the same reference text,
    // and the tree's filter of the texts that need work.
public:
    // Opens the find and replace window on the edited language (Ctrl+H) and
    // makes the changes it ends with.
    void OpenReplaceDialog();
    // Makes the changes (translations in language), as one step of undo, and
    // sets the unsaved flag; returns how many were made.
    size_t ApplyReplacement(const std::vector<PlannedChange>& changes, int language);
    // The counts, the marks and both editors shown anew from the store.
    void ShowStoreAgain();
    // Takes the last replacement back (makes it again); false when the last
    // change of a translation was not that replacement.
    bool UndoReplacement();
    bool RedoReplacement();
    // Puts the reference translation into the editor as one undo step
    // (Ctrl+Shift+R); false when there is nothing to copy.
    bool CopyReference();
    // The texts whose reference text is entry's, translated differently in
    // language (the upper notebook's language is the reference).
    std::vector<const TextEntry*> InconsistentWith(const TextEntry& entry, int language) const;
    bool IsInconsistent(const TextEntry& entry, int language) const;
    // Does the tree show only the texts that need work?
    bool IsWorkFilterOn() const;

private:
    void BuildHelpers();
    void OnHelperCommand(wxCommandEvent& event);
    const SameReferenceIndex& SameReference(int language) const;
    // The index of the texts sharing their translation in reference.
    const SameReferenceIndex& SameReferenceOf(int reference) const;
    // The store's translations changed: what was derived from them goes.
    void TranslationsChanged(int language);
    // A translation of entry changed: the marks of the texts sharing its
    // reference text may change with it, and are looked at when idle.
    void NoteTwinsChanged(const TextEntry* entry, int language);
    void MarkChangedTwins();
    std::string ConsistencyWarning(const TextEntry& entry, int language) const;
#if defined(__WXGTK__)
    static void OnEditPopup(void* view, void* menu, void* browser);
#endif

    struct ReplaceStep {
        int language = -1;
        std::vector<PlannedChange> changes;
        unsigned long long serial = 0;  // m_storeSerial right after the step
    };
    std::vector<ReplaceStep> m_replaceUndo;
    std::vector<ReplaceStep> m_replaceRedo;
    // Counts every change of a translation, so that an undo of a replacement
    // happens only while it is the last change made.
    unsigned long long m_storeSerial = 0;
    mutable SameReferenceIndex m_sameReference;
    mutable bool m_sameReferenceValid = false;
    std::vector<const TextEntry*> m_twinsToMark;
    bool m_markAllTwins = false;
    // ------------------------------------------------------------------------

    wxDECLARE_EVENT_TABLE();
};
