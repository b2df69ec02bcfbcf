/*
 * Measures translations against their group's fit box and lists the characters a language uses.
 * The two fit commands open a FitRun, then ask its FitProject for the measurer and box of each
 * text's group; a group without a box has no measurer. The charset command needs only the store. A
 * text that does not fit, or a character added since the older project, gives CLI_PROBLEMS, while
 * input that cannot be used gives CLI_UNUSABLE.
 */
#include "cli/FitCommands.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "cli/Console.h"
#include "cli/OpenProject.h"
#include "src/Exchange/ExchangeText.h"
#include "src/Fit/Charset.h"
#include "src/Fit/FitProject.h"
#include "src/XTexts/LanguageList.h"

namespace {

int Unusable(const std::string& reason) {
    ReportUnusable(reason);
    return CLI_UNUSABLE;
}

// The project, its boxes and fonts opened, or the reason they could not be.
struct FitRun {
    // Declared before fit so that it is destroyed after it: fit is opened on this project's store.
    OpenedProject project;
    FitProject fit;
};

// The boxes are opened only after the project has opened, since the store is dereferenced for
// them. Returns the first reason met, or "" when both are open.
std::string OpenFitRun(const std::string& projectPath, FitRun& run) {
    std::string reason = OpenExistingProject(projectPath, run.project);
    if (reason.empty())
        reason = run.fit.Open(projectPath, *run.project.store);
    return reason;
}

// "width 231 px of 200 (too wide), 3 lines of 2 (too many), missing "Œ""
std::string Measurement(const FitResult& result, const FitBox& box) {
    std::string text = "width " + std::to_string(result.widthPx) + " px";
    // A limit of 0 in the box means none was set, so "of" and the limit are left out; the line
    // limit below works the same way.
    if (box.widthPx != 0)
        text += " of " + std::to_string(box.widthPx);
    if (result.tooWide)
        text += " (too wide)";
    text += ", " + std::to_string(result.lines) + (result.lines == 1 ? " line" : " lines");
    if (box.maxLines != 0)
        text += " of " + std::to_string(box.maxLines);
    if (result.tooManyLines)
        text += " (too many)";
    // Converted to UTF-8 here, so callers print the whole result as it is and must not convert it
    // again.
    if (!result.missing.empty())
        text += ", missing \"" + ToTerminal(result.missing) + "\"";
    return text;
}

// Writes the reason only on failure, so callers can go on testing one string for both opening and
// lookup. Needs an open project, whose languages it searches.
int LanguageOf(const std::string& name, std::string* reason) {
    int lang = FindLanguage(name);
    if (lang < 0)
        *reason = "'" + name + "' names no language of the project";
    return lang;
}

}  // namespace

int CommandFit(const std::string& projectPath, const std::string& language, const std::string& id) {
    FitRun run;
    std::string reason = OpenFitRun(projectPath, run);
    int lang = reason.empty() ? LanguageOf(language, &reason) : -1;
    if (!reason.empty())
        return Unusable(reason);
    XTexts& store = *run.project.store;
    for (auto* node = store.m_entries.Head(); node; node = node->next) {
        const TextEntry& entry = node->data;
        // The first text with the identifier decides the command: every path below this test
        // returns.
        if (id != entry.id.c_str())
            continue;
        FitMeasurer* measurer = run.fit.Measurer(entry.groupID);
        if (measurer == nullptr) {
            // The group may be missing too, in which case the message shows an empty name.
            const TextGroup* group = store.GetGroup(entry.groupID);
            return Unusable(ToTerminal(id) + ": its group \"" +
                            ToTerminal(group ? group->name.c_str() : "") + "\" has no fit box in " +
                            FitBoxesPath(store.GetFolder()));
        }
        const char* text = entry.Text(lang);
        FitResult result = measurer->Measure(text);
        std::printf("%s %s: %s: %s\n", GetLanguageFile(lang), ToTerminal(id).c_str(),
                    Measurement(result, *run.fit.Box(entry.groupID)).c_str(),
                    result.Fits() ? "fits" : "does not fit");
        int number = 1;
        // The lines belong to the Measure call just made, and their start and end are byte offsets
        // into the same text, with end exclusive.
        for (const FitLine& line : measurer->Lines()) {
            std::string part(text + line.start, line.end - line.start);
            // Widths of lines are in 64ths of a pixel and are rounded up: 14721 becomes (14721 +
            // 63) / 64 = 231 px. The cap keeps the cast to unsigned from wrapping.
            std::printf("  %d: %u px \"%s\"\n", number++,
                        (unsigned)std::min<int64_t>((line.width + 63) / 64, UINT32_MAX),
                        ToTerminal(part).c_str());
        }
        return result.Fits() ? CLI_OK : CLI_PROBLEMS;
    }
    return Unusable(ToTerminal(id) + ": no text of the project has this identifier");
}

int CommandCheckFit(const std::string& projectPath) {
    FitRun run;
    std::string reason = OpenFitRun(projectPath, run);
    if (!reason.empty())
        return Unusable(reason);
    // A project without boxes has nothing to fail, so this is a success with its own message.
    if (run.fit.Empty()) {
        std::printf("no fit boxes in %s\n", FitBoxesPath(run.project.store->GetFolder()).c_str());
        return CLI_OK;
    }
    size_t measured = 0;
    size_t failing = 0;
    for (int lang = 0; lang < GetLanguageCount(); lang++) {
        for (auto* node = run.project.store->m_entries.Head(); node; node = node->next) {
            const TextEntry& entry = node->data;
            FitMeasurer* measurer = run.fit.Measurer(entry.groupID);
            const char* text = entry.Text(lang);
            // Untranslated texts and groups without a box are passed over and stay out of the
            // measured count.
            if (measurer == nullptr || *text == 0)
                continue;
            measured++;
            FitResult result = measurer->Measure(text);
            if (result.Fits())
                continue;
            // Counts per language: a text that is too wide in two languages adds 2.
            failing++;
            std::printf("%s %s: %s\n", GetLanguageFile(lang), ToTerminal(entry.id.c_str()).c_str(),
                        Measurement(result, *run.fit.Box(entry.groupID)).c_str());
        }
    }
    std::string counted = std::to_string(measured) + " measured in " + projectPath;
    if (failing == 0)
        std::printf("every text fits its box (%s)\n", counted.c_str());
    else
        std::printf("%zu %s not fit (%s)\n", failing, failing == 1 ? "text does" : "texts do",
                    counted.c_str());
    return failing == 0 ? CLI_OK : CLI_PROBLEMS;
}

int CommandCharset(const std::string& projectPath, const std::string& language,
                   const CliOptions& options) {
    // Outlives the block below, whose end closes the first project before the older one is opened.
    std::string chars;
    {
        OpenedProject project;
        std::string reason = OpenExistingProject(projectPath, project);
        int lang = reason.empty() ? LanguageOf(language, &reason) : -1;
        if (!reason.empty())
            return Unusable(reason);
        chars = LanguageCharset(*project.store, lang);
    }
    auto old = options.find("--diff");
    if (old == options.end()) {
        std::printf("%s\n", ToTerminal(chars).c_str());
        return CLI_OK;
    }
    // One project is open at a time: the languages are the store's globals.
    OpenedProject oldProject;
    std::string reason = OpenExistingProject(old->second, oldProject);
    // Looked up again by name, because the language may have another index in the older project,
    // or be absent from it.
    int lang = reason.empty() ? LanguageOf(language, &reason) : -1;
    if (!reason.empty())
        return Unusable(reason);
    std::string added = AddedChars(LanguageCharset(*oldProject.store, lang), chars);
    std::printf("%s\n", ToTerminal(added).c_str());
    // With --diff the exit status also tells a script whether characters were added; without it a
    // listing is always CLI_OK.
    return added.empty() ? CLI_OK : CLI_PROBLEMS;
}
