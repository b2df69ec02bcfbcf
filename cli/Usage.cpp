/*
 * Keeps one constant table of the commands of scrivane-cli and answers questions from it: which
 * entry has a given name, whether an entry takes an option, and what the help says. A caller gets
 * an entry from FindCommand, checks it for null and then hands it by reference to HasOption or
 * PrintCommandUsage; PrintUsage needs no entry, since it walks the table itself. The table lives
 * as long as the program, so the pointers given out stay valid and are not to be freed. HasOption
 * reads the option string alone, while the argument and description strings are only printed, so a
 * new option has to be written in both places to be accepted and explained.
 */
#include "cli/Usage.h"

#include <cstdio>

namespace {

// The initialisers are positional and follow the order of CommandInfo's fields; PrintUsage lists
// the commands in the order they have here. The number counts the arguments outside the square
// brackets: "PROJECT.ini LANG FILE [--source LANG]" has 3. An entry that ends after its
// description keeps the default empty option string. Mind the comma between description and
// options: without it the two literals join, the entry still compiles, and its options are empty.
// A description ends without a line break, because PrintCommandUsage adds one.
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
    {"check", "PROJECT.ini [--fit|--spelling]", 1,
     "Lists the problems of the project's texts, one per line as \"LANGUAGE ID:\n"
     "problem\" (LANGUAGE is the language's File value, * for every language),\n"
     "then a summary line. Texts whose first-language texts are the same but\n"
     "whose translations differ are listed as \"LANGUAGE ID: same FIRST as ID2,\n"
     "translated differently\". Exits with 1 when a problem was found.\n"
     "--fit checks the fit boxes of the text folder's FitBoxes.ini instead: every\n"
     "translation that is wider than its box, takes more lines than it holds or\n"
     "uses a character its font lacks, as \"LANGUAGE ID: width W px of B, L lines\n"
     "of M, missing \"...\"\". Exits with 1 when a text does not fit.\n"
     "--spelling checks the spelling instead, with each language's Hunspell\n"
     "dictionary (picked by the language's code: en is en_US, fr is fr_FR) and the\n"
     "words of the text folder's WordList.txt: every misspelled word as\n"
     "\"LANGUAGE ID: misspelled \"word\"\"; placeholders, backslash sequences and\n"
     "identifiers are not checked. A language without a dictionary is named and\n"
     "passed over. Exits with 1 when a word is misspelled.",
     "--fit --spelling"},
    {"restore-kept", "PROJECT.ini [--dry-run]", 1,
     "Restores, as texts, the translations that language files hold for texts\n"
     "Languages.ini does not list, which \"check\" reports as lines of no text.\n"
     "A merge leaves them when one side deleted a text and the other edited its\n"
     "translation. Each goes back beside the text next to it in its file, into\n"
     "that text's group, translated in the languages whose files held it. Prints\n"
     "\"ID: restored in group \"G\"\" per text, then saves the project. A line that\n"
     "cannot be restored is said and left to the save, which removes it (exit 1).\n"
     "--dry-run only prints.",
     "--dry-run"},
    {"fit", "PROJECT.ini LANG ID", 3,
     "Measures the translation ID of language LANG in its group's fit box: the\n"
     "width of its longest line in pixels, its lines as the game wraps them (at\n"
     "spaces within the box; a line break always breaks) and the characters the\n"
     "font lacks. Exits with 1 when it does not fit, 2 when its group has no box."},
    {"charset", "PROJECT.ini LANG [--diff OLD.ini]", 2,
     "Prints the characters the translations of language LANG use, on one line in\n"
     "UTF-8, for the builders of bitmap fonts and atlases. With --diff, only the\n"
     "characters that OLD.ini (the same project before a change) did not use;\n"
     "exits with 1 when there are any.",
     "--diff=OLD.ini"},
    {"stats", "PROJECT.ini", 1,
     "Shows, per language, the translated and the total texts and the percentage."},
    {"merge-file", "BASE OURS THEIRS [-o OUT] [--path NAME]", 3,
     "Three-way merge of one file of a text folder (Languages.ini or a language\n"
     "file) by meaning: texts by identifier, groups by name. Both sides' changes\n"
     "are kept; indices and counts are rebuilt. The result, in the form the\n"
     "editor's save writes, goes to OUT (which may be OURS) or to stdout. A\n"
     "conflict (both sides changed one item differently, or one deleted what the\n"
     "other changed) is listed on stderr as \"FILE (LANGUAGE) ID: ours ... /\n"
     "theirs ...; ours kept\": the result keeps OURS, or the changed side\n"
     "against a deletion. FILE is NAME (--path) or OURS. The exit status is then\n"
     "1. A translation kept against a deletion of its text may be all that is left\n"
     "of the text: its line names 'scrivane-cli restore-kept', which restores it.\n"
     "Damaged input (a file cut short, conflict markers, a zero byte, lone\n"
     "carriage returns, a count out of range) exits with 2 and writes nothing.\n"
     "FitBoxes.ini is merged as a plain text file, by the system's diff3: lines\n"
     "both sides changed are kept between conflict markers (exit status 1).\n"
     "'scrivane-cli setup-merge git' sets the tool up as Git's merge driver;\n"
     "'scrivane-cli setup-merge svn' as Subversion's diff3 program (it takes\n"
     "diff3's arguments, and leaves every file that is not a project's to diff3).",
     "--path=NAME"},
    {"setup-merge", "git|svn [--config-dir DIR]", 1,
     "Names this tool as the merge program and says what it wrote. git: the\n"
     "merge driver and diff command in the configuration of the working copy\n"
     "it is run in (then commit a .gitattributes line such as\n"
     "'Game/*.ini merge=scrivane diff=scrivane -text'). svn: diff3-cmd in the\n"
     "[helpers] section of Subversion's config (~/.subversion/config, or DIR/config).",
     "--config-dir=DIR"},
    {"diff", "OLD NEW", 2,
     "Lists what changed between two versions of one file of a text folder, one\n"
     "change per line: groups added, removed or changed, texts added, removed or\n"
     "moved to another group (Languages.ini), translations added, removed or\n"
     "changed (a language file). OLD and NEW may also be two text folders: each\n"
     "file that changed is named, then its changes. FitBoxes.ini is compared as a\n"
     "plain text file: its lines removed (\"- \") and added (\"+ \"). Exits with 1\n"
     "when there is a change.\n"
     "Git's external diff calls it with seven arguments (PATH OLD-FILE OLD-HEX\n"
     "OLD-MODE NEW-FILE NEW-HEX NEW-MODE): it then prints PATH before the changes\n"
     "and exits with 0. Set up with:\n"
     "  git config diff.scrivane.command \"scrivane-cli diff\"\n"
     "  echo 'Game/*.ini diff=scrivane' >> .gitattributes"},
    {"export-po", "PROJECT.ini LANG FILE [--source LANG]", 3,
     "Writes language LANG for translation as a gettext PO file: msgctxt the\n"
     "identifier, msgid the source text, msgstr the translation, the group and its\n"
     "limits as a comment. The source language is the project's first unless\n"
     "--source names another. LANG is a language's File value, Name or Prefix.",
     "--source=LANG"},
    {"export-xliff", "PROJECT.ini LANG FILE [--source LANG]", 3,
     "Writes language LANG for translation as an XLIFF 1.2 file: one trans-unit\n"
     "per text, the groups as <group> elements, maxwidth from the group's maximum.",
     "--source=LANG"},
    {"export-csv", "PROJECT.ini LANG FILE [--source LANG]", 3,
     "Writes language LANG for translation as a CSV file (UTF-8 with a byte-order\n"
     "mark) with the columns id, group, min, max, source, target and language\n"
     "(the code of LANG, in every row).",
     "--source=LANG"},
    {"import", "PROJECT.ini LANG FILE [--dry-run] [--language-unchecked]", 3,
     "Reads the translations of FILE (.po, .xlf, .xliff or .csv) into language\n"
     "LANG, matched by identifier; no text or group is created or deleted. Prints\n"
     "a summary, then what changes, then saves the project. A text that the\n"
     "project cannot keep as it is (a character Windows-1252 cannot hold, a\n"
     "control character, a typed \\n or \\r) is refused; fuzzy PO entries and\n"
     "XLIFF units still to translate or review are kept out; the rest is imported.\n"
     "A file for another language is refused, and so is one that names no\n"
     "language unless --language-unchecked is given. Exits with 1 when a text was\n"
     "refused, an identifier is unknown, or the file holds no texts.\n"
     "--dry-run only prints.",
     "--dry-run --language-unchecked"},
    {"pseudo", "PROJECT.ini LANG [--percent N] [--source LANG]", 2,
     "Fills language LANG with a pseudo-translation of the source language (the\n"
     "project's first unless --source names another): accented look-alikes,\n"
     "padded by N per cent (default 30) between brackets, placeholders such as\n"
     "%d and %s and backslash sequences kept. Then saves the project.",
     "--percent=N --source=LANG"},
    {"replace", "PROJECT.ini LANG FIND REPLACE [--case] [--whole-word] [--dry-run]", 4,
     "Replaces FIND by REPLACE in every translation of language LANG, letters in\n"
     "either case unless --case is given, and only where FIND is a word of its own\n"
     "with --whole-word. Prints each change as ID: \"before\" -> \"after\", with a\n"
     "warning when the result leaves its group's limits or changes placeholders or\n"
     "line breaks, then saves the project. A result the project cannot keep as it\n"
     "is (a typed \\n) is refused and left as it was (exit 1). --dry-run only\n"
     "prints.",
     "--case --whole-word --dry-run"},
};

}  // namespace

// Looks through the table from the top. The result points into the table itself, so two lookups of
// one name give the same address.
const CommandInfo* FindCommand(const std::string& name) {
    // The loop variable has to be a reference: with a copy, the address returned below would be
    // that of a local that is gone after the return.
    for (const CommandInfo& command : kCommands) {
        // One side is a std::string, so this compares the characters and not two pointers. The
        // whole name must match, case included: "export" does not find "export-po", whichever of
        // them stands first.
        if (name == command.name)
            return &command;
    }
    // Reached for a misspelled name and for an empty one, as no entry has an empty name. The
    // caller must test for this before using the result as a reference.
    return nullptr;
}

// Searches the entry's option string for name as a whole word. The name is given with its dashes
// but without a value: "--source", not "--source=fr". *takesValue is written only when the result
// is true, so a caller must not read it after false unless it set it beforehand; the pointer
// itself must not be null.
bool HasOption(const CommandInfo& command, const std::string& name, bool* takesValue) {
    // The added spaces give the first and the last option the same surroundings as those in the
    // middle, so one search pattern serves for all of them: "--case --whole-word --dry-run"
    // becomes " --case --whole-word --dry-run ".
    std::string options = std::string(" ") + command.options + " ";
    // A space on both sides means a plain switch. The trailing space keeps a beginning from
    // matching: " --dry " is not found in " --dry-run ".
    if (options.find(" " + name + " ") != std::string::npos) {
        *takesValue = false;
        return true;
    }
    // An option with a value has "=" right after its name, which is why the search above missed
    // it. For pseudo, "--percent" is found as " --percent=" in " --percent=N --source=LANG "; the
    // word after the "=" is not looked at.
    if (options.find(" " + name + "=") != std::string::npos) {
        *takesValue = true;
        return true;
    }
    // The option is not listed for this command, though another command may take it: "--fit" is
    // found for check but not for stats.
    return false;
}

// Prints the short help: one line per command, without the descriptions.
void PrintUsage() {
    std::fprintf(stderr, "usage: scrivane-cli COMMAND ARGUMENTS\n\ncommands:\n");
    // The lines come from the table, so a new entry shows up here without a change to this
    // function.
    for (const CommandInfo& command : kCommands)
        std::fprintf(stderr, "  scrivane-cli %s %s\n", command.name, command.arguments);
    // This closing text is fixed and does not come from the table. When a command gets a new
    // meaning for an exit status, both this summary and the command's description may need the
    // change.
    std::fprintf(stderr,
                 "\n'scrivane-cli COMMAND --help' describes one command.\n"
                 "Paths may be absolute or relative. Exit status: 0 on success, 1 when check\n"
                 "found problems, merge-file conflicts, diff changes, or when import refused a\n"
                 "text or met an unknown identifier; 2 for unusable input or arguments.\n");
}

// Prints the long help of one entry. It takes a reference, so the result of FindCommand has to be
// checked for null before it gets here.
void PrintCommandUsage(const CommandInfo& command) {
    // The texts are passed as arguments and must not become the format string: the description of
    // pseudo contains "%d" and "%s", which fprintf would then take for conversions and read
    // arguments that were not passed.
    std::fprintf(stderr, "usage: scrivane-cli %s %s\n\n%s\n", command.name, command.arguments,
                 command.description);
}
