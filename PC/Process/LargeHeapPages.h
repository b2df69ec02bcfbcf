// Large memory pages for the heap. Opening or saving a project of 100,000
// texts makes and touches a few million small blocks; where the kernel hands
// out memory 4 kB at a time, taking those pages costs about a third of the
// work. The C library backs its heap with 2 MB pages when its malloc.hugetlb
// tunable is set, but reads tunables only when a program starts: the program
// starts itself once more with the tunable added to its environment, and puts
// the environment back as it was, so that the programs it runs see the user's.
#pragma once

#include <string>

// What the start of the program has to do about the tunable.
struct LargePagesStep {
    enum Kind { NOTHING, START_AGAIN, PUT_BACK } kind = NOTHING;
    // START_AGAIN: the environment of the second start. PUT_BACK: the user's
    // own value (userHadTunables tells whether there was one at all).
    std::string tunables;
    std::string saved;  // START_AGAIN: what the second start puts back
    bool userHadTunables = false;
};

// tunables and saved are the environment's values (null when unset);
// kernelMode is the first line of the kernel's transparent huge page setting.
LargePagesStep PlanLargeHeapPages(const char* tunables, const char* saved,
                                  const std::string& kernelMode, bool underValgrind);

// Called first thing in main: may replace the process by a second start of
// the same program with the same arguments; carries on when it cannot.
void UseLargeHeapPages(char** argv);
