// Our shipped missions read against their maps: every place an objective sends the player to
// (the cells of its hook, its markers) is what the objective's words say stands there, lies
// where no site placed at random can ever take it, and is marked on the map where an army of
// the player enters or attacks it; every objective's box has a title of its own, and one that
// can fail says so. The objective files a mission's outcome adds are read with that mission's
// map and armies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/common/xml_util.h"
#include "army/army.h"
#include "campaign/campaign.h"
#include "campaign/hook_params.h"
#include "campaign/mission_file.h"
#include "rules/army_template.h"
#include "sites/city.h"
#include "sites/static_map_obj.h"
#include "sites/static_object_deployer.h"
#include "support/rules_data_once.h"
#include "support/temp_dir.h"
#include "world/game_state.h"
#include "world/map_file.h"
#include "world/map_header.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;
using qvx::campaign::ObjectivePtr;

std::string lower_case(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The words of the text written with a capital letter that begin no sentence: the names in it.
std::vector<std::string> names_in(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream words(text);
    std::string word;
    bool sentence = true;
    while (words >> word) {
        if (!sentence && std::isupper(static_cast<unsigned char>(word[0])))
            names.push_back(word);
        sentence = word.back() == '.' || word.back() == '!' || word.back() == '?';
    }
    return names;
}

// One objective of ours with the file it comes from, the mission that plays it and that
// mission's map and armies.
struct OurObjective {
    std::string file;
    std::string mission;
    std::string map;
    std::string armies;
    ObjectivePtr objective;
};

// Every objective we ship: each mission's own, then those of the objective files its outcomes
// add (read with the mission's map and armies).
std::vector<OurObjective> our_objectives() {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("campaign"))
        if (entry.path().extension() == ".xml")
            files.push_back(entry.path().generic_string());
    std::sort(files.begin(), files.end());
    std::vector<OurObjective> all;
    std::set<std::string> added;
    for (const std::string& file : files) {
        const std::string text = TempDir::read(file);
        if (text.rfind("<Campaign>", 0) != 0)
            continue;
        qvx::campaign::MissionFile mission = qvx::campaign::read_mission_file(file);
        for (const ObjectivePtr& objective : mission.campaign.objectives)
            all.push_back({file, file, mission.campaign.map, mission.campaign.armies, objective});
        for (const std::string& other : files) {
            if (text.find("<file>" + other + "</file>") == std::string::npos)
                continue;
            added.insert(other);
            for (const ObjectivePtr& objective : qvx::game_campaign().readObjectivesFile(other))
                all.push_back({other, file, mission.campaign.map, mission.campaign.armies, objective});
        }
    }
    for (const std::string& file : files) {
        if (TempDir::read(file).rfind("<Campaign>", 0) != 0) {
            EXPECT_TRUE(added.count(file)) << file << ": an objective file that no mission adds";
        }
    }
    return all;
}

// The cells an objective names: its hook's "pos" children, its marker, its extra markers.
std::vector<zul::Point> hook_cells(const qvx::campaign::Objective& objective) {
    std::vector<zul::Point> cells;
    qvx::actionhook::read_positions_from(parse_xml_text(objective.hookParams), cells);
    return cells;
}
std::vector<zul::Point> marked_cells(const qvx::campaign::Objective& objective) {
    std::vector<std::string> texts = objective.extraMarkers;
    texts.push_back(objective.marker);
    std::vector<zul::Point> cells;
    for (const std::string& text : texts) {
        zul::Point cell;
        bool centre = false;
        if (qvx::campaign::parse_marker_position(text, cell, centre))
            cells.push_back(cell);
    }
    return cells;
}

// The map as a mission starts it: loaded for the players of its header, no army on it yet.
void load_mission_map(const std::string& map) {
    load_rules_once();
    qvx::reset_game_state();
    std::ifstream in(map, std::ios::binary);
    MapHeaderValues values;
    load_map_header(in, values);
    init_all_obj_lists();
    ASSERT_TRUE(load_map(map, MapHeader(values))) << map;
}

// Whether some kind of site placed at random (at the start or topped up at a turn) may stand on
// the cell: each kind's own question, asked with no army on the map (armies move away).
std::string random_site_that_may_take(const zul::Point& at) {
    const MapPos* cell = get_map_pos(at.x, at.y);
    if (cell == nullptr)
        return "no cell";
    const zul::Rect one(at.x, at.y, at.x, at.y);
    using namespace stobj::algo;
    if (mine_condition(1, one, nullptr).isSatisfied(*cell))
        return "a gold mine";
    const std::pair<const char*, ConditionCollection> kinds[] = {
        {"a mill", mill_conditions(1, one, nullptr)},
        {"a plant", plant_conditions(1, one, nullptr)},
        {"a bandit lair", bandit_lair_conditions(1, one, nullptr)},
        {"a halfling home", halfling_home_conditions(1, one, nullptr)},
        {"a ghost ambush", ghost_ambush_conditions(1, one, nullptr)},
    };
    for (const auto& [kind, conditions] : kinds)
        if (conditions.isSatisfied(*cell))
            return kind;
    return "";
}

// The cells reached from the cell by steps to the eight neighbours over the cells passed.
std::set<std::pair<int, int>> reached_from(const zul::Point& from, const std::function<bool(const MapPos&)>& passes) {
    std::set<std::pair<int, int>> seen{{from.x, from.y}};
    std::vector<zul::Point> todo{from};
    while (!todo.empty()) {
        const zul::Point p = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const zul::Point q(p.x + dx, p.y + dy);
                if (q.x < 0 || q.y < 0 || q.x >= map_width || q.y >= map_height || seen.count({q.x, q.y}))
                    continue;
                const MapPos* cell = get_map_pos(q.x, q.y);
                if (cell == nullptr || !passes(*cell))
                    continue;
                seen.insert({q.x, q.y});
                todo.push_back(q);
            }
    }
    return seen;
}

// Where the move step onto the cell puts an army that comes from outside the cell's site: a
// site's cell leads onto the site's first entry cell (the middle of a castle), any other cell
// is itself.
zul::Point step_ends_on(const zul::Point& onto) {
    const StaticMapObj* site = get_map_pos(onto.x, onto.y)->getStaticObject();
    if (site == nullptr)
        return onto;
    const std::vector<zul::Point> entries = site->getEntryCells();
    return entries.empty() ? invalid_pos : entries.front();
}

// Whether the army may stand on the cell: it may step onto it and stays there.
bool can_stand_on(const Army& army, const zul::Point& at) {
    return army.canEnter(get_map_pos(at.x, at.y), false) && step_ends_on(at) == at;
}

// Whether the army enters or attacks the cell by one step from a cell beside it: the step goes
// onto a cell the army may enter by the move step's own test (the cell itself, or a cell of the
// site whose entry it is), from a neighbour of that cell outside its site where the army can
// stand.
bool one_step_reaches(const Army& army, const zul::Point& at) {
    for (int y = 0; y < map_height; ++y)
        for (int x = 0; x < map_width; ++x) {
            const zul::Point onto(x, y);
            if (step_ends_on(onto) != at || !army.canEnter(get_map_pos(x, y), false))
                continue;
            const StaticMapObj* site = get_map_pos(x, y)->getStaticObject();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const zul::Point from(x + dx, y + dy);
                    if ((dx == 0 && dy == 0) || from.x < 0 || from.y < 0 || from.x >= map_width ||
                        from.y >= map_height)
                        continue;
                    if ((site == nullptr || get_map_pos(from.x, from.y)->getStaticObject() != site) &&
                        can_stand_on(army, from))
                        return true;
                }
        }
    return false;
}

// The player's first army of the mission: the company its objectives send out.
const Army* first_army_of(int player) {
    for (const Army* army : Army::list)
        if (army != nullptr && army->isInUse() && army->owner == player)
            return army;
    return nullptr;
}

const City* castle_of(int player) {
    for (const City* city : City::list)
        if (city != nullptr && city->isInUse() && city->owner == player)
            return city;
    return nullptr;
}

// What an objective's words say stands on its cell, and the words that say it.
enum class Place { kRoad, kBeyondRiver, kCamp, kWood, kOwnCastle, kOwnVillage, kFreeCastle, kEnemyCastle, kRuin };

struct PlaceRule {
    const char* words;
    std::function<bool(const zul::Point&, int player)> holds;
};

const StaticMapObj* site_at(const zul::Point& at) { return get_static_obj_at(at.x, at.y); }
bool site_is(const zul::Point& at, const char* type, const std::function<bool(int owner)>& owner) {
    const StaticMapObj* site = site_at(at);
    return site != nullptr && site->getTypeName() == type && owner(site->owner);
}

const std::map<Place, PlaceRule>& place_rules() {
    static const std::map<Place, PlaceRule> rules = {
        {Place::kRoad, {"road", [](const zul::Point& at, int) { return get_map_pos(at.x, at.y)->hasRoad(); }}},
        // Across the water from the player's castle: out of reach on land, in reach over the
        // bridges (water cells with a road).
        {Place::kBeyondRiver,
         {"beyond the river",
          [](const zul::Point& at, int player) {
              const City* home = castle_of(player);
              if (home == nullptr)
                  return false;
              const auto dry = reached_from(home->getPosition(), [](const MapPos& c) { return !c.isWaterTile(); });
              const auto bridged = reached_from(home->getPosition(),
                                                [](const MapPos& c) { return !c.isWaterTile() || c.hasRoad(); });
              return !dry.count({at.x, at.y}) && bridged.count({at.x, at.y});
          }}},
        {Place::kCamp,
         {"company",
          [](const zul::Point& at, int player) {
              const Army* army = Army::getItemAt(at.x, at.y);
              return army != nullptr && army->owner == player;
          }}},
        {Place::kWood, {"wood", [](const zul::Point& at, int) { return get_map_pos(at.x, at.y)->isForest(); }}},
        {Place::kOwnCastle,
         {"your castle", [](const zul::Point& at, int p) { return site_is(at, "castle", [p](int o) { return o == p; }); }}},
        {Place::kOwnVillage,
         {"your village", [](const zul::Point& at, int p) { return site_is(at, "village", [p](int o) { return o == p; }); }}},
        {Place::kFreeCastle,
         {"free", [](const zul::Point& at, int) { return site_is(at, "castle", [](int o) { return o == 0; }); }}},
        {Place::kEnemyCastle,
         {"castle",
          [](const zul::Point& at, int p) { return site_is(at, "castle", [p](int o) { return o != 0 && o != p; }); }}},
        {Place::kRuin, {"ruin", [](const zul::Point& at, int) { return site_is(at, "ruin", [](int) { return true; }); }}},
    };
    return rules;
}

// Every objective of ours that sends the player to a place, and what stands there. A new one
// belongs here too (the test says so).
struct Case {
    const char* file;
    int id;
    Place place;
};
const Case kPlaces[] = {
    {"campaign/border_wars/m1.xml", 1, Place::kRoad},
    {"campaign/border_wars/m1.xml", 2, Place::kCamp},
    {"campaign/border_wars/m1.xml", 3, Place::kBeyondRiver},
    {"campaign/border_wars/m2.xml", 10, Place::kEnemyCastle},
    {"campaign/border_wars/m2.xml", 12, Place::kOwnVillage},
    {"campaign/border_wars/m2_more.xml", 14, Place::kWood},
    {"campaign/border_wars/m3.xml", 20, Place::kOwnCastle},
    {"campaign/border_wars/m3.xml", 21, Place::kFreeCastle},
    {"campaign/border_wars/m3.xml", 22, Place::kRuin},
    {"campaign/expanse/e1.xml", 30, Place::kFreeCastle},
    {"campaign/first_steps/t1.xml", 1, Place::kRoad},
    {"campaign/first_steps/t2.xml", 1, Place::kOwnVillage},
    {"campaign/first_steps/t2.xml", 2, Place::kEnemyCastle},
};

class MissionPlaces : public ::testing::Test {
protected:
    void TearDown() override { qvx::reset_game_state(); }
};

using Described = std::set<std::pair<std::string, int>>;

// The objective's cells read against the map with no army on it: what stands there is what its
// words say, no random site may take them, and each is marked where a step onto it ends.
void expect_place(const OurObjective& ours, Described& described) {
    const qvx::campaign::Objective& objective = *ours.objective;
    SCOPED_TRACE(ours.file + " objective " + std::to_string(objective.id) + " \"" + objective.name + "\"");
    const std::vector<zul::Point> cells = hook_cells(objective);
    const std::vector<zul::Point> marked = marked_cells(objective);
    const Case* place = nullptr;
    for (const Case& c : kPlaces)
        if (ours.file == c.file && objective.id == c.id)
            place = &c;
    if (cells.empty() && marked.empty()) {
        EXPECT_EQ(place, nullptr) << "a place named, but no cell";
        return;
    }
    ASSERT_NE(place, nullptr) << "an objective with a cell that no case describes";
    described.insert({place->file, place->id});

    // No site placed at random may ever stand where the player is sent or looks.
    std::vector<zul::Point> all = cells;
    all.insert(all.end(), marked.begin(), marked.end());
    for (const zul::Point& at : all)
        EXPECT_EQ(random_site_that_may_take(at), "") << "at " << at.toString();

    // The words say what stands on the hook's cells; a road is only named on a road, and a cell
    // said to lie out of the wood or on a road through it lies there.
    const PlaceRule& rule = place_rules().at(place->place);
    const std::string words = lower_case(objective.name + " " + objective.description);
    EXPECT_NE(words.find(rule.words), std::string::npos) << "the words do not say \"" << rule.words << "\"";
    // Castles are named at random as a game begins: a place is called by what it is.
    EXPECT_EQ(names_in(objective.name), std::vector<std::string>{}) << "a name in the objective's name";
    EXPECT_EQ(names_in(objective.description), std::vector<std::string>{}) << "a name in its description";
    for (const zul::Point& at : cells) {
        if (place->place != Place::kCamp) {
            EXPECT_TRUE(rule.holds(at, objective.player)) << "at " << at.toString();
        }
        if (words.find("road") != std::string::npos) {
            EXPECT_TRUE(get_map_pos(at.x, at.y)->hasRoad()) << "a road named at " << at.toString();
        }
        for (const auto& [phrase, inWood] : {std::pair<const char*, bool>{"out of the wood", false},
                                             std::pair<const char*, bool>{"through the wood", true}}) {
            if (words.find(phrase) != std::string::npos) {
                EXPECT_EQ(get_map_pos(at.x, at.y)->isForest(), inWood) << "\"" << phrase << "\" at " << at.toString();
            }
        }
        // An army entering a cell stands where the step ends: a cell it never stands on is
        // never entered.
        if (objective.hook == qvx::eActionHook_EnterSquare) {
            EXPECT_EQ(step_ends_on(at), at) << "no army stands on " << at.toString();
        }
    }
    // A place the player walks to or takes is marked where the step onto it ends: on the cell
    // itself, or on the entry of the site it belongs to (the middle of a castle), from which
    // the site is entered or attacked. The company's camp shows its army.
    std::vector<zul::Point> ends;
    for (const zul::Point& at : cells)
        ends.push_back(step_ends_on(at));
    if (place->place != Place::kCamp && !objective.hidden) {
        for (const zul::Point& at : ends)
            EXPECT_TRUE(std::find(marked.begin(), marked.end(), at) != marked.end()) << "no marker at " << at.toString();
    }
    for (const zul::Point& at : marked)
        EXPECT_TRUE(std::find(ends.begin(), ends.end(), at) != ends.end())
            << "a marker at " << at.toString() << " away from where a step onto the objective's cells ends";
}

// Every cell an objective marks is entered or attacked by one step of the mission's first army
// of the player, by the move step's own entry test, from a cell beside it (or beside the site
// whose entry it is) where that army can stand.
void expect_marks_reached(const OurObjective& ours) {
    const qvx::campaign::Objective& objective = *ours.objective;
    SCOPED_TRACE(ours.file + " objective " + std::to_string(objective.id) + " \"" + objective.name + "\"");
    const std::vector<zul::Point> marked = marked_cells(objective);
    if (marked.empty())
        return;
    const Army* army = first_army_of(objective.player);
    ASSERT_NE(army, nullptr) << "no army of player " << objective.player << " in " << ours.armies;
    for (const zul::Point& at : marked)
        EXPECT_TRUE(one_step_reaches(*army, at)) << "no step enters or attacks " << at.toString();
}

TEST_F(MissionPlaces, EveryObjectivesCellIsWhatItsWordsSayAndNoRandomSiteCanTakeIt) {
    load_rules_once();
    std::vector<OurObjective> objectives = our_objectives();
    ASSERT_FALSE(objectives.empty());
    // The objectives of one map and army file in a row: the map is loaded for them once without
    // armies (random sites are asked with no army in the way), then the armies are placed.
    std::stable_sort(objectives.begin(), objectives.end(), [](const OurObjective& a, const OurObjective& b) {
        return std::tie(a.map, a.armies) < std::tie(b.map, b.armies);
    });
    Described described;
    for (auto first = objectives.begin(); first != objectives.end();) {
        const auto last = std::find_if(first, objectives.end(), [&first](const OurObjective& o) {
            return o.map != first->map || o.armies != first->armies;
        });
        ASSERT_NO_FATAL_FAILURE(load_mission_map(first->map));
        for (auto ours = first; ours != last; ++ours)
            expect_place(*ours, described);
        ASSERT_TRUE(qvx::load_army_templates_from_xml(first->armies, nullptr)) << first->armies;
        for (auto ours = first; ours != last; ++ours)
            expect_marks_reached(*ours);
        first = last;
    }
    for (const Case& c : kPlaces)
        EXPECT_TRUE(described.count({c.file, c.id})) << c.file << " objective " << c.id << " is gone";
}

// An objective's box (its success or failure message) shows under a title of its own: a hidden
// objective has no name to make one of, and "Unknown objective succeeded!" tells the player
// nothing.
TEST_F(MissionPlaces, EveryObjectivesBoxHasATitleOfItsOwn) {
    for (const OurObjective& ours : our_objectives()) {
        const qvx::campaign::Objective& objective = *ours.objective;
        SCOPED_TRACE(ours.file + " objective " + std::to_string(objective.id));
        if (!objective.successMessage.empty()) {
            EXPECT_EQ(objective.successTitle.find("Unknown objective"), std::string::npos) << objective.successTitle;
        }
        if (!objective.failMessage.empty()) {
            EXPECT_EQ(objective.failTitle.find("Unknown objective"), std::string::npos) << objective.failTitle;
        }
    }
}

// Whether the mission is a lesson (the tutorial's folder): lessons score nothing.
bool is_lesson(const std::string& mission) { return mission.find("campaign/first_steps/") == 0; }

// The score counts a mission's objectives met and their bonus ("Bonus objectives score", met
// out of shown): every objective of a mission that the score shows is worth a bonus of its own,
// so that one missed shows as missing there, and the winning one is worth most, so that a
// victory outscores a defeat of the same standing; a hidden objective stays out of the score.
TEST_F(MissionPlaces, EveryObjectiveOfAMissionTheScoreShowsIsWorthABonusOfItsOwn) {
    const std::vector<OurObjective> objectives = our_objectives();
    std::map<std::string, int> winning;
    for (const OurObjective& ours : objectives)
        if (ours.objective->winning)
            winning[ours.mission] = ours.objective->bonusScore;
    for (const OurObjective& ours : objectives) {
        const qvx::campaign::Objective& objective = *ours.objective;
        SCOPED_TRACE(ours.file + " objective " + std::to_string(objective.id) + " \"" + objective.name + "\"");
        if (objective.hidden) {
            EXPECT_FALSE(objective.showAsCompleted);
            continue;
        }
        if (is_lesson(ours.mission))
            continue;
        EXPECT_TRUE(objective.showAsCompleted);
        EXPECT_GT(objective.bonusScore, 0) << "missed, it would not show in the bonus row";
        if (!objective.winning) {
            EXPECT_LT(objective.bonusScore, winning[ours.mission]) << "worth as much as the victory";
        }
    }
}

using ObjectiveList = std::vector<const qvx::campaign::Objective*>;

// The objectives the outcomes of the mission's objectives complete with failure (a "complete"
// or "cancel" of their "objectives" action whose "result" is not 1), by id.
std::set<int> failed_by_outcomes(const ObjectiveList& mission) {
    std::set<int> ids;
    for (const qvx::campaign::Objective* objective : mission)
        for (const qvx::campaign::ObjectiveOutcome& outcome : objective->outcomes) {
            const zul::xml::XmlElementPtr actions = parse_xml_text(outcome.actions);
            if (!actions)
                continue;
            for (const zul::xml::XmlElementPtr& kind : actions->find_children("objectives"))
                for (const char* tag : {"complete", "cancel"})
                    for (const zul::xml::XmlElementPtr& order : kind->find_children(tag)) {
                        const zul::xml::XmlElementPtr id = order->findChild("id");
                        const zul::xml::XmlElementPtr result = order->findChild("result");
                        if (id && (!result || result->getText() != "1"))
                            ids.insert(std::stoi(id->getText()));
                    }
        }
    return ids;
}

// Whether the objective can end in failure, by the way each of its ends comes: its turn limit
// runs out with failure; another objective's outcome completes it with failure; or its hook
// fails it. A castle to hold fails when it is lost, a site to search when it is searched
// without the unit or found searched, a unit to survive when it dies, an objective to end one
// way when it ends the other, and a place to enter or take, or a ritual, when the unit or task
// force it names is gone (the check at its start). The other hooks only ever succeed: a new
// turn, a selection, a place entered or taken by anyone, units to kill.
bool can_fail(const qvx::campaign::Objective& objective, const ObjectiveList& mission, std::size_t depth = 0) {
    if (objective.turnLimit.turns > 0 && !objective.turnLimit.result)
        return true;
    if (failed_by_outcomes(mission).count(objective.id))
        return true;
    const zul::xml::XmlElementPtr params = parse_xml_text(objective.hookParams);
    const auto child = [&params](const char* tag) {
        const zul::xml::XmlElementPtr found = params ? params->findChild(tag) : nullptr;
        return found ? found->getText() : std::string();
    };
    switch (objective.hook) {
        case qvx::eActionHook_HoldCastle:
        case qvx::eActionHook_ExploreSite:
        case qvx::eActionHook_ActivePlayers:
            return true;
        case qvx::eActionHook_UnitKill:
            return child("survive") == "1";
        case qvx::eActionHook_EnterSquare:
        case qvx::eActionHook_CaptureObject:
        case qvx::eActionHook_Ritual:
            return qvx::actionhook::has_unit_param(params) || qvx::actionhook::has_taskforce_param(params);
        case qvx::eActionHook_ObjectiveComplete: {
            // Waiting for a success, it fails only when the other can fail; waiting for a
            // failure, it fails when the other succeeds, which any objective may.
            if (child("success") != "1" || depth > mission.size())
                return true;
            for (const qvx::campaign::Objective* other : mission)
                if (std::to_string(other->id) == child("id"))
                    return can_fail(*other, mission, depth + 1);
            return true;
        }
        default:
            return false;
    }
}

// Our objectives that can fail, and how.
struct Failing {
    const char* file;
    int id;
    const char* how;
};
const Failing kFailing[] = {
    {"campaign/border_wars/m1.xml", 3, "its six turns run out"},
    {"campaign/border_wars/m2.xml", 12, "the hero dies before the village"},
    {"campaign/border_wars/m2_more.xml", 14, "the hero dies before the wood"},
    {"campaign/border_wars/m3.xml", 20, "the castle is lost"},
    {"campaign/border_wars/m3.xml", 22, "the ruin is searched without the hero"},
};

// An objective that fails tells the player so: a failure without a message (or picture) shows
// no box, and the objective only leaves the list. Every objective of ours that can fail, and
// none other, is in the table of how it fails.
TEST_F(MissionPlaces, EveryObjectiveThatCanFailSaysSoInAMessage) {
    const std::vector<OurObjective> objectives = our_objectives();
    std::map<std::string, ObjectiveList> missions;
    for (const OurObjective& ours : objectives)
        missions[ours.mission].push_back(ours.objective.get());
    for (const OurObjective& ours : objectives) {
        const qvx::campaign::Objective& objective = *ours.objective;
        SCOPED_TRACE(ours.file + " objective " + std::to_string(objective.id) + " \"" + objective.name + "\"");
        const Failing* failing = nullptr;
        for (const Failing& f : kFailing)
            if (ours.file == f.file && objective.id == f.id)
                failing = &f;
        const bool fails = can_fail(objective, missions[ours.mission]);
        EXPECT_EQ(fails, failing != nullptr) << (fails ? "it can fail, and no case says how" : "it cannot fail");
        if (fails) {
            EXPECT_FALSE(objective.failMessage.empty() && objective.failMessagePic.empty())
                << "it fails without a word when " << (failing ? failing->how : "it fails");
        }
    }
}

// The company an objective asks the player to select camps where the mission's armies place it.
TEST_F(MissionPlaces, TheCompanyToSelectCampsWhereTheMissionPlacesIt) {
    load_rules_once();
    for (const Case& c : kPlaces) {
        if (c.place != Place::kCamp)
            continue;
        SCOPED_TRACE(c.file);
        qvx::campaign::MissionFile mission = qvx::campaign::read_mission_file(c.file);
        ASSERT_NO_FATAL_FAILURE(load_mission_map(mission.campaign.map));
        ASSERT_TRUE(qvx::load_army_templates_from_xml(mission.campaign.armies, nullptr));
        for (const ObjectivePtr& objective : mission.campaign.objectives) {
            if (objective->id != c.id)
                continue;
            for (const zul::Point& at : hook_cells(*objective))
                EXPECT_TRUE(place_rules().at(Place::kCamp).holds(at, objective->player)) << at.toString();
        }
    }
}

}  // namespace
}  // namespace qvtest
