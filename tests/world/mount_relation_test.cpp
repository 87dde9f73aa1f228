// Mount relations: a rider and its mount find each other through the pooled pair, and
// deleting the pair unpairs both.
#include <gtest/gtest.h>

#include "army/unit.h"
#include "support/game_state_fixture.h"
#include "world/mount_relation.h"
#include "zul/log_capture.h"

namespace qvtest {

// Makes four units with no owner before each test, for pairing in different roles.
class MountRelationTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        for (int i = 0; i < 4; ++i)
            units[i] = Unit::newItem(nullptr);
    }
    // After create, the relation is set on both units, because the partner and role lookups read
    // each unit's own mountRelation.
    qvx::MountRelation* pair(Unit* rider, Unit* mount) {
        qvx::MountRelation* relation = qvx::MountRelation::create(rider, mount);
        rider->setMountRelation(relation);
        mount->setMountRelation(relation);
        return relation;
    }

    Unit* units[4] = {};
};

TEST_F(MountRelationTest, RiderAndMountFindEachOtherUntilTheRelationIsDeleted) {
    Unit* rider = units[0];
    Unit* mount = units[1];
    qvx::MountRelation* relation = pair(rider, mount);
    ASSERT_NE(relation, nullptr);
    EXPECT_TRUE(relation->isInUse());
    EXPECT_EQ(relation->owner, -1);
    EXPECT_EQ(rider->mountRelation, relation->id);

    EXPECT_EQ(rider->getMountRelation(), relation);
    EXPECT_EQ(rider->getMountPartner(), mount);
    EXPECT_EQ(mount->getMountPartner(), rider);
    EXPECT_TRUE(rider->isRider());
    EXPECT_FALSE(rider->isMount());
    EXPECT_TRUE(mount->isMount());
    EXPECT_EQ(relation->getPartner(units[2]), nullptr) << "a unit of neither role";

    // Deleting the relation resets mountRelation to -1 on both units, but the record itself keeps
    // its rider and mount ids.
    qvx::MountRelation::delItem(relation->id);
    EXPECT_EQ(rider->mountRelation, -1);
    EXPECT_EQ(mount->mountRelation, -1);
    EXPECT_EQ(rider->getMountPartner(), nullptr);
    EXPECT_FALSE(mount->isMount());
    EXPECT_EQ(relation->riderId, rider->id) << "the record keeps its ids until reused";
    EXPECT_EQ(relation->mountId, mount->id);
}

// The second relation holds slot 1. After it is deleted, the next create takes that same object
// and id with the new pair, so the list stays at three.
TEST_F(MountRelationTest, AFreedSlotIsTakenAgainAndReset) {
    pair(units[0], units[1]);
    qvx::MountRelation* second = pair(units[2], units[3]);
    qvx::MountRelation::create(units[0], units[3]);
    qvx::MountRelation::delItem(1);
    qvx::MountRelation* fourth = qvx::MountRelation::create(units[2], units[1]);
    EXPECT_EQ(fourth, second);
    EXPECT_EQ(fourth->id, 1);
    EXPECT_EQ(fourth->riderId, units[2]->id);
    EXPECT_EQ(fourth->mountId, units[1]->id);
    EXPECT_EQ(qvx::MountRelation::list.size(), 3u);
}

// With riderId cleared, the rider lookup and the mount's partner lookup both give null. On delete,
// only the mount's link is reset, and the rider keeps the old id.
TEST_F(MountRelationTest, ARoleWithoutAUnitIsSkipped) {
    qvx::MountRelation* relation = pair(units[0], units[1]);
    relation->riderId = -1;
    EXPECT_EQ(relation->getRider(), nullptr);
    EXPECT_EQ(relation->getPartner(units[1]), nullptr);
    qvx::MountRelation::delItem(relation->id);
    EXPECT_EQ(units[1]->mountRelation, -1);
    EXPECT_EQ(units[0]->mountRelation, relation->id) << "the rider role was empty";
}

// Deleting id -1 writes exactly one error line naming delItem and the bad index. The existing pair
// stays in use and linked.
TEST_F(MountRelationTest, DeletingNoRelationWritesOneErrorLine) {
    qvx::MountRelation* relation = pair(units[0], units[1]);
    LogCapture log;
    qvx::MountRelation::delItem(-1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("[Error] [HasStaticObjectList<class qvx::MountRelation>::delItem] "
                                  "ERROR: delItem(int i) -> i == -1"),
              std::string::npos)
        << log.lines()[0];
    EXPECT_TRUE(relation->isInUse());
    EXPECT_EQ(units[0]->getMountPartner(), units[1]);
}

}  // namespace qvtest
