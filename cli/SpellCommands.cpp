/*
 * Opens the project, reads its word list and runs the texts of each language that has a dictionary
 * through a spell checker, printing one line per misspelling. The store must be open before the
 * word list is read, since it supplies the folder. A reason from either step ends the command as
 * unusable; after that the exit status depends only on whether misspellings were counted.
 */
#include "cli/SpellCommands.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "cli/Cli.h"
#include "cli/Console.h"
#include "cli/OpenProject.h"
#include "src/Exchange/ExchangeText.h"
#include "src/Spelling/SpellChecker.h"
#include "src/Spelling/WordList.h"
#include "src/XTexts/LanguageList.h"

int CommandCheckSpelling(const std::string& projectPath) {
    OpenedProject project;
    std::string reason = OpenExistingProject(projectPath, project);
    std::vector<std::string> words;
    if (reason.empty())
        reason = ReadWordList(project.store->GetFolder(), &words);
    if (!reason.empty()) {
        ReportUnusable(reason);
        return CLI_UNUSABLE;
    }
    size_t found = 0;
    for (int lang = 0; lang < GetLanguageCount(); lang++) {
        std::string code = SpellingCode(lang);
        std::string dictionary = SpellChecker::DictionaryFor(code);
        // A language without a dictionary is reported and skipped; it adds nothing to found, so it
        // does not change the exit status.
        if (dictionary.empty()) {
            std::printf("%s: no spelling dictionary for \"%s\" in %s; not checked\n",
                        GetLanguageFile(lang), ToTerminal(code).c_str(), kDictionaryFolder);
            continue;
        }
        // Each language gets a new checker, so the project's words have to be accepted again for
        // each one.
        SpellChecker checker(dictionary);
        for (const std::string& word : words)
            checker.Accept(word);
        for (auto* node = project.store->m_entries.Head(); node; node = node->next) {
            for (const Misspelling& wrong : checker.Check(node->data.Text(lang))) {
                std::printf("%s %s: misspelled \"%s\"\n", GetLanguageFile(lang),
                            ToTerminal(node->data.id.c_str()).c_str(),
                            ToTerminal(wrong.word).c_str());
                found++;
            }
        }
    }
    if (found == 0)
        std::printf("no misspellings found in %s\n", projectPath.c_str());
    else
        std::printf("%zu misspelling%s found in %s\n", found, found == 1 ? "" : "s",
                    projectPath.c_str());
    return found == 0 ? CLI_OK : CLI_PROBLEMS;
}
