/*
 * Tests the Array and DLIST containers: growth, relocation, linking, lookup, copying and clearing.
 * Both suites are aliases of one fixture built on CheckCapture, which records failed checks and
 * lets the operation go on, so a test can look at what a bad index returns. ExpectReport consumes
 * the one report a bad access should leave, and ExpectNone at the end of a test shows that nothing
 * else was reported. The list tests build numbered lists with Fill and verify the links with
 * ExpectList.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Common/Core/RList.h"
#include "Common/String/RString.h"
#include "tests/Common/CheckCapture.h"

namespace {

struct Entry {
    RString name;
    int value = 0;
};

// Adds the source name that every list check must report, so tests state only the expression and
// the message.
class ListTest : public CheckCapture {
protected:
    static void ExpectReport(const char* expr, const char* message) {
        // Taking the report also empties the record, so a later ExpectNone sees only what came
        // after it.
        CheckReport r = TakeOnly();
        EXPECT_EQ(r.source, "Common/Core/RList");
        EXPECT_EQ(r.expr, expr);
        EXPECT_EQ(r.message, message);
    }
};

}  // namespace

using ArrayTest = ListTest;
using DlistTest = ListTest;

TEST_F(ArrayTest, GrowsGeometricallyFromFour) {
    Array<int> a;
    EXPECT_EQ(a.Capacity(), 0u);
    std::vector<uint32_t> capacities;
    for (int i = 0; i < 17; i++) {
        a.Add() = i;
        capacities.push_back(a.Capacity());
    }
    // Capacity after each Add: the first allocates 4, and it doubles when a full block needs one
    // more, so the 5th gives 8, the 9th 16 and the 17th 32.
    const std::vector<uint32_t> expected = {4,  4,  4,  4,  8,  8,  8,  8, 16,
                                            16, 16, 16, 16, 16, 16, 16, 32};
    EXPECT_EQ(capacities, expected);
    EXPECT_EQ(a.Count(), 17u);
    for (int i = 0; i < 17; i++)
        EXPECT_EQ(a[i], i);
    ExpectNone();
}

TEST_F(ArrayTest, CountsBeyondSixteenBits) {
    Array<uint32_t> a;
    // 70000 is above 65535, so a 16-bit count or index would wrap and fail the two checks below.
    for (uint32_t i = 0; i < 70000; i++)
        a.Add() = i;
    EXPECT_EQ(a.Count(), 70000u);
    EXPECT_EQ(a[69999], 69999u);
    ExpectNone();
}

// Nine elements outgrow capacities 4 and 8, so the entries are relocated twice. Equal name
// pointers afterwards show that each string kept its own buffer instead of being copied and freed.
TEST_F(ArrayTest, ElementsKeepTheirBlocksWhenRelocated) {
    Array<Entry> a;
    std::vector<const char*> blocks;
    for (int i = 0; i < 9; i++) {
        // The reference holds only until the next Add, which may move the elements; the name's
        // buffer outlives that move, so its address is what gets recorded.
        Entry& e = a.Add();
        EXPECT_EQ(e.name.Data(), nullptr);  // each new element starts empty
        EXPECT_EQ(e.value, 0);
        e.name.Format("entry%d", i);
        e.value = i;
        blocks.push_back(e.name.Data());
    }
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(a[i].name.Data(), blocks[i]);  // moved, not copied
        EXPECT_STREQ(a[i].name.Data(), RString::Formatted("entry%d", i).Data());
    }
    a.Clear();
    EXPECT_EQ(a.Count(), 0u);
    // Clear gives the block back as well as the elements, and the next Add must start again from
    // nothing.
    EXPECT_EQ(a.Capacity(), 0u);
    a.Add().name = "again";
    EXPECT_STREQ(a[0].name.Data(), "again");
    ExpectNone();
}

TEST_F(ArrayTest, SetCapacity) {
    Array<int> a;
    a.SetCapacity(10);
    EXPECT_EQ(a.Capacity(), 10u);
    EXPECT_EQ(a.Count(), 0u);
    for (int i = 0; i < 6; i++)
        a.Add() = i;
    a.SetCapacity(3);  // below the count: ignored
    EXPECT_EQ(a.Capacity(), 10u);
    // Shrinking exactly to the count is allowed and must keep the last element, index 5.
    a.SetCapacity(6);
    EXPECT_EQ(a.Capacity(), 6u);
    EXPECT_EQ(a[5], 5);
    ExpectNone();
}

TEST_F(ArrayTest, IndexOutOfRangeIsReportedAndTouchesNoElement) {
    Array<Entry> a;
    a.Add().value = 1;
    a.Add().value = 2;
    // Index 2 equals the count and is the first one past the end; -1 covers the negative side.
    const int outside[] = {2, -1, 1000};
    for (int idx : outside) {
        Entry& e = a[idx];
        ExpectReport("idx<cnt", "Array::[] index out of bounds!");
        EXPECT_EQ(e.value, 0);  // a stand-in, never read from outside the block
        e.value = 99;
    }
    EXPECT_EQ(a[0].value, 1);
    EXPECT_EQ(a[1].value, 2);
    ExpectNone();
}

namespace {

// A list of 1..n, so that each node's payload names its position.
void Fill(DLIST<int>& list, int n) {
    for (int i = 1; i <= n; i++)
        list.PushBack()->data = i;
}

// Walks the list both ways and checks the links against the expected payloads.
void ExpectList(const DLIST<int>& list, const std::vector<int>& expected) {
    std::vector<int> forward, backward;
    for (auto* n = list.Head(); n; n = n->next)
        forward.push_back(n->data);
    for (auto* n = list.Tail(); n; n = n->prev)
        backward.insert(backward.begin(), n->data);
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, expected);
    EXPECT_EQ(list.Count(), (int)expected.size());
    if (list.Head()) {
        EXPECT_EQ(list.Head()->prev, nullptr);
        EXPECT_EQ(list.Tail()->next, nullptr);
    }
}

}  // namespace

TEST_F(DlistTest, PushBackOnAnEmptyListMakesHeadAndTail) {
    DLIST<int> list;
    auto* node = list.PushBack();
    // Stops the test here on null, since the next line dereferences the node.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->data, 0);
    EXPECT_EQ(list.Head(), node);
    EXPECT_EQ(list.Tail(), node);
    EXPECT_EQ(node->prev, nullptr);
    EXPECT_EQ(node->next, nullptr);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(DlistTest, RemoveUnlinksAtHeadMiddleAndTail) {
    struct Case {
        int position;  // 0-based in a list of 1..4
        std::vector<int> left;
        int successor;  // payload of the returned node, 0 for null
    };
    // Payloads start at 1, so 0 can stand for a null return. Removing position 1 from 1, 2, 3, 4
    // leaves 1, 3, 4 and returns the node holding 3; removing the tail returns null.
    const Case cases[] = {
        {0, {2, 3, 4}, 2},
        {1, {1, 3, 4}, 3},
        {3, {1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        DLIST<int> list;
        Fill(list, 4);
        auto* next = list.Remove(list.GetNode(c.position));
        EXPECT_EQ(next ? next->data : 0, c.successor) << c.position;
        ExpectList(list, c.left);
    }

    DLIST<int> only;
    Fill(only, 1);
    EXPECT_EQ(only.Remove(only.Head()), nullptr);
    EXPECT_EQ(only.Head(), nullptr);
    EXPECT_EQ(only.Tail(), nullptr);
    EXPECT_EQ(only.Count(), 0);
    // Removing null does nothing and is not reported, as ExpectNone confirms.
    EXPECT_EQ(only.Remove(nullptr), nullptr);
    ExpectNone();
}

TEST_F(DlistTest, InsertBeforeLinksAtHeadMiddleAndEnd) {
    struct Case {
        int position;  // 0-based in a list of 1..3; 3: null, the end
        std::vector<int> after;
    };
    const Case cases[] = {
        {0, {9, 1, 2, 3}},
        {1, {1, 9, 2, 3}},
        {3, {1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        DLIST<int> list;
        Fill(list, 3);
        // GetNode(3) is null in a list of three, and InsertBefore takes null as the end, so the
        // last case appends.
        auto* node = list.InsertBefore(list.GetNode(c.position));
        ASSERT_NE(node, nullptr);
        node->data = 9;
        ExpectList(list, c.after);
    }
    DLIST<int> empty;
    empty.InsertBefore(nullptr)->data = 9;
    ExpectList(empty, {9});
}

TEST_F(DlistTest, LookupOutsideTheListIsNullWithoutReport) {
    DLIST<int> list;
    Fill(list, 3);
    EXPECT_EQ(list.GetNode(-1), nullptr);
    EXPECT_EQ(list.GetNode(3), nullptr);
    EXPECT_EQ(list.GetNode(2)->data, 3);
    // Unlike GetNode, the index operator yields the payload itself, not the node.
    EXPECT_EQ(list[1], 2);
    ExpectNone();
}

TEST_F(DlistTest, IndexOutsideTheListIsReported) {
    DLIST<int> list;
    Fill(list, 3);
    const int outside[] = {-1, 3};
    for (int i : outside) {
        int& stand_in = list[i];
        // The explanation is a string literal inside the checked expression, so it arrives in the
        // expression text and the message stays empty.
        ExpectReport("i>=0 && i<nElem && \"DLIST::[]: trying to acces out of list bounds\"", "");
        EXPECT_EQ(stand_in, 0);
    }
    ExpectList(list, {1, 2, 3});
}

TEST_F(DlistTest, CopiesOwnTheirTextsAndClearEmpties) {
    DLIST<Entry> list;
    Entry original;
    original.name = "group";
    original.value = 7;
    // Both calls return 1, so the result is neither the new count nor an index.
    EXPECT_EQ(list.PushBackCopy(original), 1);
    EXPECT_EQ(list.PushBackCopy(original), 1);
    original.name = "changed";
    EXPECT_STREQ(list[0].name.Data(), "group");
    EXPECT_EQ(list[1].value, 7);
    // Two copies of one original must not share a text buffer either.
    EXPECT_NE(list[0].name.Data(), list[1].name.Data());
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Tail(), nullptr);
    // A cleared list must accept new nodes as a fresh one does.
    list.PushBack()->data.value = 3;
    EXPECT_EQ(list.Count(), 1);
    ExpectNone();
}
