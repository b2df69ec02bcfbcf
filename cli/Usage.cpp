#include "cli/Usage.h"

#include <cstdio>

namespace {

const CommandInfo kCommands[] = {
    {"new", "PROJECT.ini", 1,
     "Creates the project as the editor's \"New Project\" does: the project file with\n"
     "the five preset languages, the text folder beside it and its Languages.ini.\n"
     "An existing text folder and its files are kept."},
    {"resave", "PROJECT.ini", 1,
     "Loads the project's texts and saves them again, as the editor's \"Save\" does\n"
     "(without the header export)."},
    {"export", "PROJECT.ini DIR", 2,
     "Writes one C header per language into DIR, as the editor's export after a\n"
     "save does. DIR is created when it is missing."},
    {"check", "PROJECT.ini", 1,
     "Lists the problems of the project's texts, one per line as \"LANGUAGE ID:\n"
     "problem\" (LANGUAGE is the language's File value, * for every language),\n"
     "then a summary line. Exits with 1 when a problem was found."},
    {"stats", "PROJECT.ini", 1,
     "Shows, per language, the translated and the total texts and the percentage."},
    {"merge-file", "BASE OURS THEIRS [-o OUT]", 3,
     "Three-way merge of one file of a text folder (Languages.ini or a language\n"
     "file) by meaning: texts by identifier, groups by name. Both sides' changes\n"
     "are kept; indices and counts are rebuilt. The result, in the form the\n"
     "editor's save writes, goes to OUT (which may be OURS) or to stdout. A\n"
     "conflict (both sides changed one item differently, or one deleted what the\n"
     "other changed) keeps OURS and is listed on stderr as \"ID: ours ... /\n"
     "theirs ...\"; the exit status is then 1. As a Git merge driver:\n"
     "  git config merge.scrivane.driver \"scrivane-cli merge-file %O %A %B -o %A\"\n"
     "  echo 'Game/*.ini merge=scrivane' >> .gitattributes\n"
     "For Subversion, name the tool itself as diff3 program (it takes diff3's\n"
     "arguments, and leaves other files to diff3):\n"
     "  svn update --diff3-cmd scrivane-cli"},
    {"diff", "OLD NEW", 2,
     "Lists what changed between two versions of one file of a text folder, one\n"
     "change per line: groups added, removed or changed, texts added, removed or\n"
     "moved to another group (Languages.ini), translations added, removed or\n"
     "changed (a language file). OLD and NEW may also be two text folders: each\n"
     "file that changed is named, then its changes. Exits with 1 when there is a\n"
     "change.\n"
     "Git's external diff calls it with seven arguments (PATH OLD-FILE OLD-HEX\n"
     "OLD-MODE NEW-FILE NEW-HEX NEW-MODE): it then prints PATH before the changes\n"
     "and exits with 0. Set up with:\n"
     "  git config diff.scrivane.command \"scrivane-cli diff\"\n"
     "  echo 'Game/*.ini diff=scrivane' >> .gitattributes"},
};

}  // namespace

const CommandInfo* FindCommand(const std::string& name) {
    for (const CommandInfo& command : kCommands) {
        if (name == command.name)
            return &command;
    }
    return nullptr;
}

void PrintUsage() {
    std::fprintf(stderr, "usage: scrivane-cli COMMAND ARGUMENTS\n\ncommands:\n");
    for (const CommandInfo& command : kCommands)
        std::fprintf(stderr, "  scrivane-cli %s %s\n", command.name, command.arguments);
    std::fprintf(stderr,
                 "\n'scrivane-cli COMMAND --help' describes one command.\n"
                 "Paths may be absolute or relative. Exit status: 0 on success, 1 when check\n"
                 "found problems, merge-file conflicts or diff changes, 2 for unusable input\n"
                 "or arguments.\n");
}

void PrintCommandUsage(const CommandInfo& command) {
    std::fprintf(stderr, "usage: scrivane-cli %s %s\n\n%s\n", command.name, command.arguments,
                 command.description);
}
