/*
 * Turns a command template into an argument list and runs it, waiting for the end in both ways of
 * running. Both first check that the program can be found, which on systems other than Windows
 * lets a result of -1 be read as an exit status instead of a failed start. One way collects the
 * program's output and error lines in a result, the other leaves them alone and reports just
 * whether the program started.
 */
#include "src/ExternalProgram.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/tokenzr.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

#include <memory>

namespace {

#ifdef __WINDOWS__
// These rules leave the backslashes of a path such as C:\tools in place, where the Unix rules take
// a backslash as an escape.
const wxCmdLineSplitType kSplitStyle = wxCMD_LINE_SPLIT_DOS;
#else
const wxCmdLineSplitType kSplitStyle = wxCMD_LINE_SPLIT_UNIX;
#endif

// One left-to-right pass: text that a value brings in is not looked at again.
wxString FillWord(const wxString& word, const PlaceholderValues& values) {
    wxString filled;
    size_t pos = 0;
    while (pos < word.length()) {
        bool replaced = false;
        if (word[pos] == '{') {
            for (const auto& [name, value] : values) {
                wxString placeholder = "{" + name + "}";
                // The closing brace is part of the comparison, so a name that begins another one
                // cannot match it: {dir} is not found in {dirname}.
                if (word.compare(pos, placeholder.length(), placeholder) == 0) {
                    filled += value;
                    // Skips the placeholder in word, not the value in filled, so a value that
                    // itself reads "{name}" stays as it is.
                    pos += placeholder.length();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            filled += word[pos++];
    }
    return filled;
}

void ReadLines(wxInputStream* stream, wxArrayString* lines) {
    if (stream == nullptr)
        return;
    wxTextInputStream text(*stream);
    while (!stream->Eof()) {
        wxString line = text.ReadLine();
        // The last read before the end gives an empty line that was never written.
        if (line.empty() && stream->Eof())
            break;
        lines->Add(line);
    }
}

// wxExecute wants a null-terminated array of strings.
struct ArgvArray {
    // Keeps pointers, not copies: args must outlive this object and stay unchanged while it is in
    // use.
    explicit ArgvArray(const ProgramArgs& args) {
        for (const wxString& arg : args)
            pointers.push_back(arg.wc_str());
        pointers.push_back(nullptr);
    }
    std::vector<const wchar_t*> pointers;
};

// On failure *why holds the message for the user. On Windows just an empty program name is caught
// here, because FindProgram returns any word unchanged.
bool CanStart(const ProgramArgs& args, wxString* why) {
    if (args.empty() || args[0].empty()) {
        *why = "No program is configured.";
        return false;
    }
    if (FindProgram(args[0]).empty()) {
        *why = wxString::Format("The program \"%s\" was not found or is not executable.", args[0]);
        return false;
    }
    return true;
}

}  // namespace

ProgramArgs FillCommandTemplate(const wxString& commandTemplate, const PlaceholderValues& values) {
    ProgramArgs args;
    // Splitting comes before filling: the template tool "{dir}/x" with dir set to "a b" gives the
    // two arguments tool and a b/x. Filling first would let spaces and quotes in a value change
    // the split.
    for (const wxString& word : wxCmdLineParser::ConvertStringToArgs(commandTemplate, kSplitStyle))
        args.push_back(FillWord(word, values));
    return args;
}

wxString FindProgram(const wxString& word) {
#ifdef __WINDOWS__
    return word;
#else
    if (word.empty())
        return wxString();
    // A word with a slash is a path and is not looked up in PATH. Folders are ruled out because
    // they usually carry the execute permission too.
    if (word.find('/') != wxString::npos)
        return wxFileName::IsFileExecutable(word) && !wxFileName::DirExists(word) ? word
                                                                                  : wxString();
    wxString path;
    if (!wxGetEnv("PATH", &path))
        return wxString();
    // wxTOKEN_RET_EMPTY_ALL keeps empty entries, a trailing one included, which the default mode
    // would drop. The first folder with a match wins.
    for (const wxString& folder : wxStringTokenize(path, ":", wxTOKEN_RET_EMPTY_ALL)) {
        // An empty entry of PATH means the current folder.
        wxFileName candidate(folder.empty() ? wxString(".") : folder, word);
        wxString full = candidate.GetFullPath();
        if (wxFileName::FileExists(full) && wxFileName::IsFileExecutable(full))
            return full;
    }
    return wxString();
#endif
}

ProgramRun RunCapturingOutput(const ProgramArgs& args) {
    ProgramRun run;
    wxString why;
    if (!CanStart(args, &why)) {
        run.errors.Add(why);
        return run;
    }
    auto process = std::make_unique<wxProcess>();
    // Must come before wxExecute, or there are no streams to read afterwards.
    process->Redirect();
    ArgvArray argv(args);
    // With wxEXEC_SYNC the process object stays ours to delete, and it must live until both
    // streams have been read, since it owns them.
    long code = wxExecute(argv.pointers.data(), wxEXEC_SYNC | wxEXEC_NODISABLE, process.get());
    ReadLines(process->GetInputStream(), &run.output);
    ReadLines(process->GetErrorStream(), &run.errors);
#ifdef __WINDOWS__
    // The system reports a program it cannot start by -1; exit codes come as they are.
    run.started = code != -1;
#else
    // The program was found and is executable: -1 is its exit status 255.
    run.started = true;
#endif
    run.exitCode = (int)code;
    // Added when the error stream gave no lines, so that a failed start never comes back without a
    // reason.
    if (!run.started && run.errors.empty())
        run.errors.Add(wxString::Format("The program \"%s\" could not be started.", args[0]));
    return run;
}

bool RunWithWindowsDisabled(const ProgramArgs& args) {
    wxString why;
    if (!CanStart(args, &why)) {
        // args may be empty here, as that is one of the reasons CanStart refuses, so args[0] needs
        // the test.
        wxLogError("Failed to execute '%s'\n\n%s", args.empty() ? wxString() : args[0], why);
        return false;
    }
    ArgvArray argv(args);
    // Without wxEXEC_NODISABLE the toolkit disables the application's windows until the program
    // ends.
    long code = wxExecute(argv.pointers.data(), wxEXEC_SYNC);
#ifdef __WINDOWS__
    return code != -1;  // the toolkit has said why
#else
    (void)code;  // found and executable: -1 is its exit status 255
    return true;
#endif
}
