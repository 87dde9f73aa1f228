// The pool template: lowest free slot first, growth, misuse logged, the free-slot cache kept
// right when code writes the flags itself, destruction of the whole pool, and the generations
// that tell an object from a newcomer to its slot.
#include <gtest/gtest.h>

#include <vector>

#include "world/list_obj.h"
#include "zul/log_capture.h"

namespace qvtest {

// A pooled object that records its hooks and its destruction.
class Widget : public ListObj, public HasStaticObjectList<Widget> {
public:
    // Counts every Widget ever constructed, whether by newItem growing the pool or by allocate; a
    // reused slot does not construct again, which is why six ids handed out in the growth test
    // leave this count at 6.
    Widget() { ++constructed; }
    ~Widget() override { ++destroyed; }
    // Runs when a free slot is handed out again: the growth test writes 7 into freed slot 1 and
    // gets 0 back from newItem. The base reset runs first so that its fields are restored before
    // this class clears its own.
    int reset() override {
        ListObj::reset();
        value = 0;
        ++resets;
        return -1;
    }
    // Records the in-use flag at the moment the hook runs; the first test expects true, so newItem
    // marks the slot in use before it calls this hook.
    void onConstruction() override { in_use_at_construction = isInUse(); }
    void onDestruction() override {
        ++destructions;
        in_use_at_destruction = isInUse();
    }

    int value = 0;
    int resets = 0;
    int destructions = 0;
    bool in_use_at_construction = false;
    // Starts true, the opposite of what the deletion test expects, so a false reading can only
    // come from onDestruction having run on a freed slot.
    bool in_use_at_destruction = true;

    static inline int constructed = 0;
    static inline int destroyed = 0;
};

class PoolTest : public ::testing::Test {
protected:
    // deinitList comes before the counters are zeroed: it destroys the previous test's objects,
    // and those destructions must not count towards this test.
    void SetUp() override {
        Widget::deinitList();
        Widget::constructed = 0;
        Widget::destroyed = 0;
    }
    // Only Widget's pool is emptied here; a test that fills another pool, such as Gadget's, must
    // empty that pool itself.
    void TearDown() override { Widget::deinitList(); }

    // On an empty pool the ids come back as 0 to n-1, since each call takes the next index.
    static std::vector<int> makeItems(int n) {
        std::vector<int> ids;
        for (int i = 0; i < n; ++i)
            ids.push_back(Widget::newItem(nullptr)->id);
        return ids;
    }
};

TEST_F(PoolTest, NewItemsTakeTheNextIndexAndRunTheirHookInUse) {
    EXPECT_EQ(makeItems(3), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(Widget::list.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Widget& w = *Widget::list[i];
        EXPECT_EQ(w.id, i);
        EXPECT_TRUE(w.isInUse());
        EXPECT_EQ(w.in_use, 1);
        EXPECT_EQ(w.owner, -1) << "no owner given";
        EXPECT_TRUE(w.reusable);
        EXPECT_TRUE(w.in_use_at_construction);
    }
}

// Trace: five items hold slots 0 to 4; freeing 3 and then 1 makes the next three calls return 1, 3
// and then 5 (appended, since no slot is free). That makes six objects in all.
TEST_F(PoolTest, TheLowestFreeSlotIsTakenFirstAndAFullPoolGrows) {
    makeItems(5);
    Widget::delItem(3);
    Widget::delItem(1);
    // Written into a free slot to show that the reset at reuse clears it.
    Widget::list[1]->value = 7;

    Widget* again = Widget::newItem(nullptr);
    EXPECT_EQ(again->id, 1);
    EXPECT_EQ(again, Widget::list[1]) << "the object of the slot is reused";
    EXPECT_EQ(again->value, 0) << "and reset before it is handed out";
    EXPECT_EQ(Widget::newItem(nullptr)->id, 3);
    EXPECT_EQ(Widget::newItem(nullptr)->id, 5) << "no free slot: a new object is appended";
    EXPECT_EQ(Widget::list.size(), 6u);
    EXPECT_EQ(Widget::constructed, 6);
}

// delItem only flags the slot: the object stays in the list with its id and fields, and its
// destructor does not run.
TEST_F(PoolTest, DeletingMarksTheSlotFreeAndKeepsTheFields) {
    makeItems(2);
    Widget::list[1]->value = 9;
    Widget::delItem(1);

    const Widget& w = *Widget::list[1];
    EXPECT_FALSE(w.isInUse());
    EXPECT_EQ(w.id, 1);
    EXPECT_EQ(w.value, 9);
    EXPECT_EQ(w.destructions, 1);
    EXPECT_FALSE(w.in_use_at_destruction) << "the hook runs after the slot was freed";
    EXPECT_EQ(Widget::destroyed, 0) << "nothing is freed";
}

TEST_F(PoolTest, MisuseOfDelItemIsLoggedAndChangesNothing) {
    makeItems(2);
    Widget::delItem(1);
    struct Case {
        int index;
        const char* level;
        const char* text;
    };
    // Only -1 has its own message; -7, like 2 (equal to the size), is reported as out of range. A
    // slot that is already free gets a warning rather than an error.
    const Case cases[] = {
        {-1, "[Error]", "ERROR: delItem(int i) -> i == -1"},
        {2, "[Error]", "ERROR: delItem(int i) -> i >- list.size()"},
        {-7, "[Error]", "ERROR: delItem(int i) -> i >- list.size()"},
        {1, "[Warning]", "delItem(1) - item not in use"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that every index is checked to log exactly one line.
        LogCapture log;
        Widget::delItem(c.index);
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << c.index;
        EXPECT_NE(lines[0].find(c.level), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("[HasStaticObjectList<class qvtest::Widget>::delItem]"), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find(c.text), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(Widget::list[0]->isInUse());
    EXPECT_EQ(Widget::list[0]->destructions, 0);
    // Still 1 from the delItem above: the warning case did not run the hook again.
    EXPECT_EQ(Widget::list[1]->destructions, 1) << "a free slot is not destroyed twice";
    EXPECT_EQ(Widget::list.size(), 2u);
}

// Slots 0 and 1 are free, but 0 is marked not reusable, so newItem takes 1. The pool then has no
// usable free slot (2 is in use), so the next call appends 3.
TEST_F(PoolTest, AFreeSlotThatIsNotReusableIsSkipped) {
    makeItems(3);
    Widget::delItem(0);
    Widget::delItem(1);
    Widget::list[0]->reusable = false;
    EXPECT_EQ(Widget::newItem(nullptr)->id, 1);
    EXPECT_EQ(Widget::newItem(nullptr)->id, 3);
}

// Called on a full pool of two, findFreeIndex grows the list to three and returns 2. Because
// nobody marks slot 2 in use, the second call finds it free again and the list does not grow
// twice.
TEST_F(PoolTest, AFreeIndexIsHandedOutAgainUntilSomeoneTakesIt) {
    makeItems(2);
    const int first = Widget::findFreeIndex();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(Widget::findFreeIndex(), first) << "an unused free index is not lost";
    EXPECT_EQ(Widget::list.size(), 3u);
    EXPECT_EQ(Widget::newItem(nullptr)->id, first);
}

// The pool's record of free slots is not told about flags written directly. Slot 2, set in use by
// hand, is passed over when newItem runs (it checks the flag). Slots 0 and 3, freed by hand, are
// found only after rebuildFreeIndex; once they are taken, the pool is full again and appends 5.
TEST_F(PoolTest, FlagsWrittenDirectlyAreSeenAfterARebuild) {
    makeItems(4);
    Widget::delItem(2);
    // A class's own creation takes slot 2 without the pool, as a loader or a site would.
    Widget::list[2]->in_use = 1;
    EXPECT_EQ(Widget::newItem(nullptr)->id, 4) << "a slot in use is never handed out";

    // A loader frees slots 0 and 3 by writing the flags.
    Widget::list[0]->in_use = 0;
    Widget::list[3]->in_use = 0;
    Widget::rebuildFreeIndex();
    EXPECT_EQ(Widget::newItem(nullptr)->id, 0);
    EXPECT_EQ(Widget::newItem(nullptr)->id, 3);
    EXPECT_EQ(Widget::newItem(nullptr)->id, 5);
}

TEST_F(PoolTest, DeinitListDestroysEveryObjectAndAllocateFillsFreeSlots) {
    makeItems(3);
    Widget::delItem(1);
    // All three objects are destroyed, the freed slot 1 included.
    Widget::deinitList();
    EXPECT_TRUE(Widget::list.empty());
    EXPECT_EQ(Widget::destroyed, 3);
    EXPECT_EQ(Widget::newItem(nullptr)->id, 0) << "an emptied pool starts again at 0";

    // Afterwards four slots exist and none is in use, even though slot 0 was taken just before.
    // The call with 0 below leaves the list empty.
    Widget::allocate(4);
    ASSERT_EQ(Widget::list.size(), 4u);
    for (const Widget* w : Widget::list)
        EXPECT_FALSE(w->isInUse());
    EXPECT_EQ(Widget::newItem(nullptr)->id, 0);
    EXPECT_EQ(Widget::newItem(nullptr)->id, 1);

    Widget::allocate(0);
    EXPECT_TRUE(Widget::list.empty());
}

// Null for a free slot and for indices out of range on either side; an object only when its slot
// is in use.
TEST_F(PoolTest, GetItemAnswersOnlyForObjectsInUse) {
    makeItems(2);
    Widget::delItem(0);
    EXPECT_EQ(Widget::getItem(0), nullptr);
    EXPECT_EQ(Widget::getItem(1), Widget::list[1]);
    EXPECT_EQ(Widget::getItem(2), nullptr);
    EXPECT_EQ(Widget::getItem(-1), nullptr);
}

// A second pooled class, for a reference that names objects of either pool.
class Gadget : public Widget, public HasStaticObjectList<Gadget> {
public:
    using HasStaticObjectList<Gadget>::list;
    using HasStaticObjectList<Gadget>::newItem;
    using HasStaticObjectList<Gadget>::delItem;
    using HasStaticObjectList<Gadget>::getItem;
    using HasStaticObjectList<Gadget>::deinitList;
};

TEST_F(PoolTest, AReferenceNamesItsObjectUntilItLeavesAndNeverANewcomerToItsSlot) {
    makeItems(3);
    Widget* first = Widget::list[1];
    const PoolRef<Widget> named(first);
    EXPECT_TRUE(named.named());
    EXPECT_EQ(named.slot(), 1);
    EXPECT_EQ(named.get(), first);
    // Each object carries its own generation number, which a PoolRef compares against.
    EXPECT_NE(Widget::list[0]->generation, first->generation) << "every object its own number";

    Widget::delItem(1);
    EXPECT_EQ(named.get(), nullptr) << "gone";
    // The freed slot is the lowest free one, so the same object comes back. Its generation now
    // differs from the one the reference kept, so the old reference stays null while a new
    // reference to the newcomer resolves.
    Widget* newcomer = Widget::newItem(nullptr);
    ASSERT_EQ(newcomer, first) << "the same object of the same slot";
    EXPECT_EQ(named.get(), nullptr) << "a newcomer is not the object named";
    EXPECT_EQ(PoolRef<Widget>(newcomer).get(), newcomer);

    const PoolRef<Widget> none;
    EXPECT_FALSE(none.named());
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_FALSE(PoolRef<Widget>(static_cast<Widget*>(nullptr)).named());

    // A reference of the base class looks in the pool of the object's own class.
    Gadget* gadget = Gadget::newItem(nullptr);
    ASSERT_EQ(gadget->id, 0);
    // Gadget's using-declarations make Gadget::list and its calls refer to Gadget's own pool. The
    // reference looks in that pool, so freeing Gadget slot 0 empties it even though Widget's slot
    // 0 is in use.
    const PoolRef<Widget> viaGadgets(gadget);
    EXPECT_EQ(viaGadgets.get(), gadget);
    Gadget::delItem(0);
    EXPECT_EQ(viaGadgets.get(), nullptr) << "though Widget slot 0 is in use";
    // TearDown empties only Widget's pool, so Gadget's is emptied here.
    Gadget::deinitList();
}

}  // namespace qvtest
