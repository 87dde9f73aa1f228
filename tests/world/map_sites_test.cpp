// Our shipped maps with a new game's random sites (every factor 1): each wild site the map or
// the deployment makes stands in its pool, is found on its cell and shows its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "sites/basic_sites.h"
#include "army/army.h"
#include "campaign/campaign.h"
#include "campaign/mission_file.h"
#include "sites/city.h"
#include "sites/static_object_deployer.h"
#include "support/rules_data_once.h"
#include "world/game_play_settings.h"
#include "world/game_state.h"
#include "world/map_file.h"
#include "world/map_header.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "world/random_names.h"
#include "world/object_pools.h"
#include "zul/log.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// A game's world before its start: the map loaded for the players of its header, no army on
// it yet.
void load_fresh_map(const std::string& map, std::uint32_t seed = 11) {
    load_rules_once();
    qvx::reset_game_state();
    zul::srand(seed);
    std::ifstream in(map, std::ios::binary);
    MapHeaderValues values;
    load_map_header(in, values);
    init_all_obj_lists();
    ASSERT_TRUE(load_map(map, MapHeader(values))) << map;
}

// The map as a new game starts it: loaded, then the random sites placed with the settings of a
// new game.
void start_game_on(const std::string& map) {
    ASSERT_NO_FATAL_FAILURE(load_fresh_map(map));
    qvx::GamePlaySettings::instance.reset();
    stobj::algo::StaticObjectDeployer::deployAll();
}

// The mission as the campaign starts it: its map loaded without the map's armies, the mission
// taken (its players and settings) and started (its armies, then the random sites).
void start_mission_on(const std::string& file) {
    qvx::campaign::MissionFile mission = qvx::campaign::read_mission_file(file);
    ASSERT_NO_FATAL_FAILURE(load_fresh_map(mission.campaign.map));
    qvx::campaign::Campaign& campaign = qvx::game_campaign();
    campaign.take(std::move(mission));
    qvx::GamePlaySettings::instance.difficulty.difficulty = qvx::GameDifficulty::eNormal;
    campaign.start();
}

// The files with the extension in the folder and below it, sorted.
std::vector<std::string> shipped_files(const std::string& folder, const std::string& extension) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().extension() == extension)
            files.push_back(entry.path().generic_string());
    std::sort(files.begin(), files.end());
    return files;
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

// Two Fords' river is crossed by two bridges, side by side: both stand whole, each of its two
// cells showing a whole bridge and crossed at the bridge's own cost.
TEST_F(MapSitesTest, TwoFordsBridgesStandWholeAndEveryWildSite) {
    start_game_on("maps/two_fords.map");
    expectEveryWildSiteStanding();
    int whole = 0;
    for (const Bridge* b : Bridge::list) {
        if (!b->isInUse())
            continue;
        SCOPED_TRACE("bridge at " + std::to_string(b->x) + "," + std::to_string(b->y));
        EXPECT_NE(b->state, eRazed);
        EXPECT_EQ(code_at(*b), b->intactCode);
        EXPECT_FALSE(b->useTerrainMoveCost) << "the river's cost";
        ++whole;
    }
    EXPECT_EQ(whole, 4);
}

// Temples, portals, watch and mage towers, battlefields, mortars and the castles' buildings of
// a map: each stands in its pool with its picture; portals are the first dark player's; a tower
// within ten cells of a castle bears the nearest one's name; a battlefield of the map holds 10
// to 14 warriors.
void expect_guarded_sites(const std::string& map) {
    SCOPED_TRACE(map);
    start_game_on(map);
    const Player* dark = nullptr;
    for (const Player* p : Player::list)
        if (dark == nullptr && p != nullptr && p->isDark())
            dark = p;
    expect_standing<Temple>("temple", [](const Temple&, int c) { return c == 78; });
    const int portals = expect_standing<Portal>("portal", [dark](const Portal& p, int c) {
        return c == 23 && dark != nullptr && p.owner == dark->getId();
    });
    EXPECT_EQ(portals > 0, dark != nullptr);
    expect_standing<MageTower>("mage tower", [](const MageTower&, int c) { return c == 115; });
    expect_standing<DwarvenMortar>("mortar", [](const DwarvenMortar&, int c) { return c == 171; });
    expect_standing<Tower>("watch tower", [](const Tower& t, int c) {
        const City* nearest = nullptr;
        for (const City* city : City::list)
            if (city->isInUse() && zul::distance(city->getPosition(), t.getPosition()) <= 10.0 &&
                (nearest == nullptr || zul::distance(city->getPosition(), t.getPosition()) <
                                           zul::distance(nearest->getPosition(), t.getPosition())))
                nearest = city;
        const std::string name = nearest != nullptr ? "watch tower of " + nearest->getName() : "";
        return (c == 110 || (c >= 120 && c <= 122)) && t.name == name;
    });
    expect_standing<BattleField>("battlefield", [](const BattleField& f, int c) {
        return c == 124 && f.warriors >= 10 && f.warriors <= 14 && f.heroes == 0;
    });
    expect_standing<Stables>("stables", [](const Stables& s, int c) {
        const City* city = s.getCity();
        return c == 152 && city != nullptr && city->stablesId == s.id && city->owner == s.owner;
    });
    expect_standing<TrainingGround>("training ground", [](const TrainingGround& t, int c) {
        return c == 154 && t.owner >= 1;
    });
}

// Whether a cell of the 3 x 3 square around (x, y) on the loaded map is water.
bool water_beside(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < map_width && ny < map_height && get_map_pos(nx, ny)->isWaterTile())
                return true;
        }
    return false;
}

// The water mills of a game stand beside the map's own water: on every map we ship, as a new
// game starts it, and in every mission, as the campaign starts it. A map without water (Border
// Clash, the map of Stonegate and of the second lesson) has none. The wind mills a map places
// need no water. Returns whether the map has water.
bool expect_water_mills_by_water(const std::string& game, int& waterMills) {
    SCOPED_TRACE(game);
    bool mapWater = false;
    for (int y = 0; y < map_height; ++y)
        for (int x = 0; x < map_width; ++x)
            mapWater = mapWater || get_map_pos(x, y)->isWaterTile();
    int mills = 0;
    for (const Mill* mill : Mill::list) {
        if (!mill->isInUse() || mill->getTypeName() != "water mill")
            continue;
        ++mills;
        EXPECT_TRUE(water_beside(mill->x, mill->y)) << "a water mill at " << mill->x << "," << mill->y;
    }
    if (!mapWater) {
        EXPECT_EQ(mills, 0);
    }
    waterMills += mills;
    return mapWater;
}

TEST_F(MapSitesTest, WaterMillsStandBesideTheMapsOwnWaterOnEveryMapAndMission) {
    int waterMills = 0;
    int dryGames = 0;
    std::vector<std::string> maps;
    for (const std::string& description : shipped_files("maps", ".txt"))
        maps.push_back(description.substr(0, description.size() - 4) + ".map");
    ASSERT_GE(maps.size(), 4u);
    for (const std::string& map : maps) {
        ASSERT_NO_FATAL_FAILURE(start_game_on(map));
        dryGames += expect_water_mills_by_water(map, waterMills) ? 0 : 1;
    }
    int missions = 0;
    for (const std::string& file : shipped_files("campaign", ".xml")) {
        std::ifstream in(file, std::ios::binary);
        std::string start(10, '\0');
        in.read(&start[0], 10);
        if (start != "<Campaign>")
            continue;
        ++missions;
        ASSERT_NO_FATAL_FAILURE(start_mission_on(file));
        dryGames += expect_water_mills_by_water(file, waterMills) ? 0 : 1;
    }
    EXPECT_GE(missions, 6);
    EXPECT_EQ(dryGames, 3) << "on Border Clash: the free game, Stonegate and the second lesson";
    EXPECT_GT(waterMills, 0) << "the maps with water have their mills";
}

TEST_F(MapSitesTest, TemplesPortalsTowersAndBuildingsOfEveryMap) {
    for (const char* map : {"maps/two_fords.map", "maps/four_realms.map", "maps/border_clash.map",
                            "maps/great_expanse.map"})
        expect_guarded_sites(map);
    // Great Expanse: six castles of the first men's player, stables at the fourth, a training
    // ground at the sixth; towers of each side's picture on Four Realms.
    start_game_on("maps/great_expanse.map");
    int stables = 0, grounds = 0;
    for (const Stables* s : Stables::list)
        stables += s->isInUse() && s->owner == 1 ? 1 : 0;
    for (const TrainingGround* t : TrainingGround::list)
        grounds += t->isInUse() && t->owner == 1 ? 1 : 0;
    EXPECT_EQ(stables, 1);
    EXPECT_EQ(grounds, 1);
    start_game_on("maps/four_realms.map");
    std::vector<int> codes;
    for (const Tower* t : Tower::list)
        if (t->isInUse())
            codes.push_back(code_at(*t));
    for (int code : {110, 120, 121, 122})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
}

TEST_F(MapSitesTest, GreatExpanseEveryWildSite) {
    start_game_on("maps/great_expanse.map");
    expectEveryWildSiteStanding();
}

// Ruins, spider webs and sea ports of every map: each stands in its pool with its picture; a
// ruin holds its creatures, a map's sea port is the men's castle's that records it.
TEST_F(MapSitesTest, RuinsWebsAndSeaPortsOfEveryMap) {
    for (const char* map : {"maps/two_fords.map", "maps/four_realms.map", "maps/border_clash.map",
                            "maps/great_expanse.map"}) {
        SCOPED_TRACE(map);
        start_game_on(map);
        expect_standing<Site>("ruin", [](const Site& r, int c) {
            return c == Site::kPopulatedTileCode && r.state == eInOrder && r.getArmy() != nullptr &&
                   r.getArmy()->getUnitCount() > 0;
        });
        expect_standing<SpiderWeb>("spider web", [](const SpiderWeb&, int c) { return c == 128; });
        const int ports = expect_standing<SeaPort>("sea port", [](const SeaPort& p, int c) {
            const City* castle = nullptr;
            for (const City* city : City::list)
                if (city->isInUse() && city->getSeaPort() == &p)
                    castle = city;
            return c == 174 && castle != nullptr && castle->isMen() && p.owner == castle->owner && p.owner >= 1;
        });
        EXPECT_EQ(ports, std::string(map) == "maps/border_clash.map" ? 0 : 1);
    }
}

// Each castle draws its name from its people's list and draws again while another castle of the
// game has it, so no two castles of one game share a name whatever the seed.
TEST_F(MapSitesTest, CastleNamesDistinctOnEveryMapWhateverTheSeed) {
    const std::vector<std::string> maps = shipped_files("maps", ".map");
    ASSERT_GE(maps.size(), 4u);
    // The castles' lists as the game reads them, for this test only: the lists it found come
    // back at its end.
    struct Restore {
        std::vector<std::string> men = std::move(men_city_names);
        std::vector<std::string> dwarves = std::move(dwarf_city_names);
        ~Restore() {
            men_city_names = std::move(men);
            dwarf_city_names = std::move(dwarves);
        }
    } restore;
    men_city_names.clear();
    dwarf_city_names.clear();
    load_name_list("assets/names/men/city.txt", men_city_names);
    load_name_list("assets/names/dwarves/city.txt", dwarf_city_names);
    for (const std::string& map : maps) {
        int castles = 0;
        for (std::uint32_t seed = 1; seed <= 120; ++seed) {
            ASSERT_NO_FATAL_FAILURE(load_fresh_map(map, seed));
            std::map<std::string, zul::Point> named;
            for (const City* city : City::list) {
                if (!city->isInUse())
                    continue;
                ++castles;
                EXPECT_FALSE(city->name.empty()) << map << " seed " << seed;
                const auto [earlier, fresh] = named.emplace(city->name, zul::Point(city->x, city->y));
                EXPECT_TRUE(fresh) << map << " seed " << seed << ": \"" << city->name << "\" at "
                                   << earlier->second.toString() << " and " << zul::Point(city->x, city->y).toString();
            }
        }
        EXPECT_GT(castles, 0) << map;
    }
}

}  // namespace
}  // namespace qvtest
