// Our shipped maps with a new game's random sites (every factor 1): each wild site the map or
// the deployment makes stands in its pool, is found on its cell and shows its picture.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "sites/basic_sites.h"
#include "sites/static_object_deployer.h"
#include "support/rules_data_once.h"
#include "world/game_play_settings.h"
#include "world/game_state.h"
#include "world/map_file.h"
#include "world/map_header.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "zul/log.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// The map as a new game starts it: loaded for the players of its header, then the random
// sites placed with the settings of a new game.
void start_game_on(const std::string& map) {
    load_rules_once();
    qvx::reset_game_state();
    zul::srand(11);
    std::ifstream in(map, std::ios::binary);
    MapHeaderValues values;
    load_map_header(in, values);
    init_all_obj_lists();
    ASSERT_TRUE(load_map(map, MapHeader(values))) << map;
    qvx::GamePlaySettings::instance.reset();
    stobj::algo::StaticObjectDeployer::deployAll();
}

int code_at(const StaticMapObj& site) { return get_map_pos(site.x, site.y)->overlay_code; }

// Every site of the pool in use is the site of its cell, which shows one of the codes the kind
// may show.
template <class T, class Codes>
int expect_standing(const char* kind, Codes allowed) {
    int n = 0;
    for (const T* site : T::list) {
        if (!site->isInUse())
            continue;
        ++n;
        SCOPED_TRACE(std::string(kind) + " at " + std::to_string(site->x) + "," + std::to_string(site->y));
        EXPECT_EQ(get_static_obj_at(site->x, site->y), site);
        EXPECT_TRUE(allowed(*site, code_at(*site))) << "code " << code_at(*site);
    }
    return n;
}

class MapSitesTest : public ::testing::Test {
protected:
    void SetUp() override {
        wasEnabled_ = zul::get_log().enabled;
        zul::get_log().enabled = false;
    }
    void TearDown() override {
        qvx::reset_game_state();
        zul::get_log().enabled = wasEnabled_;
    }

    // The kinds of this issue, each standing where its pool says.
    void expectEveryWildSiteStanding() {
        expect_standing<Mine>("mine", [](const Mine&, int c) { return c == 140; });
        expect_standing<Mill>("mill", [](const Mill&, int c) { return Mill::isMillTileCode(c); });
        expect_standing<Plant>("plant", [](const Plant& p, int c) { return c == (p.kind == Plant::eRedFlower ? 148 : 149); });
        expect_standing<HalflingHome>("halfling home", [](const HalflingHome&, int c) { return c == 145; });
        expect_standing<BanditLair>("bandit lair", [](const BanditLair&, int c) { return c == 151; });
        expect_standing<Abatis>("abatis", [](const Abatis&, int c) { return c == 138; });
        expect_standing<Dump>("dump", [](const Dump&, int c) { return c == 126; });
        expect_standing<Lair>("lair", [](const Lair&, int c) { return c == 112; });
        expect_standing<Bridge>("bridge", [](const Bridge& b, int c) {
            return is_bridge_tile(c) && (b.state == eRazed ? c == broken_bridge_code(b.intactCode) : c == b.intactCode);
        });
        const int ambushes = expect_standing<Ambush>("ambush", [](const Ambush& a, int c) {
            return c == 164 && a.setUp && a.armed && a.mode == eAmbushAll;
        });
        EXPECT_GT(ambushes, 0) << "the ghost ambushes";
    }

private:
    bool wasEnabled_ = true;
};

TEST_F(MapSitesTest, FourRealmsMillsAbatisAndEveryWildSite) {
    start_game_on("maps/four_realms.map");
    expectEveryWildSiteStanding();

    struct Expected {
        int code;
        const char* name;
        int income;
        int count;
    };
    std::vector<Expected> mills = {{143, "water mill", 10, 0}, {144, "wind mill", 30, 0}, {170, "wind mill", 30, 0}};
    for (Mill* mill : Mill::list)
        for (Expected& e : mills)
            if (mill->isInUse() && code_at(*mill) == e.code) {
                ++e.count;
                EXPECT_EQ(mill->getTypeName(), e.name) << e.code;
                EXPECT_EQ(mill->getMoneyIncome(), e.income) << e.code;
            }
    for (const Expected& e : mills)
        EXPECT_GE(e.count, 1) << "a mill on " << e.code;

    // The map's 138 and 139 both show the abatis picture and give back nothing.
    int abatis = 0;
    for (const Abatis* a : Abatis::list)
        if (a->isInUse()) {
            ++abatis;
            EXPECT_EQ(a->previousObjectCode, 0);
            EXPECT_EQ(a->state, eInOrder);
            EXPECT_EQ(a->hitPoints, 30);
        }
    EXPECT_EQ(abatis, 2);

    int red = 0;
    int white = 0;
    for (const Plant* p : Plant::list)
        if (p->isInUse())
            ++(p->kind == Plant::eRedFlower ? red : white);
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 0);
}

TEST_F(MapSitesTest, TwoFordsBrokenBridgeAndEveryWildSite) {
    start_game_on("maps/two_fords.map");
    expectEveryWildSiteStanding();
    const Bridge* broken = nullptr;
    int whole = 0;
    for (const Bridge* b : Bridge::list) {
        if (!b->isInUse())
            continue;
        if (b->state == eRazed)
            broken = b;
        else
            ++whole;
    }
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(code_at(*broken), 158);
    EXPECT_EQ(broken->intactCode, 68);
    EXPECT_TRUE(broken->useTerrainMoveCost) << "the river's cost";
    EXPECT_EQ(whole, 3) << "the other row still crosses";
}

TEST_F(MapSitesTest, GreatExpanseEveryWildSite) {
    start_game_on("maps/great_expanse.map");
    expectEveryWildSiteStanding();
}

}  // namespace
}  // namespace qvtest
