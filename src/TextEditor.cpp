#include "src/TextEditor.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/sysopt.h>

#include "Common/Debug/Assert.h"
#include "resources/EmbeddedImages.h"
#include "src/MainWindow/MainWindow.h"

wxString exportPath;

namespace {

std::vector<std::string> commandLineBytes;

}  // namespace

void KeepCommandLineBytes(int argc, char** argv) {
    commandLineBytes.assign(argv, argv + argc);
}

wxString CommandLinePath(const wxString& toolkitArg, const std::vector<std::string>& rawArgs,
                         const wxMBConv& toolkitConv) {
    for (const std::string& raw : rawArgs) {
        if (wxString(raw.c_str(), toolkitConv) == toolkitArg) {
            wxString path(raw.c_str(), *wxConvFileName);
            if (!path.empty())
                return path;
        }
    }
    return toolkitArg;
}

wxPNGResourceHandler::wxPNGResourceHandler() {
    SetName("Windows png resource");
    SetExtension(wxEmptyString);
    SetType(wxBITMAP_TYPE_PNG_RESOURCE);
}

bool wxPNGResourceHandler::LoadFile(wxBitmap* bitmap, const wxString& name, wxBitmapType, int,
                                    int) {
    const EmbeddedImage* resource = FindEmbeddedImage(name.utf8_str());
    if (resource == nullptr || resource->size == 0)
        return false;

    wxMemoryInputStream bytes(resource->data, resource->size);
    wxImage image;
    {
        wxLogNull noMessages;
        if (!image.LoadFile(bytes, wxBITMAP_TYPE_PNG) || !image.IsOk())
            return false;
    }
    *bitmap = wxBitmap(image);
    return bitmap->IsOk();
}

void RegisterImageHandlers() {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    if (wxBitmap::FindHandler(wxBITMAP_TYPE_PNG_RESOURCE) == nullptr)
        wxBitmap::AddHandler(new wxPNGResourceHandler);
}

wxBitmap LoadResourceBitmap(const wxString& name) {
    wxBitmap bitmap;
    wxBitmapHandler* handler = wxBitmap::FindHandler(wxBITMAP_TYPE_PNG_RESOURCE);
    if (handler != nullptr)
        handler->LoadFile(&bitmap, name, wxBITMAP_TYPE_PNG_RESOURCE, -1, -1);
    return bitmap;
}

wxIconBundle ProgramIcons() {
    wxIconBundle icons;
    wxBitmap picture = LoadResourceBitmap("KORVANE");
    if (!picture.IsOk())
        return icons;
    wxImage image = picture.ConvertToImage();
    for (int size : {16, 32, 48}) {
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image.Scale(size, size, wxIMAGE_QUALITY_HIGH)));
        icons.AddIcon(icon);
    }
    return icons;
}

int ShowCheckReportBox(const char* title, const char* text, int askYesNo) {
    // The report holds source paths and expression texts: 8-bit bytes shown
    // one character per byte, so nothing of it can be lost in conversion.
    long style = wxICON_ERROR | (askYesNo ? wxYES_NO : wxOK) | wxDIALOG_NO_PARENT;
    wxMessageDialog box(nullptr, wxString::From8BitData(text), wxString::From8BitData(title),
                        style);
    return box.ShowModal() == wxID_YES ? 1 : 0;
}

bool TextEditor::OnInit() {
    // Options of the toolkit's Windows port; other ports ignore them.
    wxSystemOptions::SetOption("msw.remap", 0);
    wxSystemOptions::SetOption("msw.display.directdraw", 1);
    wxSystemOptions::SetOption("msw.notebook.themed-background", 0);

    RegisterImageHandlers();
    // Failed checks are reported in a message box from now on.
    SetAssertPresenter(ShowCheckReportBox);

    MainWindow* frame = new MainWindow("Scrivane");
    frame->Show();
    SetTopWindow(frame);
    // "scrivane PROJECT.ini" opens the project as "Load Project" does, once
    // the main loop runs. Options (the toolkit took its own) are not projects.
    // The command line is the one the toolkit gave the running application.
    const wxAppConsole* running = wxAppConsole::GetInstance();
    if (running != nullptr && running->argc > 1 && !running->argv[1].StartsWith("-"))
        frame->CallAfter(&MainWindow::LoadProject,
                         CommandLinePath(running->argv[1], commandLineBytes, wxConvLocal));
    return true;
}
