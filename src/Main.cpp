// Program entry of the editor.
#include <wx/log.h>

#include <csignal>

#include "PC/Process/LargeHeapPages.h"
#include "src/TextEditor.h"

wxIMPLEMENT_APP_NO_MAIN(TextEditor);

int main(int argc, char** argv) {
    UseLargeHeapPages(argv);
    // A save over the process's file-size limit fails like a full disk does
    // ("Save failed", the old files kept) instead of ending the editor with
    // every unsaved edit.
    std::signal(SIGXFSZ, SIG_IGN);
    // The toolkit's own debug checks and debug logging stay off, as in its
    // release builds; the program's checks report through the check handler.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    KeepCommandLineBytes(argc, argv);
    return wxEntry(argc, argv);
}
