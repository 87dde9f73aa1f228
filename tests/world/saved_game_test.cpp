// Saved games: the round trip of a whole game, the container's order, the reader's refusals
// (each leaving the running game as it was), the version check and the compressed block.
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "abilities/spell_caster.h"
#include "app/common/turn_services.h"
#include "campaign/quest.h"
#include "army/battle/battle_report.h"
#include "support/fake_services.h"
#include "support/fake_turn_services.h"
#include "support/game_state_fixture.h"
#include "support/saved_game_fixture.h"
#include "support/temp_dir.h"
#include "app/common/version.h"
#include "sites/leader_events.h"
#include "sites/production_events.h"
#include "sites/settlement_events.h"
#include "world/password.h"
#include "world/saved_game.h"
#include "world/saved_pools.h"
#include "zul/compressed_file.h"
#include "zul/log_capture.h"

namespace {

using qvtest::BuiltGame;

// The text of a whole archive made from the fixture once per run, and what the builder made.
struct Fixture {
    BuiltGame built;
    std::string text;
};

const Fixture& fixture() {
    static const Fixture made = [] {
        Fixture f;
        f.built = qvtest::build_saved_game_fixture();
        f.text = write_game_archive();
        qvtest::reset_game_quietly();
        return f;
    }();
    return made;
}

// Each test starts from the fixture's game, read from its archive text.
class SavedGameTest : public qvtest::GameStateTest {
protected:
    void SetUp() override {
        qvtest::GameStateTest::SetUp();
        zul::get_log().enabled = false;
        read_game_archive(fixture().text.data(), fixture().text.size(), "fixture");
    }
    void TearDown() override {
        qvtest::GameStateTest::TearDown();
        zul::get_log().enabled = true;
    }

    const BuiltGame& built() const { return fixture().built; }

    // The archive text in one block in a file of the folder.
    std::string blockFile(const std::string& name, const std::string& text) const {
        const std::string path = dir_.file(name);
        CompressedFile file(path);
        if (!file.write(text.data(), static_cast<std::uint32_t>(text.size()), false))
            throw std::runtime_error("cannot write " + path);
        return path;
    }

    qvtest::TempDir dir_;
};

// The fields of every pool entry a load must keep at its index.
struct EntryState {
    int id;
    int inUse;
    int owner;
    bool reusable;
    bool operator==(const EntryState& o) const {
        return id == o.id && inUse == o.inUse && owner == o.owner && reusable == o.reusable;
    }
};

template <class T>
std::vector<EntryState> entries() {
    std::vector<EntryState> states;
    for (const T* object : T::list)
        states.push_back({object->id, object->in_use, object->owner, object->reusable});
    return states;
}

// The entries of the 34 pools by pool.
std::map<std::string, std::vector<EntryState>> every_pool() {
    std::map<std::string, std::vector<EntryState>> pools;
#define QV_POOL_ENTRIES(Type, name) pools[name] = entries<Type>();
    QV_SAVED_POOLS(QV_POOL_ENTRIES)
#undef QV_POOL_ENTRIES
    return pools;
}

TEST_F(SavedGameTest, AWholeGameSavedLoadedAndSavedAgainWritesTheSameArchive) {
    const std::string before = write_game_archive();
    ASSERT_EQ(before, fixture().text);
    const auto pools = every_pool();
    ASSERT_GT(Unit::list.size(), 2000u);
    ASSERT_GE(Army::list.size(), 500u);

    const std::string path = dir_.file("whole.sav");
    save_game(path);
    load_game(path);
    EXPECT_EQ(write_game_archive(), before);

    // Every pool entry at its index, free ones included.
    const auto loaded = every_pool();
    for (const auto& pool : pools)
        EXPECT_EQ(loaded.at(pool.first), pool.second) << pool.first;
    for (const int freed : built().freedUnits)
        EXPECT_FALSE(Unit::list.at(freed)->isInUse()) << freed;
    EXPECT_FALSE(Army::list.at(built().freedByCombine)->isInUse());

    ASSERT_EQ(current_player_index, 2);
    EXPECT_EQ(current_player, Player::list.at(2));
    EXPECT_EQ(player_count, 5);
}

// The banner is not saved: a load chooses it again from the saved side and colour, and it must
// be the one the new game showed (the dark side's red dragon on great_expanse, whose slot 2 is
// the dwarves' in the players' set-up).
TEST_F(SavedGameTest, EveryPlayerFliesTheNewGamesBannerAgainAfterALoad) {
    qvtest::FakePictures pictures;
    const std::string folder = "assets/images/player/banners/";
    for (const char* kind : {"knight", "griffon", "unicorn", "dragon"})
        for (const char* colour : {"_White_small", "_Red_small", "_Black_small", "_Yellow_small"})
            pictures.available[folder + kind + colour + ".bmp"] = {20, 20};
    qvx::ScopedPictureService scope(pictures);
    const char* const map = "maps/great_expanse.map";
    qvx::reset_game_state();
    init_all_obj_lists();
    std::ifstream in(map, std::ios::binary);
    MapHeaderValues values;
    load_map_header(in, values);
    ASSERT_TRUE(load_map(map, MapHeader(values)));
    std::vector<std::string> shown;
    for (const Player* player : Player::list)
        shown.push_back(pictures.nameOf(player->getBanner()));
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[2], folder + "dragon_Red_small.bmp");

    const std::string text = write_game_archive();
    read_game_archive(text.data(), text.size(), "banners");
    for (const Player* player : Player::list)
        EXPECT_EQ(pictures.nameOf(player->getBanner()), shown.at(static_cast<std::size_t>(player->getId())))
            << "player " << player->getId();
}

TEST_F(SavedGameTest, ALoadRelinksSitesArmiesAndUnits) {
    // Every cell of a castle points at it; its garrison keeps no place in the cells.
    const City* castle = City::list.at(built().castle);
    for (int y = castle->y; y < castle->y + 3; ++y)
        for (int x = castle->x; x < castle->x + 3; ++x) {
            EXPECT_EQ(get_map_pos(x, y)->getStaticObject(), castle) << x << "," << y;
            EXPECT_NE(get_map_pos(x, y)->first_army, Army::list.at(built().garrison));
        }
    EXPECT_EQ(castle->getArmy(), Army::list.at(built().garrison));

    // The army aboard is in no cell; its ship is.
    const Army* aboard = Army::list.at(built().aboard);
    const Army* ship = Army::list.at(built().ship);
    EXPECT_TRUE(aboard->aboard);
    EXPECT_EQ(aboard->carrier, ship->id);
    EXPECT_EQ(ship->transport->getCargoArmy(), aboard);
    for (const MapPos* cell : map_cell_list)
        EXPECT_TRUE(cell->first_army != aboard && cell->second_army != aboard);
    EXPECT_EQ(get_map_pos(ship->x, ship->y)->first_army, ship);

    // A cell with two armies keeps both.
    const Army* first = Army::list.at(built().sharedCellFirst);
    const MapPos* shared = first->getMapPos();
    EXPECT_EQ(shared->first_army, first);
    EXPECT_EQ(shared->second_army, Army::list.at(built().sharedCellSecond));

    // Units: their records and their armies.
    int linked = 0;
    for (const Army* army : Army::list) {
        if (!army->isInUse())
            continue;
        for (const Unit* unit : army->getUnits()) {
            ASSERT_EQ(unit->getArmy(), army) << "unit " << unit->id;
            EXPECT_EQ(unit->getTemplate(), unit_template_record(unit->type));
            EXPECT_EQ(unit->getRace(), race_record(unit->race));
            EXPECT_EQ(unit->getWeaponSkill(), weapon_skill_record(unit->weapon));
            ++linked;
        }
        if (!army->aboard && !army->isGarrisonHere()) {
            const MapPos* cell = army->getMapPos();
            EXPECT_TRUE(cell->first_army == army || cell->second_army == army) << "army " << army->id;
        }
    }
    int armies = 0;
    for (const Army* army : Army::list)
        armies += army->isInUse();
    EXPECT_GE(armies, 500);
    EXPECT_GE(linked, 2000);

    // The army that combine freed keeps its stale slots (naming units of the joined army).
    const Army* freed = Army::list.at(built().freedByCombine);
    ASSERT_FALSE(freed->isInUse());
    ASSERT_NE(freed->unitSlots[0], -1);
    EXPECT_EQ(Unit::list.at(freed->unitSlots[0])->getArmy(), Army::list.at(built().combined));
}

TEST_F(SavedGameTest, ACastleComesBackWithItsRecordsAndListensToThemAgain) {
    City* castle = City::list.at(built().castle);
    EXPECT_EQ(castle->goldTax, eTaxDouble);
    EXPECT_EQ(castle->knightSequence.getCountdown(), 2);
    EXPECT_EQ(castle->reputations[2].getGoodDeeds(), 30);
    EXPECT_EQ(castle->spareValue, 17);
    for (int i = 0; i < player_count; ++i) {
        const auto& listeners = castle->reputations[i].getListeners();
        EXPECT_EQ(std::count(listeners.begin(), listeners.end(), castle), 1) << "record " << i;
    }
    // A deed of its owner with the castle reaches it: the knights of a men's castle follow.
    castle->race = 0;
    castle->owner = 1;
    std::shared_ptr<DeedsRegistrator> deeds = castle->reputations[1].makeDeedsRegistrator();
    deeds->setAmount(100);
    deeds->goodDeed();
    EXPECT_EQ(castle->knightSequence.getPeriod(), 6);
}

// The last site in use of a kind (the fixture placed each of these after the map's).
template <class Kind>
Kind* last_in_use() {
    Kind* found = nullptr;
    for (Kind* site : Kind::list)
        if (site->isInUse())
            found = site;
    return found;
}

TEST_F(SavedGameTest, TemplesPortalsTowersNestsAndStonehengeComeBackWithTheirFields) {
    const std::string text = write_game_archive();
    read_game_archive(text.data(), text.size(), "sites");
    const Temple* temple = last_in_use<Temple>();
    ASSERT_NE(temple, nullptr);
    EXPECT_EQ(temple->level, 3);
    EXPECT_EQ(temple->blessingsLeft, 2);
    EXPECT_EQ(temple->questId, 5);
    EXPECT_EQ(temple->healerSequence.getCountdown(), 1);
    EXPECT_EQ(temple->healerSequence.getPeriod(), 2);
    const Portal* portal = last_in_use<Portal>();
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->level, 6);
    EXPECT_EQ(portal->releaseMode, Portal::eDarkMages);
    EXPECT_EQ(portal->gargoyleChance.getChance(), 35);
    EXPECT_EQ(portal->darkMageChance.getBonus(), 4);
    EXPECT_EQ(portal->darkKnightId, 12);
    EXPECT_EQ(portal->resurrections, 2);
    EXPECT_TRUE(portal->canResurrect);
    EXPECT_EQ(portal->questId, 8);
    const Tower* tower = last_in_use<Tower>();
    ASSERT_NE(tower, nullptr);
    EXPECT_TRUE(tower->guardMode);
    EXPECT_TRUE(tower->recruitMode);
    EXPECT_EQ(last_in_use<MageTower>()->level, 7);
    EXPECT_EQ(last_in_use<Gnest>()->griffonSequence.getCountdown(), 2);
    EXPECT_TRUE(last_in_use<Gnest>()->griffonSequence.isRandomized());
    EXPECT_EQ(last_in_use<StoneHenge>()->questId, 3);
    EXPECT_EQ(last_in_use<DwarvenMortar>()->level, 4);
}

TEST_F(SavedGameTest, ClassesComeBackWithTheirFieldsAndSharedRecordsStayShared) {
    // Two armies that share one transport record share one again.
    Army* ship = Army::list.at(built().ship);
    Army* other = Army::list.at(built().sharedCellSecond);
    other->transport = ship->transport;
    // The fire resistance is not carried; the eight others are.
    Unit* unit = Army::list.at(built().combined)->getUnits().front();
    for (int i = 0; i < 9; ++i)
        unit->resistances[i] = 10 + i;
    const int unitId = unit->id;
    // A password of no bytes; a treasury that is not a number (written "nan").
    Player::list.at(3)->getSecurity().restore(true, {});
    Player::list.at(4)->setGold(std::numeric_limits<float>::quiet_NaN());
    const std::string text = write_game_archive();
    read_game_archive(text.data(), text.size(), "edited");

    ship = Army::list.at(built().ship);
    EXPECT_EQ(Army::list.at(built().sharedCellSecond)->transport, ship->transport);
    EXPECT_EQ(ship->transport.use_count(), 2);
    const Unit& read = *Unit::list.at(unitId);
    EXPECT_EQ(read.resistances[1], 0);
    for (int i : {0, 2, 3, 4, 5, 6, 7, 8})
        EXPECT_EQ(read.resistances[i], 10 + i) << i;
    EXPECT_TRUE(Player::list.at(3)->getSecurity().isSet());
    EXPECT_TRUE(Player::list.at(3)->getSecurity().getBytes().empty());
    EXPECT_EQ(qvx::kPasswordRecordSize, Player::list.at(2)->getSecurity().getBytes().size());
    EXPECT_TRUE(qvx::password_admits(Player::list.at(2)->getSecurity(), "abc"));
    EXPECT_FALSE(qvx::password_admits(Player::list.at(2)->getSecurity(), "abd"));
    EXPECT_TRUE(std::isnan(Player::list.at(4)->getGold()));
    // Each player's banner colour is known again (its row of the colour table).
    for (const Player* player : Player::list) {
        const auto row = player_colour_index.find(player->getColour());
        ASSERT_NE(row, player_colour_index.end()) << player->getId();
        const PlayerColour& colour = player_colour_table[row->second];
        EXPECT_EQ(pack_colour(colour.red, colour.green, colour.blue), player->getColour());
    }

    // Reports and command parameters come back as their classes; the battle report with its
    // replay's units and the fallen.
    const auto& reports = battle::BattleReportManager::instance().getReports();
    ASSERT_TRUE(built().battleReport);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(typeid(*reports[0]), typeid(battle::BattleReport));
    EXPECT_EQ(typeid(*reports[1]), typeid(IndirectFireReport));
    EXPECT_EQ(typeid(*reports[2]), typeid(CatapultFireReport));
    EXPECT_EQ(static_cast<const IndirectFireReport*>(reports[2])->getDamageDelivered(), 40);
    const auto& fought = static_cast<const battle::BattleReport&>(*reports[0]);
    ASSERT_NE(fought.getReplay(), nullptr);
    EXPECT_EQ(fought.getReplay()->getAttackers().size(), 4u);
    EXPECT_EQ(fought.getReplay()->getAttackers()[0]->getTemplate(),
              unit_template_record(fought.getReplay()->getAttackers()[0]->type));
    const battle::BattleOutcome& outcome = fought.getOutcome();
    EXPECT_GT(outcome.attackers.losses.killed.size() + outcome.defenders.losses.killed.size() +
                  outcome.attackers.losses.otherLosses.size() + outcome.defenders.losses.otherLosses.size(),
              0u);
    const auto& commands = ai::CommandRegister::instance().getCommands();
    ASSERT_EQ(commands.size(), 2u);
    ASSERT_NE(dynamic_cast<const ai::AttackCommandParams*>(commands[0]->params), nullptr);
    EXPECT_EQ(static_cast<const ai::AttackCommandParams*>(commands[0]->params)->dispositionRadius, 8);
    EXPECT_FLOAT_EQ(static_cast<const ai::AttackCommandParams*>(commands[0]->params)->enoughToAttackScoreK, 1.4f);
    EXPECT_EQ(commands[1]->params, nullptr);
    EXPECT_EQ(commands[1]->units, (std::vector<std::int32_t>{1, 2, 3}));

    // The per-game data and settings the engine plays by.
    EXPECT_EQ(qvx::game_logic().gameMode(), game::GameType::kCampaignMission);
    ASSERT_EQ(qvx::game_hook_tracker().getDelayedCancels().size(), 1u);
    EXPECT_EQ(qvx::game_hook_tracker().getDelayedCancels()[0].objectiveId, 7);
    // The hook that the combine posted still waits to be handed on, at the combined army's cell.
    const auto& waiting = qvx::game_hook_tracker().getPostedQueue();
    ASSERT_EQ(waiting.size(), 1u);
    const auto* selected = dynamic_cast<const qvx::ActionHookParams_SelectArmy*>(waiting[0].second.get());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(zul::Point(selected->x, selected->y), Army::list.at(built().combined)->getPosition());
    // The abandoned ruin with its repopulation chance.
    const Site* ruin = last_in_use<Site>();
    ASSERT_NE(ruin, nullptr);
    EXPECT_EQ(ruin->state, eAbandoned);
    EXPECT_EQ(ruin->repopulation.getChance(), 15);
    EXPECT_EQ(ruin->repopulation.getBonus(), 3);
    EXPECT_EQ(ruin->repopulation.getMaxChance(), 50);
    EXPECT_EQ(last_in_use<SpiderWeb>()->turnCount, 6);
    // The sea port's level and stock.
    int ports = 0;
    for (const SeaPort* port : SeaPort::list)
        if (port->isInUse() && port->slavesForSale == 17) {
            ++ports;
            EXPECT_EQ(port->level, 3);
            EXPECT_EQ(port->extraStock, 2);
        }
    EXPECT_EQ(ports, 1);
    // The campaign's objectives with every field, the one still open listed for its player.
    const qvx::campaign::Campaign& campaign = qvx::game_campaign();
    ASSERT_EQ(campaign.objectives.size(), 2u);
    const qvx::campaign::Objective& quest = *campaign.objectives[0];
    EXPECT_EQ(quest.getId(), 100000);
    EXPECT_EQ(quest.player, 2);
    EXPECT_EQ(quest.name, "Blood Demon for Ann");
    EXPECT_EQ(quest.hook, qvx::eActionHook_Ritual);
    EXPECT_EQ(quest.hookParams, "<HookParams><ritual><units>40</units></ritual></HookParams>");
    EXPECT_EQ(quest.extraMarkers, (std::vector<std::string>{"1|2", "3|4|1"}));
    ASSERT_EQ(quest.outcomes.size(), 2u);
    EXPECT_EQ(quest.outcomes[1].condition, qvx::campaign::eObjOutcomeCond_Success);
    EXPECT_EQ(quest.outcomes[1].actions, "<actions><armies/></actions>");
    EXPECT_EQ(quest.progress, "<progress><val>12</val></progress>");
    EXPECT_EQ(quest.turnLimit.turns, 5);
    EXPECT_EQ(campaign.objectives[1]->state, 1);
    EXPECT_EQ(campaign.objectiveIds.next, 100002);
    EXPECT_EQ(campaign.unitIds.next, 100004);
    EXPECT_EQ(campaign.welcomes.at(2).title, "Welcome");
    EXPECT_TRUE(qvx::quest::has_quest(2, 100000));
    EXPECT_FALSE(qvx::quest::has_quest(2, 100001));
    // The open one listens again (for its hook, forced completions and new turns), the ended one
    // does not.
    for (const int type : {qvx::eActionHook_Ritual, qvx::eActionHook_ObjectiveForceComplete, qvx::eActionHook_NewTurn})
        EXPECT_EQ(qvx::game_hook_tracker().getListeners(type, 2),
                  qvx::ActionHookTracker::ListenerList{campaign.objectives[0].get()})
            << type;
    EXPECT_FALSE(qvx::GamePlaySettings::instance.events.produce);
    EXPECT_TRUE(qvx::GamePlaySettings::instance.playerPassword);
    EXPECT_EQ(CenteringInfo.pos, zul::Point(12, 13));
    // The production events, each of its class, the war machine with its kind, the waiting
    // levy with its countdown and records that make units of their templates.
    std::vector<const UnitProduceBaseEvent*> events(unitProduceManager.queuedEvents().begin(),
                                                    unitProduceManager.queuedEvents().end());
    events.insert(events.end(), unitProduceManager.postedEvents().begin(), unitProduceManager.postedEvents().end());
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(typeid(*events[0]), typeid(UnitTypeProduceEvent));
    EXPECT_EQ(events[0]->countdown, 2);
    ASSERT_EQ(events[0]->unitTemplates.size(), 3u);
    EXPECT_EQ(events[0]->unitTemplates[0].typeName, unit_template_record(1)->typeName);
    EXPECT_EQ(events[0]->unitTemplates[0].skillSets.size(), unit_template_record(1)->skillSets.size());
    ASSERT_EQ(typeid(*events[1]), typeid(CityProduceMachineEvent));
    EXPECT_EQ(static_cast<const CityProduceMachineEvent*>(events[1])->machineKind, eCatapult);
    // (A free hero's base part is the production event's own, one class level fewer.)
    EXPECT_EQ(typeid(*events[2]), typeid(FreeHeroEmergeEvent));
    EXPECT_EQ(typeid(*events[3]), typeid(RaiseZombyEvent));
    EXPECT_TRUE(end_turn_dialog_open);
    EXPECT_EQ(map_view_y, 30);
}

TEST_F(SavedGameTest, AMissionInItsSecondPhaseListensAgainWhereItStopped) {
    qvtest::TurnJournal journal;
    qvtest::FakePlayScreen screen(journal);
    qvx::ScopedPlayScreenService screenScope(screen);
    qvx::campaign::Campaign& campaign = qvx::game_campaign();
    campaign.clear();
    const auto objective = [&campaign](int id, int phase, const std::string& marker) {
        return campaign.readObjectiveFromText(
            "<Objective><Id>" + std::to_string(id) + "</Id><Phase>" + std::to_string(phase) +
            "</Phase><Player>2</Player><Name>O" + std::to_string(id) +
            "</Name><SuccessMessage>S</SuccessMessage><Hook>eActionHook_EnterSquare</Hook><HookParams><pos><x>" +
            std::to_string(id) + "</x><y>1</y></pos></HookParams><Marker>" + marker + "</Marker></Objective>");
    };
    // Phase 0 ended (its objective finished on turn 3), phase 1 begun on turn 4 with two open
    // objectives, and an objective file's objective with an id from the counter.
    turn_counter = 3;
    campaign.objectives = {objective(1, 0, "1|1"), objective(2, 1, "2|1"), objective(3, 1, "3|1|1")};
    campaign.checkPhaseCompletition(2);
    ASSERT_TRUE(campaign.objectives[0]->started);
    campaign.objectives[0]->state = 1;
    campaign.objectives[0]->finishTurn = 3;
    qvx::campaign::remove_objective_listener(campaign.objectives[0]);
    turn_counter = 4;
    campaign.checkPhaseCompletition(2);
    campaign.addObjective(campaign.readObjectiveFromText(
        "<o><Player>2</Player><Name>Extra</Name><SuccessMessage>S</SuccessMessage><Hook>eActionHook_NewTurn</Hook>"
        "<HookParams><turn>9</turn></HookParams></o>"));
    ASSERT_EQ(campaign.phases.at(2), 1);
    ASSERT_EQ(campaign.objectives.back()->id, 100000);
    const std::string text = write_game_archive();

    journal.lines.clear();
    qvtest::LogCapture log;
    read_game_archive(text.data(), text.size(), "second phase");
    EXPECT_EQ(write_game_archive(), text);
    const std::string lines = log.text();
    EXPECT_NE(lines.find("Restoring objective: O2 ( id : 2 )"), std::string::npos);
    EXPECT_NE(lines.find("Restoring objective: O3 ( id : 3 )"), std::string::npos);
    EXPECT_EQ(lines.find("Restoring objective: O1"), std::string::npos);
    const qvx::ActionHookTracker& hooks = qvx::game_hook_tracker();
    const auto listens = [&hooks](const qvx::campaign::ObjectivePtr& o, int type) {
        const auto list = hooks.getListeners(type, 2);
        return std::find(list.begin(), list.end(), o.get()) != list.end();
    };
    const auto& read = campaign.objectives;
    ASSERT_EQ(read.size(), 4u);
    EXPECT_FALSE(listens(read[0], qvx::eActionHook_EnterSquare));
    EXPECT_TRUE(listens(read[1], qvx::eActionHook_EnterSquare));
    EXPECT_TRUE(listens(read[2], qvx::eActionHook_ObjectiveForceComplete));
    EXPECT_TRUE(listens(read[3], qvx::eActionHook_NewTurn));
    EXPECT_EQ(read[0]->getFinishTurn(), 3);
    EXPECT_EQ(read[1]->startTurn, 4);
    // Their markers shown again, the finished one's not (the saved game's own went with it).
    std::vector<std::string> markers;
    for (const std::string& line : journal.lines)
        if (line.rfind("marker: ", 0) == 0)
            markers.push_back(line);
    EXPECT_EQ(markers, (std::vector<std::string>{"marker: 2,1 for 2", "marker: 3,1 for 2"}));
    EXPECT_TRUE(journal.contains("display event deleted: 3"));
    EXPECT_EQ(read[1]->activeMarkers.size(), 1u);

    // A restored listener ends the object in the list; new ids go on from the saved counter.
    qvx::game_hook_tracker().queueAction(
        qvx::eActionHook_EnterSquare,
        std::make_shared<qvx::ActionHookParams_EnterSquare>(3, 1, std::vector<int>{}, std::vector<std::string>{}));
    qvx::game_hook_tracker().processQueue(2);
    EXPECT_TRUE(read[2]->isCompleted());
    EXPECT_TRUE(read[2]->hasSucceeded());
    EXPECT_EQ(campaign.objectiveIds.take(), 100001);
}

// Hooks posted and not yet handed on when the game is written (the autosave at the end of a
// step that won a battle and took a castle) come back with the game, each of its class with its
// fields, and the game writes itself again the same. A game written before the hook tracker
// saved its queues (the tracker's class version 0, no queues) still loads, with none.
TEST_F(SavedGameTest, HooksNotYetHandedOnComeBackWithTheGameAndOlderFilesLoadWithout) {
    qvx::ActionHookTracker& hooks = qvx::game_hook_tracker();
    hooks.clearPostedQueue();
    hooks.queueAction(qvx::eActionHook_UnitKill, std::make_shared<qvx::ActionHookParams_KillUnit>(10, ""));
    hooks.queueAction(qvx::eActionHook_CaptureObject,
                      std::make_shared<qvx::ActionHookParams_CaptureObject>(11, 4, std::vector<int>{1},
                                                                            std::vector<std::string>{"vanguard"}));
    const std::string text = write_game_archive();
    hooks.clearPostedQueue();
    read_game_archive(text.data(), text.size(), "hooks");
    EXPECT_EQ(write_game_archive(), text);
    const auto& posted = qvx::game_hook_tracker().getPostedQueue();
    ASSERT_EQ(posted.size(), 2u);
    const auto* kill = dynamic_cast<const qvx::ActionHookParams_KillUnit*>(posted[0].second.get());
    ASSERT_NE(kill, nullptr);
    EXPECT_EQ(kill->unitId, 10);
    const auto* capture = dynamic_cast<const qvx::ActionHookParams_CaptureObject*>(posted[1].second.get());
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(posted[1].first, qvx::eActionHook_CaptureObject);
    EXPECT_EQ(zul::Point(capture->x, capture->y), zul::Point(11, 4));
    EXPECT_EQ(capture->units, std::vector<std::int32_t>{1});
    EXPECT_EQ(capture->taskForces, std::vector<std::string>{"vanguard"});

    // The older file: the tracker's class record of version 0 and no queues after the forced
    // completion the fixture keeps (player 2, objective 7, success).
    qvx::game_hook_tracker().clearPostedQueue();
    const std::string now = write_game_archive();
    const std::regex tracker(" 0 1 ([01]) ([01]) ([01]) 0 ([0-9]+) 0 0 1 0 0 0 2 7 1 0 0 ");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(now, found, tracker));
    const std::string older = now.substr(0, found.position(0)) + " 0 0 " + found[1].str() + " " + found[2].str() +
                              " " + found[3].str() + " 0 " + found[4].str() + " 0 0 1 0 0 0 2 7 1 " +
                              now.substr(found.position(0) + found.length(0));
    hooks.queueAction(qvx::eActionHook_NewTurn, std::make_shared<qvx::ActionHookParams_NewTurn>(3));
    read_game_archive(older.data(), older.size(), "older");
    EXPECT_TRUE(qvx::game_hook_tracker().getPostedQueue().empty());
    EXPECT_EQ(write_game_archive(), now);
}

TEST_F(SavedGameTest, TheWildSitesComeBackWithTheirFields) {
    const std::string text = write_game_archive();
    read_game_archive(text.data(), text.size(), "wild");
    const auto used = [](const auto& pool, const char* kind) {
        std::vector<std::remove_reference_t<decltype(*pool.at(0))>*> sites;
        for (auto* site : pool)
            if (site->isInUse())
                sites.push_back(site);
        EXPECT_FALSE(sites.empty()) << kind;
        return sites;
    };
    for (const Mine* mine : used(Mine::list, "mine"))
        EXPECT_EQ(mine->slaves, 7);
    for (const Mill* mill : used(Mill::list, "mill"))
        EXPECT_EQ(mill->millValue, 5);
    for (const HalflingHome* home : used(HalflingHome::list, "halfling home")) {
        EXPECT_EQ(home->hiredThisTurn, 3);
        EXPECT_EQ(home->foodStock, 150);
    }
    for (const Abatis* abatis : used(Abatis::list, "abatis"))
        EXPECT_EQ(abatis->previousObjectCode, 62);
    for (const Trap* trap : used(Trap::list, "trap")) {
        EXPECT_EQ(trap->trapValue, 4);
        EXPECT_EQ(trap->trapState, 1);
    }
    for (const Dump* dump : used(Dump::list, "dump")) {
        EXPECT_EQ(dump->dumpValue, 2);
        EXPECT_EQ(dump->food, 17);
        EXPECT_EQ(dump->arrows, 3);
    }
    for (const Ambush* ambush : used(Ambush::list, "ambush")) {
        EXPECT_TRUE(ambush->setUp);
        EXPECT_TRUE(ambush->armed);
        EXPECT_EQ(ambush->mode, eAmbushArmies);
        EXPECT_EQ(ambush->invisibilityRecords, (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 2}, {6, 0}}));
        EXPECT_EQ(ambush->previousObjectCode, 62);
    }
    for (const Lair* lair : used(Lair::list, "lair")) {
        EXPECT_EQ(lair->emptyTurns, 2);
        EXPECT_EQ(lair->orders, eLairTrapsAndForage);
    }
    for (const BanditLair* lair : used(BanditLair::list, "bandit lair")) {
        EXPECT_EQ(lair->joinChance.getIncrement(), 25);
        EXPECT_EQ(lair->joinChance.getChance(), 45);
        EXPECT_EQ(lair->joinChance.getMaxChance(), 90);
        EXPECT_EQ(lair->prisonerChance.getBonus(), 3);
        EXPECT_EQ(lair->gold, 77);
        EXPECT_EQ(lair->prisonerId, 3);
        EXPECT_EQ(lair->goldLimit, 500);
        EXPECT_EQ(lair->treatyPlayerId, 2);
        EXPECT_TRUE(lair->rumourShown);
    }
    for (const Bridge* bridge : used(Bridge::list, "bridge"))
        EXPECT_EQ(bridge->intactCode, 69);
    used(Hideout::list, "hideout");
    used(MilitaryCamp::list, "military camp");
}

// --- Refused files -----------------------------------------------------------------------------

// Where the version text ends in an archive text.
std::size_t after_version(const std::string& text) {
    const std::string signature = "22 serialization::archive ";
    std::size_t pos = text.find(' ', signature.size()) + 1;  // past the library version
    const std::size_t blank = text.find(' ', pos);
    const std::size_t length = std::stoul(text.substr(pos, blank - pos));
    return blank + 1 + length;
}

// The text with its n-th header value after the version (0 the map width, 1 its height, 4 the
// current player index ...) replaced.
std::string with_header_value(const std::string& text, int n, const std::string& value) {
    std::size_t pos = after_version(text) + 1;
    for (int i = 0; i < n; ++i)
        pos = text.find(' ', pos) + 1;
    const std::size_t end = text.find(' ', pos);
    return text.substr(0, pos) + value + text.substr(end);
}

// A load of the file fails with a runtime_error whose text holds the part and the path; the
// running game writes the archive it wrote before and the hooks it had queued still wait. A
// file that does not uncompress leaves the game untouched, the selection included; a refused
// archive clears the selection, as a load does.
class RefusedLoadTest : public SavedGameTest {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        qvx::game_hook_tracker().queueAction(1, std::make_shared<qvx::ActionHookParams_NewTurn>(7));
        waiting_ = qvx::game_hook_tracker().getPostedQueue().size();
        selected_army = Army::list.at(built().combined);
        running_ = write_game_archive();
    }

    void expectRefused(const std::string& path, const std::string& part) {
        try {
            load_game(path);
            ADD_FAILURE() << "loaded: " << part;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        EXPECT_EQ(write_game_archive(), running_) << part;
        EXPECT_EQ(qvx::game_hook_tracker().getPostedQueue().size(), waiting_) << part;
        // The running game's open objective still listens.
        EXPECT_EQ(qvx::game_hook_tracker().getListeners(qvx::eActionHook_Ritual, 2),
                  qvx::ActionHookTracker::ListenerList{qvx::game_campaign().objectives.at(0).get()})
            << part;
        if (part.rfind("Failed to uncompress", 0) == 0) {
            EXPECT_EQ(selected_army, Army::list.at(built().combined));
        } else {
            EXPECT_EQ(selected_army, nullptr);
            selected_army = Army::list.at(built().combined);
        }
    }
    // A file of the running game as it is after change, which is then undone.
    std::string fileWith(const std::string& name, const std::function<void()>& change,
                         const std::function<void()>& undo) {
        change();
        const std::string text = write_game_archive();
        undo();
        return blockFile(name, text);
    }

    std::string running_;
    std::size_t waiting_ = 0;  // the hooks posted in the running game
};

TEST_F(RefusedLoadTest, FilesCutAtAnyByteFailToUncompress) {
    const std::string whole = dir_.file("whole.sav");
    save_game(whole);
    const std::string bytes = qvtest::TempDir::read(whole);
    ASSERT_GT(bytes.size(), 1000u);
    std::vector<std::size_t> cuts = {0, 1, 12, 13, 14, bytes.size() / 2, bytes.size() - 1};
    for (std::size_t cut = 100; cut < bytes.size(); cut += bytes.size() / 23)
        cuts.push_back(cut);
    for (const std::size_t cut : cuts)
        expectRefused(dir_.write("cut.sav", bytes.substr(0, cut)), "Failed to uncompress archive [");
}

TEST_F(RefusedLoadTest, ADamagedBlockHeaderFailsToUncompress) {
    const std::string whole = dir_.file("whole.sav");
    save_game(whole);
    const std::string bytes = qvtest::TempDir::read(whole);
    // Damage that the block itself shows fails to uncompress. (A raw size too small leaves
    // the text cut short, which the archive refuses.)
    struct Case {
        const char* name;
        std::size_t offset;
        unsigned char value;
        const char* error;
    };
    const Case cases[] = {
        {"raw size one byte more", 0, static_cast<unsigned char>(bytes[0] + 1), "Failed to uncompress archive ["},
        {"raw size past the limit", 3, 0x7f, "Failed to uncompress archive ["},
        {"properties out of range", 4, 0xff, "Failed to uncompress archive ["},
        {"packed size past the end", 11, 0x40, "Failed to uncompress archive ["},
    };
    for (const Case& c : cases) {
        std::string damaged = bytes;
        damaged[c.offset] = static_cast<char>(c.value);
        SCOPED_TRACE(c.name);
        expectRefused(dir_.write("damaged.sav", damaged), c.error);
    }
    // The raw size (little-endian from byte 0) one less, borrowing across its bytes: a low
    // byte of 0 becomes 255 and the next byte gives one.
    std::string shorter = bytes;
    for (std::size_t i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(shorter[i]--) != 0)
            break;
    SCOPED_TRACE("raw size one byte less");
    expectRefused(dir_.write("damaged.sav", shorter), "Failed to load archive [");
    expectRefused(dir_.file("missing.sav"), "Failed to uncompress archive [");
}

TEST_F(RefusedLoadTest, ArchiveTextsCutShortFailToLoad) {
    const std::string& text = fixture().text;
    for (const std::size_t cut : {std::size_t{0}, std::size_t{10}, std::size_t{30}, after_version(text) + 4,
                                  text.size() / 3, text.size() / 2, text.size() - 200, text.size() - 1})
        expectRefused(blockFile("short.sav", text.substr(0, cut)), "Failed to load archive [");
    expectRefused(blockFile("foreign.sav", "22 serialization::archive 99"), "Failed to load archive [");
    expectRefused(blockFile("other.sav", "not an archive of ours"), "Failed to load archive [");
}

TEST_F(RefusedLoadTest, BadValuesAreRefusedWithTheirCause) {
    const std::string& text = fixture().text;
    struct Case {
        const char* name;
        std::string text;
        const char* cause;
    };
    const std::size_t version = text.find("37 0.8.");
    ASSERT_NE(version, std::string::npos);
    const std::regex hooks("( 2 7 1 0 1) 6 ");
    ASSERT_TRUE(std::regex_search(text, hooks));
    const Case cases[] = {
        {"map width 101", with_header_value(text, 0, "101"), "a map of 101 x 100 cells"},
        {"map height 0", with_header_value(text, 1, "0"), "a map of 100 x 0 cells"},
        {"current player index 7", with_header_value(text, 4, "7"), "the current player index 7 names no player"},
        {"a string of 4,000,000,000 bytes", text.substr(0, version) + "4000000000" + text.substr(version + 2),
         "a text length of 4000000000 is more than"},
        // The first cell: class information, three codes, an empty picture name, visibility,
        // x, y.
        {"a cell in another cell's place", with_header_value(text, 20, "9"), "the cell read at (0,0) says (9,0)"},
        // The hook tracker's posted queue, after its forced completion (player 2, objective 7,
        // success): one SelectArmy (6) and its cell.
        {"a queued hook of a type without a record", std::regex_replace(text, hooks, "$1 5 "),
         "a queued hook of type 5 has no record"},
        {"4,000,000,000 queued hooks", std::regex_replace(text, hooks, " 2 7 1 0 4000000000 6 "),
         "a count of 4000000000 is more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused(blockFile("bad.sav", c.text), c.cause);
    }
}

TEST_F(RefusedLoadTest, ObjectsThatBreakTheWorldsRulesAreRefused) {
    Unit* unit = Army::list.at(built().combined)->getUnits().front();
    Army* army = Army::list.at(built().sharedCellFirst);
    const int freeUnit = built().freedUnits.at(0);
    const int slot = army->unitSlots[0];
    expectRefused(fileWith("template.sav", [&] { unit->type = 200; }, [&, type = unit->type] { unit->type = type; }),
                  "is of the template 200");
    expectRefused(fileWith("slot.sav", [&] { army->unitSlots[0] = freeUnit; }, [&] { army->unitSlots[0] = slot; }),
                  "holds the unit " + std::to_string(freeUnit) + ", which is not in use");
    const std::size_t players = Player::list.size();
    expectRefused(fileWith("players.sav", [&] { Player::list.push_back(new Player()); },
                           [&] {
                               delete Player::list.back();
                               Player::list.resize(players);
                           }),
                  "6 players (at most 5)");
    expectRefused(fileWith("id.sav", [&] { unit->id += 1; }, [&] { unit->id -= 1; }), "has the id");
    // A production event that would make a unit of no template; a temple of no level.
    UnitProduceBaseEvent* event = unitProduceManager.queuedEvents().front();
    expectRefused(fileWith("event.sav", [&] { event->unitTemplates.at(0).type = 200; },
                           [&, type = event->unitTemplates.at(0).type] { event->unitTemplates.at(0).type = type; }),
                  "a production event's unit is of the template 200");
    Temple* temple = nullptr;
    for (Temple* t : Temple::list)
        if (t->isInUse())
            temple = t;
    ASSERT_NE(temple, nullptr);
    expectRefused(fileWith("temple.sav", [&] { temple->level = 12; }, [&, level = temple->level] { temple->level = level; }),
                  "a site's level 12 (0 to 9)");
    // A sea port stocking more than it may; an objective of a listener state no listener has.
    SeaPort* port = nullptr;
    for (SeaPort* p : SeaPort::list)
        if (p->isInUse())
            port = p;
    ASSERT_NE(port, nullptr);
    expectRefused(fileWith("port.sav", [&] { port->slavesForSale = 51; }, [&, n = port->slavesForSale] { port->slavesForSale = n; }),
                  "a sea port's stock out of its bounds");
    qvx::campaign::Objective& objective = *qvx::game_campaign().objectives.at(0);
    expectRefused(fileWith("objective.sav", [&] { objective.state = 2; }, [&, state = objective.state] { objective.state = state; }),
                  "an objective's listener state is not 0 or 1");
    // A castle of neither level.
    City* castle = City::list.at(built().castle);
    expectRefused(fileWith("castle.sav", [&] { castle->level = 3; }, [&, level = castle->level] { castle->level = level; }),
                  "a castle's level 3 (1 or 2)");
    // A third army on the cell that holds two.
    Army* third = Army::list.at(built().combined);
    const zul::Point home = third->getPosition();
    const zul::Point shared = army->getPosition();
    expectRefused(fileWith("third.sav", [&] { third->x = shared.x, third->y = shared.y; },
                           [&] { third->x = home.x, third->y = home.y; }),
                  "a third army");
}

// A password record is read only when it is ours (none, or a salted hash of version 1); the
// record and its text never reach the log.
TEST_F(RefusedLoadTest, PasswordRecordsThatAreNotOursAreRefused) {
    qvtest::LogCapture log(zul::eLogDebug);
    PlayerSecurity& security = Player::list.at(2)->getSecurity();
    const std::vector<std::uint8_t> kept = security.getBytes();
    std::vector<std::uint8_t> version2 = kept;
    version2[0] = 2;
    const struct {
        const char* name;
        std::vector<std::uint8_t> record;
        const char* cause;
    } cases[] = {
        {"20 bytes", std::vector<std::uint8_t>(20, 1), "a password record of 20 bytes"},
        {"version 2", version2, "a password record of version 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused(fileWith("password.sav", [&] { security.set(c.record); }, [&] { security.set(kept); }),
                      c.cause);
    }
    EXPECT_TRUE(qvx::password_admits(security, "abc"));
    const std::string text = log.text();
    EXPECT_EQ(std::string::npos, text.find("abc")) << text;
    EXPECT_EQ(std::string::npos, text.find(std::string(kept.begin() + 1, kept.begin() + 9)));
}

// Archive texts that broke the reader once (found by the fuzz target): each is refused and
// leaves the running game as it was.
TEST_F(RefusedLoadTest, ArchivesThatOnceBrokeTheReaderAreRefused) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QV_TEST_DATA_DIR) + "/refused_saves")) {
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        expectRefused(blockFile("found.sav", qvtest::TempDir::read(entry.path().string())), "Failed to load archive [");
    }
    EXPECT_GT(files, 0);
}

// --- The version check and the block ----------------------------------------------------------

class SavedGameFileTest : public qvtest::GameStateTest {
protected:
    void SetUp() override {
        qvtest::GameStateTest::SetUp();
        qvtest::load_game_rules_once();
    }
    // A block holding an archive whose version text is the one given.
    std::string withVersion(const std::string& version) const {
        const std::string text =
            "22 serialization::archive 18 " + std::to_string(version.size()) + " " + version + " 100 100";
        const std::string path = dir_.file("version.sav");
        CompressedFile file(path);
        EXPECT_TRUE(file.write(text.data(), static_cast<std::uint32_t>(text.size()), false));
        return path;
    }
    qvtest::TempDir dir_;
};

TEST_F(SavedGameFileTest, TheVersionCheckComparesTheThirdPartOnly) {
    struct Case {
        const char* version;
        int result;
    };
    const Case cases[] = {
        {"0.8.41.953 (Mon Jan 19 00:52:44 2015)", 1}, {"0.8.39.953", -1}, {"0.8.40.1", 0},
        {"0.8.40.99999 (a later build)", 0},          {"0.8", 0},         {"", 0},
    };
    for (const Case& c : cases) {
        std::string read;
        EXPECT_EQ(check_save_version(withVersion(c.version), read), c.result) << c.version;
        EXPECT_EQ(read, c.version);
    }
    std::string read;
    EXPECT_THROW(check_save_version(withVersion("0.8.x.953"), read), boost::bad_lexical_cast);
    try {
        check_save_version(dir_.file("none.sav"), read);
        ADD_FAILURE() << "no file";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to uncompress archive [" + dir_.file("none.sav") + "]");
    }
    // A saved game of this build answers 0 and shows the build's full version.
    Player::initList();
    save_game(dir_.file("this.sav"));
    EXPECT_EQ(check_save_version(dir_.file("this.sav"), read), 0);
    EXPECT_EQ(read, game_version_full());
}

// The block, rewrapped as an .lzma file (its 5 property bytes, the raw size in 8 bytes, the
// data), is what xz decodes: the archive text, with the library's header first.
TEST_F(SavedGameFileTest, TheBlockIsAnLzmaStreamOfTheArchiveText) {
    Player::initList();
    const std::string path = dir_.file("game.sav");
    save_game(path);
    const std::string block = qvtest::TempDir::read(path);
    ASSERT_GT(block.size(), 13u);
    auto u32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(block[at + i]);
        return value;
    };
    const std::uint32_t raw = u32(0);
    ASSERT_EQ(u32(9) + 13u, block.size()) << "one block, nothing after it";
    std::string lzma = block.substr(4, 5);
    for (int i = 0; i < 8; ++i)
        lzma += static_cast<char>(i < 4 ? (raw >> (8 * i)) & 0xff : 0);
    lzma += block.substr(13);
    const std::string packed = dir_.write("game.lzma", lzma);
    const std::string plain = dir_.file("game.txt");
    ASSERT_EQ(std::system(("xz --format=lzma -d -c '" + packed + "' > '" + plain + "'").c_str()), 0);
    const std::string text = qvtest::TempDir::read(plain);
    EXPECT_EQ(text.rfind("22 serialization::archive 18 ", 0), 0u) << text.substr(0, 40);
    EXPECT_EQ(text.size(), raw);
    EXPECT_EQ(text, write_game_archive());
}

// --- Interrupted saves ---------------------------------------------------------------------------

// A smaller game (two_fords with 40 armies) saved over and over by child processes that are
// stopped part-way: the file on disk must always load, as the old game or the new one.
class InterruptedSaveTest : public qvtest::GameStateTest {
protected:
    void SetUp() override {
        qvtest::GameStateTest::SetUp();
        zul::get_log().enabled = false;
        qvtest::GameSize size;
        size.map = "maps/two_fords.map";
        size.armies = 40;
        size.unitsPerArmy = 3;
        qvtest::build_saved_game_fixture(size);
        old_ = write_game_archive();
        ++turn_counter;
        new_ = write_game_archive();
        --turn_counter;
        path_ = dir_.file("game.sav");
    }
    void TearDown() override {
        qvtest::GameStateTest::TearDown();
        zul::get_log().enabled = true;
    }

    // Forks a child that saves the new game over the old file; before the save it runs
    // prepare. Returns the child's pid.
    pid_t startNewSave(const std::function<void()>& prepare) {
        if (!fileIsOld_)
            putOldFile();
        fileIsOld_ = true;
        const pid_t child = ::fork();
        if (child == 0) {
            prepare();
            ++turn_counter;
            try {
                save_game(path_);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        return child;
    }
    // The file loads as the old or the new game; true for the new one. The running game is
    // the old one again afterwards.
    bool loadsAsOldOrNew() {
        load_game(path_);
        const std::string loaded = write_game_archive();
        const bool isNew = loaded == new_;
        EXPECT_TRUE(isNew || loaded == old_);
        if (isNew)
            read_game_archive(old_.data(), old_.size(), "old");
        fileIsOld_ = !isNew;
        return isNew;
    }
    // The old game's file on disk: saved once, then its bytes written back (a save of its own
    // each time would pack the same game again, a third of a second and more on a loaded
    // machine).
    void putOldFile() {
        if (oldFile_.empty()) {
            save_game(path_);
            oldFile_ = qvtest::TempDir::read(path_);
            return;
        }
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << oldFile_;
        ASSERT_TRUE(out.flush()) << path_;
    }
    // Temporary files a stopped save left beside the file, removed.
    int removeLeftovers() {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            if (entry.path().filename().string().rfind("game.sav.tmp-", 0) == 0) {
                std::filesystem::remove(entry.path());
                ++count;
            }
        return count;
    }

    qvtest::TempDir dir_;
    std::string path_;
    std::string old_;
    std::string new_;
    std::string oldFile_;
    bool fileIsOld_ = false;
};

TEST_F(InterruptedSaveTest, ASaveCutAtAnyFileSizeLeavesTheOldGame) {
    ++turn_counter;
    save_game(path_);
    --turn_counter;
    const std::size_t size = qvtest::TempDir::read(path_).size();  // of the new game's file
    std::vector<std::size_t> limits = {0, 1, 13, 14, size - 1, size};
    for (std::size_t limit = 100; limit < size; limit += size / 37)
        limits.push_back(limit);
    for (const std::size_t limit : limits) {
        const pid_t child = startNewSave([limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit cap{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            ::setrlimit(RLIMIT_FSIZE, &cap);
        });
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // Only a limit that holds the whole file lets the new game in.
        EXPECT_EQ(WEXITSTATUS(status), limit >= size ? 0 : 1) << limit;
        EXPECT_EQ(loadsAsOldOrNew(), limit >= size) << limit;
        EXPECT_EQ(removeLeftovers(), 0) << "a failed save removes its temporary file";
    }
}

// A hundred kills spread evenly over the window, in five rounds of twenty, each round a test of
// its own: a round takes a fifth of the time, so that a loaded machine finishes each well within
// a test's time limit. Round r kills at the moments (5 i + r + 1/2) / 100 of the window, i from 0
// to 19 taken in a scattered order, so that a change of the machine's load in a round's course
// does not fall on its late moments only.
class InterruptedSaveKills : public InterruptedSaveTest, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedSaveKills, ASaveKilledAtAnyMomentLeavesTheOldGameOrTheNew) {
    // How long a whole save by a child takes now (fork and exit included), to spread the kills
    // over one and a half times it. Measured at each round's start: a machine whose load
    // changes would otherwise kill every save early, or none.
    int window = 1000;
    {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = startNewSave([] {});
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const auto took =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_TRUE(loadsAsOldOrNew()) << "a save let run to its end leaves the new game";
        removeLeftovers();
        window = static_cast<int>(std::max<long long>(took.count() * 3 / 2, 1000));
    }
    constexpr int kKills = 20;
    constexpr int kRounds = 5;
    int news = 0;
    for (int k = 0; k < kKills; ++k) {
        const int i = k * 7 % kKills;
        const long long moment = (2LL * (kRounds * i + GetParam()) + 1) * window / (2 * kRounds * kKills);
        const pid_t child = startNewSave([] {});
        ::usleep(static_cast<useconds_t>(moment));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        news += loadsAsOldOrNew() ? 1 : 0;
        removeLeftovers();
    }
    // Both ends happened: some saves were stopped, some finished.
    EXPECT_GT(news, 0);
    EXPECT_LT(news, kKills);
}

INSTANTIATE_TEST_SUITE_P(Rounds, InterruptedSaveKills, ::testing::Range(0, 5));

TEST(SavedGameCells, AThirtyByTwentyMapWritesSixHundredCellsColumnByColumn) {
    qvtest::reset_game_quietly();
    zul::get_log().enabled = false;
    Player::initList();
    map_width = 30;
    map_height = 20;
    init_map();
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y)
            get_map_pos(x, y)->army_picture = "c" + std::to_string(x) + "_" + std::to_string(y);
    const std::string text = write_game_archive();
    qvtest::reset_game_quietly();
    zul::get_log().enabled = true;

    std::vector<std::string> written;
    const std::regex marker("c[0-9]+_[0-9]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marker); it != std::sregex_iterator(); ++it)
        written.push_back(it->str());
    ASSERT_EQ(written.size(), 600u);
    EXPECT_EQ(written[0], "c0_0");
    EXPECT_EQ(written[1], "c0_1");
    EXPECT_EQ(written[19], "c0_19");
    EXPECT_EQ(written[20], "c1_0");
    EXPECT_EQ(written[599], "c29_19");
}

}  // namespace
