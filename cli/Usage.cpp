#include "cli/Usage.h"

#include <cstdio>

namespace {

const CommandInfo kCommands[] = {
    {"new", "PROJECT.ini", 1,
     "Creates the project as the editor's \"New Project\" does: the project file with\n"
     "the five preset languages, the text folder beside it and its Languages.ini.\n"
     "An existing text folder and its files are kept; an existing project file is\n"
     "refused (exit 2), never replaced."},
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
                 "found problems, 2 for unusable input or arguments.\n");
}

void PrintCommandUsage(const CommandInfo& command) {
    std::fprintf(stderr, "usage: scrivane-cli %s %s\n\n%s\n", command.name, command.arguments,
                 command.description);
}
