// The application object and the bitmap handler through which the program
// loads its embedded images by name.
#pragma once

#include <wx/bitmap.h>
#include <wx/iconbndl.h>
#include <wx/string.h>
#include <wx/wx.h>

#include <string>
#include <vector>

// The folder the C headers are exported to for the rest of this run: empty at
// start, set by "Export path" and "New Project", read by the header export.
extern wxString exportPath;

// Loads the program's embedded PNG images: a bitmap made with the type
// wxBITMAP_TYPE_PNG_RESOURCE and an image name ("FILESAVE", "TB_Mantis" ...)
// comes from the binary itself, whatever the letter case of the name.
class wxPNGResourceHandler : public wxBitmapHandler {
public:
    wxPNGResourceHandler();

    // Only the bitmap and the name are used. False, leaving the bitmap
    // untouched, when there is no such image or it does not decode; no
    // message is shown either way.
    bool LoadFile(wxBitmap* bitmap, const wxString& name, wxBitmapType type, int desiredWidth,
                  int desiredHeight) override;
};

// Registers the PNG decoder and wxPNGResourceHandler once per process; done
// at start-up, before any window asks for an image.
void RegisterImageHandlers();

// The embedded image `name` as a bitmap, through the registered handler:
// invalid when there is no such image. (The GTK port's wxBitmap constructor
// does not consult bitmap handlers, so windows load their images with this.)
wxBitmap LoadResourceBitmap(const wxString& name);

// The program's icon "KORVANE" at 16, 32 and 48 pixels, for the title bars
// of the main window and the text browser.
wxIconBundle ProgramIcons();

// Shows a failed check's report: a message box with the given title and the
// error icon, Yes/No when askYesNo is set, OK otherwise, with no owner window.
// Returns non-zero when the user answered Yes.
int ShowCheckReportBox(const char* title, const char* text, int askYesNo);

// The command line as the process received it, bytes unchanged; main keeps it
// before the toolkit converts it.
void KeepCommandLineBytes(int argc, char** argv);

// The project path the user gave on the command line, from the toolkit's
// argument: the toolkit converts arguments in the locale's encoding, which
// under a locale that is not UTF-8 (C, POSIX, Latin-1) turns the bytes of a
// non-ASCII path into other characters, so a file of that name is never
// found. The argument's own bytes (one of rawArgs that toolkitConv, the
// toolkit's converter, turns into it) are read as a file name instead.
// Without such bytes the toolkit's argument is taken as it is.
wxString CommandLinePath(const wxString& toolkitArg, const std::vector<std::string>& rawArgs,
                         const wxMBConv& toolkitConv);

class TextEditor : public wxApp {
public:
    // Sets the toolkit's options, registers the image handlers and the check
    // report box, and shows the main window. Always true.
    bool OnInit() override;
};
