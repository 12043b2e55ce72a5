/*
 * Exercises CPointerList, a doubly linked list of untyped item pointers walked with a
 * PointerListNode* cursor, where null stands both before the first node and after the last. It
 * also covers CIndexedPointerList, which adds an optional index for positional reads. In the base
 * class, InsertAt goes through the virtual AddHead, AddTail and GetAt, and Assign goes through
 * AddTail, which a counting subclass records. RemoveAt steps the cursor back, so a GetNext loop
 * can delete as it walks. The index is built only by BuildIndex for more than 100 items; AddHead,
 * Remove, RemoveAt and Assign drop it, while SetAt keeps it.
 */
#include "mapengine/foundation/PointerList.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Distinct fake items: the list never dereferences them.
void* Item(int i)
{
    // Addresses within one static array are distinct and stable, which is enough for identity
    // checks; indices must stay below 2000, and the tests use up to 1999.
    static char pool[2000];
    return &pool[i];
}

std::vector<void*> Items(const CPointerList& list)
{
    std::vector<void*> out;
    // The loop below tests the cursor rather than the item because null items can be stored, and a
    // null item must not end the walk.
    PointerListNode* cur = nullptr;
    for (void* p = list.GetFirst(cur); cur; p = list.GetNext(cur))
        out.push_back(p);
    return out;
}

std::vector<void*> ItemsBackwards(const CPointerList& list)
{
    std::vector<void*> out;
    PointerListNode* cur = nullptr;
    // Walking from the tail and inserting at the front gives forward order, so both walks compare
    // against the same vector.
    for (void* p = list.GetLast(cur); cur; p = list.GetPrev(cur))
        out.insert(out.begin(), p);
    return out;
}

void Fill(CPointerList& list, int count)
{
    for (int i = 0; i < count; ++i)
        list.AddTail(Item(i));
}

// Records which virtual operations the base class routes through.
class CountingList : public CPointerList {
public:
    // Counts every call that reached each override, including those made by Fill and by the base
    // class's InsertAt and Assign.
    int addTail = 0, addHead = 0, getAt = 0;
    void AddTail(void* item) override { ++addTail; CPointerList::AddTail(item); }
    void AddHead(void* item) override { ++addHead; CPointerList::AddHead(item); }
    void* GetAt(PointerListNode*& cur, int i) override { ++getAt; return CPointerList::GetAt(cur, i); }
};

} // namespace

TEST(PointerList, EmptyListHasNoEnds)
{
    CPointerList list;
    // A cursor left on an unrelated node must be reset to null by GetFirst and GetLast when the
    // list is empty.
    PointerListNode stray;
    PointerListNode* cur = &stray;
    EXPECT_EQ(list.GetFirst(cur), nullptr);
    EXPECT_EQ(cur, nullptr);
    EXPECT_EQ(list.GetLast(cur), nullptr);
    EXPECT_EQ(cur, nullptr);
    EXPECT_EQ(list.GetNext(cur), nullptr);
    EXPECT_EQ(list.GetPrev(cur), nullptr);
    EXPECT_EQ(list.GetAt(cur, 0), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(PointerList, AddAndWalkBothWays)
{
    CPointerList list;
    list.AddTail(Item(1));
    list.AddTail(Item(2));
    list.AddHead(Item(0));
    const std::vector<void*> expected{Item(0), Item(1), Item(2)};
    EXPECT_EQ(Items(list), expected);
    EXPECT_EQ(ItemsBackwards(list), expected);
    // A null cursor stands before the first node and after the last.
    PointerListNode* cur = nullptr;
    // From a null cursor, GetNext gives the head and GetPrev gives the tail.
    EXPECT_EQ(list.GetNext(cur), Item(0));
    cur = nullptr;
    EXPECT_EQ(list.GetPrev(cur), Item(2));
    list.GetLast(cur);
    // Stepping past the tail returns null and puts the cursor back in its before-first state.
    EXPECT_EQ(list.GetNext(cur), nullptr);
    EXPECT_EQ(cur, nullptr);
}

TEST(PointerList, GetAtEveryPositionFromEitherEnd)
{
    // A single node, an even count and an odd count, each checked at every position along with the
    // node the cursor is left on.
    for (int count : {1, 10, 11}) {
        CPointerList list;
        Fill(list, count);
        for (int i = 0; i < count; ++i) {
            PointerListNode* cur = nullptr;
            EXPECT_EQ(list.GetAt(cur, i), Item(i)) << count << " " << i;
            ASSERT_NE(cur, nullptr);
            EXPECT_EQ(cur->item, Item(i));
        }
        // Positions at or past the count, and negative ones, return null and clear the cursor.
        for (int i : {count, count + 5, -1, -100}) {
            PointerListNode* cur = nullptr;
            EXPECT_EQ(list.GetAt(cur, i), nullptr) << count << " " << i;
            EXPECT_EQ(cur, nullptr);
        }
    }
}

TEST(PointerList, InsertAtRoutesEndsThroughVirtualAdds)
{
    struct Case {
        int initial, pos;
        int addHead, addTail, getAt;
        std::vector<int> order;
    };
    // A position of 0 or below goes to AddHead, and one at or past the count goes to AddTail
    // (Fill's three tails plus one). An inner position takes one GetAt to find the node and links
    // the item without either add, e.g. 3 items at position 1 give 0, 99, 1, 2.
    const Case cases[] = {
        {0, 0, 1, 0, 0, {99}},
        {3, 0, 1, 3, 0, {99, 0, 1, 2}},
        {3, 3, 0, 4, 0, {0, 1, 2, 99}},
        {3, 5, 0, 4, 0, {0, 1, 2, 99}},
        {3, -2, 1, 3, 0, {99, 0, 1, 2}},
        {3, 1, 0, 3, 1, {0, 99, 1, 2}},
        {3, 2, 0, 3, 1, {0, 1, 99, 2}},
    };
    for (const Case& c : cases) {
        CountingList list;
        Fill(list, c.initial);
        list.InsertAt(Item(99), c.pos);
        EXPECT_EQ(list.addHead, c.addHead) << c.initial << "@" << c.pos;
        EXPECT_EQ(list.addTail, c.addTail) << c.initial << "@" << c.pos;
        EXPECT_EQ(list.getAt, c.getAt) << c.initial << "@" << c.pos;
        std::vector<void*> expected;
        for (int i : c.order)
            expected.push_back(Item(i));
        EXPECT_EQ(Items(list), expected) << c.initial << "@" << c.pos;
        // The backward walk checks the new node's prev links as well.
        EXPECT_EQ(ItemsBackwards(list), expected);
        EXPECT_EQ(list.GetCount(), static_cast<int>(expected.size()));
    }
}

TEST(PointerList, AssignSkipsNullItemsThroughAddTail)
{
    CPointerList source;
    source.AddTail(Item(1));
    source.AddTail(nullptr);
    source.AddTail(Item(2));
    CountingList list;
    Fill(list, 5);
    // Resets the counter so only Assign's calls are counted.
    list.addTail = 0;
    // Assign drops the five old items and appends the source's two non-null items through AddTail,
    // leaving the source's three nodes in place.
    list.Assign(source);
    EXPECT_EQ(list.addTail, 2);
    EXPECT_EQ(Items(list), (std::vector<void*>{Item(1), Item(2)}));
    EXPECT_EQ(source.GetCount(), 3);
}

TEST(PointerList, AssignFromItselfKeepsItems)
{
    CPointerList list;
    list.AddTail(Item(1));
    list.AddTail(nullptr);
    list.AddTail(Item(2));
    // Assigning a list to itself keeps its non-null items and drops the null one, so Assign does
    // not lose its source by clearing first.
    list.Assign(list);
    EXPECT_EQ(Items(list), (std::vector<void*>{Item(1), Item(2)}));
}

TEST(PointerList, RemoveAtLoopVisitsEveryNodeOnce)
{
    CPointerList list;
    Fill(list, 6);
    std::vector<void*> visited;
    PointerListNode* cur = nullptr;
    // RemoveAt moves the cursor to the previous node, or to null when the head goes, so GetNext
    // lands on the node after the removed one. Here each pass removes the head, so GetNext starts
    // from null and gives the new head.
    for (void* p = list.GetFirst(cur); cur; p = list.GetNext(cur)) {
        visited.push_back(p);
        list.RemoveAt(cur);
    }
    EXPECT_EQ(visited.size(), 6u);
    EXPECT_EQ(visited[5], Item(5));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetFirst(cur), nullptr);
    EXPECT_EQ(list.GetLast(cur), nullptr);
    // The list is still usable.
    list.AddTail(Item(7));
    EXPECT_EQ(Items(list), (std::vector<void*>{Item(7)}));
}

TEST(PointerList, RemoveAtMovesCursorBackAndKeepsLinks)
{
    CPointerList list;
    Fill(list, 5);
    PointerListNode* cur = nullptr;
    list.GetAt(cur, 2);
    // RemoveAt returns the count left, 5 - 1 = 4, and leaves the cursor on Item(1), just before
    // the removed Item(2).
    EXPECT_EQ(list.RemoveAt(cur), 4);
    ASSERT_NE(cur, nullptr);
    EXPECT_EQ(cur->item, Item(1));
    EXPECT_EQ(list.GetNext(cur), Item(3));
    // Removing the last and the first node keeps the links of both directions.
    list.GetLast(cur);
    // Removing the tail Item(4) leaves the cursor on the new tail Item(3), and removing the head
    // Item(0) below leaves it null.
    EXPECT_EQ(list.RemoveAt(cur), 3);
    EXPECT_EQ(cur->item, Item(3));
    list.GetFirst(cur);
    EXPECT_EQ(list.RemoveAt(cur), 2);
    EXPECT_EQ(cur, nullptr);
    const std::vector<void*> expected{Item(1), Item(3)};
    EXPECT_EQ(Items(list), expected);
    EXPECT_EQ(ItemsBackwards(list), expected);
    // A null cursor removes nothing.
    cur = nullptr;
    // A null cursor changes nothing and still returns the count.
    EXPECT_EQ(list.RemoveAt(cur), 2);
}

TEST(PointerList, RemoveFirstMatchingItem)
{
    CPointerList list;
    list.AddTail(Item(1));
    list.AddTail(Item(2));
    list.AddTail(Item(1));
    // Only the first Item(1) is removed, and the count left, 2, is returned.
    EXPECT_EQ(list.Remove(Item(1)), 2);
    EXPECT_EQ(Items(list), (std::vector<void*>{Item(2), Item(1)}));
    // A miss returns 0, the same value as removing the last item, so the end of the test tells
    // them apart through GetFirst.
    EXPECT_EQ(list.Remove(Item(9)), 0);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Remove(Item(2)), 1);
    EXPECT_EQ(list.Remove(Item(1)), 0);
    PointerListNode* cur = nullptr;
    EXPECT_EQ(list.GetFirst(cur), nullptr);
}

TEST(PointerList, SetAtAndRemoveAll)
{
    CPointerList list;
    Fill(list, 4);
    list.SetAt(3, Item(30));
    list.SetAt(0, Item(10));
    // SetAt replaces an item in place; positions 4 and -1 lie outside four items and are ignored.
    list.SetAt(4, Item(40));
    list.SetAt(-1, Item(50));
    EXPECT_EQ(Items(list), (std::vector<void*>{Item(10), Item(1), Item(2), Item(30)}));
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(Items(list).size(), 0u);
}

TEST(IndexedPointerList, SamplesEveryStepUpToHundred)
{
    CIndexedPointerList list;
    Fill(list, 250);
    // 250 items exceed the 100-item threshold, so the index is built, and sample k sits at
    // position 2 * k.
    list.BuildIndex();
    ASSERT_TRUE(list.IsIndexValid());
    for (int k = 0; k < CIndexedPointerList::kSamples; ++k)
        EXPECT_EQ(list.SamplePosition(k), 2 * k);
    PointerListNode* cur = nullptr;
    EXPECT_EQ(list.GetAt(cur, 240), Item(240));
    EXPECT_EQ(list.GetAt(cur, 249), Item(249));
    // Reading past the end with the index in place still returns null and clears the cursor.
    EXPECT_EQ(list.GetAt(cur, 250), nullptr);
    EXPECT_EQ(cur, nullptr);
    EXPECT_EQ(list.GetAt(cur, -1), nullptr);
}

TEST(IndexedPointerList, HundredItemsOrFewerAreNeverIndexed)
{
    // Counts 0, 1 and 100 stay unindexed, yet GetAt still reads every position; 101 is the first
    // count that gets an index.
    for (int count : {0, 1, 100}) {
        CIndexedPointerList list;
        Fill(list, count);
        list.BuildIndex();
        EXPECT_FALSE(list.IsIndexValid()) << count;
        PointerListNode* cur = nullptr;
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(list.GetAt(cur, i), Item(i));
    }
    CIndexedPointerList list;
    Fill(list, 101);
    list.BuildIndex();
    EXPECT_TRUE(list.IsIndexValid());
}

TEST(IndexedPointerList, ReadsMatchTheModelInAnyOrder)
{
    for (int count : {101, 250, 1234}) {
        CIndexedPointerList list;
        Fill(list, count);
        list.BuildIndex();
        // One cursor is carried through every read, so each lookup is checked from whatever node
        // the previous read left it on.
        PointerListNode* cur = nullptr;
        // In order, backwards, and jumps near and far.
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(list.GetAt(cur, i), Item(i)) << count;
        for (int i = count - 1; i >= 0; --i)
            ASSERT_EQ(list.GetAt(cur, i), Item(i)) << count;
        // Seeding with the count makes the random positions the same on every run.
        std::mt19937 rng(count);
        for (int r = 0; r < 2000; ++r) {
            int i = static_cast<int>(rng() % count);
            ASSERT_EQ(list.GetAt(cur, i), Item(i)) << count;
            ASSERT_EQ(cur->item, Item(i));
            // A second read within four places of the first checks short hops from the cursor's
            // node.
            int near = i + static_cast<int>(rng() % 9) - 4;
            if (near >= 0 && near < count) {
                ASSERT_EQ(list.GetAt(cur, near), Item(near));
            }
        }
    }
}

TEST(IndexedPointerList, StructuralChangesDropTheIndex)
{
    CIndexedPointerList list;
    Fill(list, 300);
    list.BuildIndex();
    PointerListNode* cur = nullptr;
    // Leaves the cursor on a node before the list changes, so the reads that follow must still
    // give the right items.
    list.GetAt(cur, 150);

    list.AddHead(Item(1999));
    EXPECT_FALSE(list.IsIndexValid());
    EXPECT_EQ(list.GetAt(cur, 0), Item(1999));
    // After AddHead every item shifts one place, so the old position 150 is now 151.
    EXPECT_EQ(list.GetAt(cur, 151), Item(150));

    list.BuildIndex();
    list.GetAt(cur, 100);
    list.Remove(Item(0));
    EXPECT_FALSE(list.IsIndexValid());
    // Now 1999, 1, 2, ...: position p holds item p.
    EXPECT_EQ(list.GetAt(cur, 1), Item(1));
    EXPECT_EQ(list.GetAt(cur, 100), Item(100));

    list.BuildIndex();
    list.GetAt(cur, 50);
    // Inserting at 50 puts Item(1998) there and moves the old position 50 to 51.
    list.InsertAt(Item(1998), 50);
    EXPECT_EQ(list.GetAt(cur, 50), Item(1998));
    EXPECT_EQ(list.GetAt(cur, 49), Item(49));
    EXPECT_EQ(list.GetAt(cur, 51), Item(50));

    list.BuildIndex();
    list.GetAt(cur, 10);
    // RemoveAt through a cursor left by an indexed read also drops the index.
    list.RemoveAt(cur);
    EXPECT_FALSE(list.IsIndexValid());
    list.BuildIndex();
    // SetAt keeps the index: it moves no node.
    list.SetAt(200, Item(1997));
    EXPECT_TRUE(list.IsIndexValid());
    EXPECT_EQ(list.GetAt(cur, 200), Item(1997));

    CPointerList small;
    Fill(small, 3);
    // Assigning from a plain CPointerList replaces the items with three and drops the index.
    list.Assign(small);
    EXPECT_FALSE(list.IsIndexValid());
    EXPECT_EQ(list.GetAt(cur, 2), Item(2));
}

TEST(IndexedPointerList, RemoveAllThenReadGivesNothing)
{
    CIndexedPointerList list;
    Fill(list, 300);
    list.BuildIndex();
    PointerListNode* cur = nullptr;
    list.GetAt(cur, 5);
    // After RemoveAll the cursor from before is stale, and reads at any position must return null
    // and clear it.
    list.RemoveAll();
    EXPECT_EQ(list.GetAt(cur, 5), nullptr);
    EXPECT_EQ(list.GetAt(cur, 0), nullptr);
    EXPECT_EQ(cur, nullptr);
}

TEST(IndexedPointerList, DeletedThroughBasePointer)
{
    // The indexed list is destroyed through a CPointerList pointer after its index has been built.
    std::unique_ptr<CPointerList> list = std::make_unique<CIndexedPointerList>();
    Fill(*list, 200);
    static_cast<CIndexedPointerList&>(*list).BuildIndex();
    PointerListNode* cur = nullptr;
    EXPECT_EQ(list->GetAt(cur, 199), Item(199));
    list.reset();
}
