// Consistency and find and replace at scale: a project of 100,000 texts in six
// languages (bench/make_project.py), whose English is then made to repeat the
// way a game's does: every third text takes one of 1,000 phrases, every 50th
// says "OK" (2,000 texts with one English text), and their French differs
// now and then. Timed: grouping the texts by English (the hash built once),
// check's consistency pass, the browser's question for every text (as when
// it marks the whole tree), and a replacement planned over every French text.
#include "src/XTexts/Consistency.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BestTime.h"
#include "bench/GeneratedProject.h"
#include "src/Exchange/Replace.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/XTexts.h"

namespace fs = std::filesystem;

namespace {

void Repeat(XTexts& store) {
    int number = 0;
    for (auto* node = store.m_entries.Head(); node; node = node->next, number++) {
        TextEntry& entry = node->data;
        if (number % 50 == 0) {
            entry.texts[0] = "OK";
            entry.texts[1] = number % 700 == 0 ? "D'accord" : "OK";
        } else if (number % 3 == 0) {
            int phrase = (number / 3) % 1000;
            entry.texts[0] = ("Press %s to continue, phrase " + std::to_string(phrase)).c_str();
            entry.texts[1] =
                ("Appuyez sur %s, phrase " + std::to_string(phrase) + (number % 7 == 0 ? " !" : ""))
                    .c_str();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    fs::path folder = GenerateBenchProject("scrivane-bench-consistency", count);
    if (folder.empty())
        return 1;
    {
        XTexts store((folder / "Bench").string().c_str(), 0);
        Repeat(store);
        size_t texts = (size_t)store.m_entries.Count();

        SameReferenceIndex index;
        double buildMs = BestMs([&] { index.Build(store, 0); });
        size_t problems = 0;
        double checkMs = BestMs([&] { problems = CheckConsistency(store).size(); });
        size_t marked = 0;
        double markMs = BestMs([&] {
            index.ForgetTranslations();
            marked = 0;
            for (auto* node = store.m_entries.Head(); node; node = node->next)
                marked += index.IsInconsistent(node->data, 1);
        });
        size_t changes = 0;
        double planMs = BestMs([&] {
            changes = PlanReplace(store, 1, "phrase", "expression", ReplaceOptions()).size();
        });
        std::printf("%zu texts, 6 languages\n", texts);
        std::printf("group by English (hash once)   %8.1f ms\n", buildMs);
        std::printf("check's consistency pass       %8.1f ms  (%zu problems)\n", checkMs, problems);
        std::printf("browser marks, every text      %8.1f ms  (%zu inconsistent in French)\n",
                    markMs, marked);
        std::printf("replace plan over French       %8.1f ms  (%zu changes)\n", planMs, changes);
    }
    fs::remove_all(folder);
    return 0;
}
