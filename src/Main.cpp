// Program entry of the editor.
#include <wx/log.h>

#include "src/TextEditor.h"

wxIMPLEMENT_APP_NO_MAIN(TextEditor);

int main(int argc, char** argv) {
    // The toolkit's own debug checks and debug logging stay off, as in its
    // release builds; the program's checks report through the check handler.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
