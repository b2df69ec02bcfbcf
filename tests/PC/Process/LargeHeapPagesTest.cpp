/*
 * Checks what PlanLargeHeapPages decides from the user's tunables, the value saved by an earlier
 * start, the kernel's huge page setting and a flag. A first start has no saved value and gets
 * either a request to start again or nothing. A second start passes the saved value in and gets
 * the user's own tunables to put back.
 */
#include <gtest/gtest.h>

#include "PC/Process/LargeHeapPages.h"

namespace {

const char kMadvise[] = "always [madvise] never";

TEST(LargeHeapPages, FirstStartAddsTheTunableAndSavesTheUsersOwn) {
    struct Case {
        const char* name;
        const char* tunables;  // the user's GLIBC_TUNABLES, null when unset
        const char* expected;
        // A minus records tunables that were unset, a plus those that were set, even to an empty
        // string, so the second start can tell the two apart.
        const char* saved;
    } cases[] = {
        {"unset", nullptr, "glibc.malloc.hugetlb=1", "-"},
        {"empty", "", "glibc.malloc.hugetlb=1", "+"},
        {"other tunables", "glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1",
         "+glibc.malloc.check=3"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LargePagesStep step = PlanLargeHeapPages(test.tunables, nullptr, kMadvise, false);
        EXPECT_EQ(step.kind, LargePagesStep::START_AGAIN);
        EXPECT_EQ(step.tunables, test.expected);
        EXPECT_EQ(step.saved, test.saved);
    }
}

TEST(LargeHeapPages, NothingIsDoneWhereLargePagesCannotBeHadOrTheUserChose) {
    EXPECT_EQ(PlanLargeHeapPages(nullptr, nullptr, "always madvise [never]", false).kind,
              LargePagesStep::NOTHING);
    EXPECT_EQ(PlanLargeHeapPages(nullptr, nullptr, "", false).kind, LargePagesStep::NOTHING);
    EXPECT_EQ(PlanLargeHeapPages(nullptr, nullptr, kMadvise, true).kind, LargePagesStep::NOTHING);
    EXPECT_EQ(PlanLargeHeapPages("glibc.malloc.hugetlb=0", nullptr, kMadvise, false).kind,
              LargePagesStep::NOTHING);
    // Brackets mark the setting in force, so "always" serves as well as "madvise".
    EXPECT_EQ(PlanLargeHeapPages(nullptr, nullptr, "[always] madvise never", false).kind,
              LargePagesStep::START_AGAIN);
}

TEST(LargeHeapPages, SecondStartPutsTheUsersEnvironmentBack) {
    LargePagesStep none = PlanLargeHeapPages("glibc.malloc.hugetlb=1", "-", kMadvise, false);
    EXPECT_EQ(none.kind, LargePagesStep::PUT_BACK);
    EXPECT_FALSE(none.userHadTunables);

    // Everything after the plus comes back: "+x=1" gives "x=1".
    LargePagesStep own = PlanLargeHeapPages("x=1:glibc.malloc.hugetlb=1", "+x=1", kMadvise, false);
    EXPECT_EQ(own.kind, LargePagesStep::PUT_BACK);
    EXPECT_TRUE(own.userHadTunables);
    EXPECT_EQ(own.tunables, "x=1");
}

}  // namespace
