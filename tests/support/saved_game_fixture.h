// A whole game for the saved-game tests and the benchmark: a map of ours loaded with the rules
// of our data folder, its random sites placed, five players with every saved part filled, and
// armies of units made from the rule templates, with skills, effects, mount relations, spell
// casters, a longship carrying an army, a castle's garrison, two armies on one cell, armies
// joined by combine and free pool entries. Every per-game record holds something (reports,
// commands, a production event, the hook tracker's forced completions, settings, centring,
// game type, achievements).
//
// Needs the working folder to be a data folder (the tests' and the benchmark's default) and
// the LZMA library beside the program (build/bin) for saving.
//
// Every per-game class that a saved game holds should stand here with its fields set apart
// from their defaults: a class that becomes saved joins the fixture in the same change.
#ifndef QV_TESTS_SUPPORT_SAVED_GAME_FIXTURE_H
#define QV_TESTS_SUPPORT_SAVED_GAME_FIXTURE_H

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <vector>

#include "ai/command_register.h"
#include "app/common/clock_service.h"
#include "app/common/end_turn.h"
#include "app/common/game_logic.h"
#include "campaign/campaign.h"
#include "app/common/selection.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/battle/battle_report_manager.h"
#include "army/split_combine.h"
#include "army/transport_army.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "campaign/action_hook.h"
#include "rules/effect_state.h"
#include "rules/rule_tables.h"
#include "rules/rules_block.h"
#include "support/rules_data_once.h"
#include "rules/unit_template.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/static_object_deployer.h"
#include "sites/leader_events.h"
#include "sites/production_events.h"
#include "sites/settlement_events.h"
#include "sites/unit_produce_manager.h"
#include "world/achievements.h"
#include "world/action_report.h"
#include "world/game_play_settings.h"
#include "world/game_state.h"
#include "world/map_file.h"
#include "world/map_header.h"
#include "world/map_pos.h"
#include "world/password.h"
#include "world/mount_relation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/scenario_setup.h"
#include "world/test_data_switch.h"
#include "zul/log.h"
#include "zul/lzma_binding.h"
#include "zul/random.h"

namespace qvtest {

// The rules of our data folder and the LZMA library, once per process.
inline void load_game_rules_once() {
    const bool wasEnabled = zul::get_log().enabled;
    load_rules_once();
    zul::get_log().enabled = wasEnabled;
    static const bool bound = zul::init_lzma_library();
    (void)bound;
}

struct GameSize {
    const char* map = "maps/great_expanse.map";
    int armies = 500;
    int unitsPerArmy = 4;
};

// What the builder made that the tests look at again after a load.
struct BuiltGame {
    int castle = -1;             // City pool index of the castle with the garrison
    int garrison = -1;           // its army
    int ship = -1;               // the longship
    int aboard = -1;             // the army it carries
    int sharedCellFirst = -1;    // two armies on one cell, in their places' order
    int sharedCellSecond = -1;
    int combined = -1;           // the army that took in another by combine
    int freedByCombine = -1;     // the army combine freed (stale slots kept)
    bool battleReport = false;   // a battle fought from the map left its report
    std::vector<int> freedUnits;  // units deleted from the pool
};

namespace detail {

inline bool free_land_cell(int x, int y) {
    const MapPos* cell = get_map_pos(x, y);
    return cell != nullptr && x < map_width && y < map_height && !cell->isWaterTile() &&
           !cell->isMountains() && cell->getStaticObject() == nullptr && cell->first_army == nullptr &&
           cell->second_army == nullptr;
}

// The ordinary walking templates of a race (no machines, no army-size units).
inline std::vector<const UnitTemplate*> soldier_templates() {
    std::vector<const UnitTemplate*> templates;
    for (int id = 0; id < unit_templates_count; ++id) {
        const UnitTemplate* record = unit_template_record(id);
        if (record != nullptr && id != 56 && id != 76)
            templates.push_back(record);
    }
    return templates;
}

inline Army* army_of(Player* owner, int x, int y, const std::vector<const UnitTemplate*>& templates, int count,
                     int& next) {
    Army* army = Army::createItemAt(x, y, owner);
    std::vector<Unit*> units;
    for (int i = 0; i < count; ++i) {
        Unit* unit = new_unit_from_template(*templates[next++ % templates.size()], owner);
        unit->addEffect(eBlessed, 1 + i % 2);
        if (i % 2 == 0)
            unit->addEffect(eDiseased, 1);
        units.push_back(unit);
    }
    army->addUnits(units);
    return army;
}

}  // namespace detail

// Builds the game from a new game's state. Throws std::runtime_error when the map is missing.
inline BuiltGame build_saved_game_fixture(const GameSize& size = GameSize()) {
    load_game_rules_once();
    const bool wasEnabled = zul::get_log().enabled;
    zul::get_log().enabled = false;
    qvx::reset_game_state();
    zul::srand(11);
    std::ifstream in(size.map, std::ios::binary);
    MapHeaderValues values;
    load_map_header(in, values);
    init_all_obj_lists();
    if (!load_map(size.map, MapHeader(values)))
        throw std::runtime_error(std::string("cannot load ") + size.map);
    stobj::algo::StaticObjectDeployer::deployAll();

    BuiltGame built;
    // Players: every saved part holds something.
    for (Player* player : Player::list) {
        const int id = player->getId();
        player->setActive(true);
        if (id == 0)
            continue;
        player->setGold(1000.5f + id);
        player->setMana(20.25f * id);
        player->getHeroChance().setChance(30 + id);
        player->getMercenaryChance().setBonus(id);
        player->getReputation().setDeeds(10 * id, id, 2 * id, 3);
        player->getStatistics().getRecords().at(1).unitsLost = id;
        player->setName("portrait" + std::to_string(id) + ";Lord " + std::to_string(id));
        player->getLastTurnStatistics().setReport("turn report of " + std::to_string(id));
        player->setNewTurnActionDone(id % 2 == 0);
        if (id == 2)
            qvx::configure_password(player->getSecurity(), "abc");
        if (id > 1)
            player->sendDiplomaticMessage(*Player::list.at(1), DiplomaticMessage::kGoldGift, "100");
    }
    Player::list.at(1)->allyWithPlayer(*Player::list.at(3));
    Player::list.at(3)->allyWithPlayer(*Player::list.at(1));

    // Armies on free land cells, spread over the map, owned in turn by players 1 to 4 and the
    // neutral player.
    const std::vector<const UnitTemplate*> templates = detail::soldier_templates();
    int next = 0;
    int made = 0;
    for (int i = 0; made < size.armies && i < map_width * map_height * 4; ++i) {
        const int cell = (i * 37) % (map_width * map_height);
        const int x = cell % map_width;
        const int y = cell / map_width;
        if (!detail::free_land_cell(x, y))
            continue;
        Player* owner = Player::list.at(static_cast<std::size_t>(made % 5));
        detail::army_of(owner, x, y, templates, size.unitsPerArmy, next);
        ++made;
    }

    // A castle's garrison.
    for (City* city : City::list)
        if (city->isInUse()) {
            Player* owner = PlayerUtil::getPlayerById(city->owner < 0 ? 0 : city->owner);
            Army* garrison = detail::army_of(owner, city->x + 1, city->y + 1, templates, 3, next);
            city->setArmy(garrison);
            built.castle = city->id;
            built.garrison = garrison->id;
            break;
        }

    // A battle from the map; two armies of two players on one cell; a longship carrying an
    // army; two armies of one player joined by combine (the moving one takes the other's cell
    // and units; nothing takes the freed entry afterwards).
    std::vector<zul::Point> cells;
    for (int y = 0; y < map_height && cells.size() < 4; ++y)
        for (int x = 0; x + 1 < map_width && cells.size() < 4; ++x)
            if (detail::free_land_cell(x, y) && detail::free_land_cell(x + 1, y))
                cells.emplace_back(x, y), x += 2;
    Player* one = Player::list.at(1);
    Player* two = Player::list.at(2);

    // A battle from the map: player 2 (made human for it) gets its report, with the replay
    // and the fallen. The clock that seeds battles stands still.
    {
        qvx::FixedClock clock(26);
        qvx::ScopedClockService clockScope(clock);
        current_player_index = 1;
        current_player = one;
        const std::int32_t control = two->getControl();
        two->setControl(Player::kHuman);
        // Slaves against knights: the attacker loses, so the report keeps the replay.
        int first = 0;
        Army* attacking = detail::army_of(one, cells[3].x, cells[3].y, {unit_template_record(67)}, 4, first);
        Army* defending = detail::army_of(two, cells[3].x + 1, cells[3].y, {unit_template_record(0)}, 4, first);
        const std::size_t reports = battle::BattleReportManager::instance().getReports().size();
        battle::Battle fight;
        fight.run_battle(attacking, defending, nullptr);
        built.battleReport = battle::BattleReportManager::instance().getReports().size() > reports;
        two->setControl(control);
    }

    Army* first = detail::army_of(one, cells[0].x, cells[0].y, templates, 2, next);
    Army* second = detail::army_of(two, cells[0].x, cells[0].y, templates, 2, next);
    built.sharedCellFirst = first->id;
    built.sharedCellSecond = second->id;

    Army* ship = detail::army_of(one, cells[1].x, cells[1].y, templates, 1, next);
    make_longship_transport(ship);
    Army* carried = detail::army_of(one, cells[1].x, cells[1].y, templates, 2, next);
    get_map_pos(cells[1].x, cells[1].y)->removeArmy(carried);
    carried->aboard = true;
    carried->carrier = ship->id;
    ship->transport->cargo.assign(1, carried->id);
    built.ship = ship->id;
    built.aboard = carried->id;

    // (Both of one template, which the joining rules let join.)
    const std::vector<const UnitTemplate*> knights{templates.front()};
    int first_ = 0;
    Army* target = detail::army_of(one, cells[2].x, cells[2].y, knights, 2, first_);
    Army* mover = detail::army_of(one, cells[2].x + 1, cells[2].y, knights, 2, first_);
    mover->selectAll();
    built.freedByCombine = target->id;
    if (!combine(target, mover))
        throw std::runtime_error("the fixture's combine was refused");
    built.combined = mover->id;

    // Armies topped up to the size asked for (and a few more for the units freed below).
    int held = 0;
    for (const Army* army : Army::list)
        if (army->isInUse())
            held += army->getUnitCount();
    for (Army* army : Army::list) {
        if (held >= size.armies * size.unitsPerArmy + 20)
            break;
        if (!army->isInUse() || army->aboard || army->getUnitCount() >= Army::kMaxUnits)
            continue;
        Player* owner = PlayerUtil::getPlayerById(army->owner);
        army->addUnits({new_unit_from_template(*templates[next++ % templates.size()], owner)});
        ++held;
    }

    // A mount relation and free pool entries (of units whose deletion takes no others).
    std::vector<Unit*> pair = first->getUnits();
    if (qvx::MountRelation* relation = qvx::MountRelation::create(pair.at(0), pair.at(1))) {
        pair[0]->setMountRelation(relation);
        pair[1]->setMountRelation(relation);
    }
    for (Army* army : Army::list)
        if (army->isInUse() && army->id % 97 == 5 && army->getUnitCount() > 1 && army->id != built.garrison &&
            army->id != built.combined) {
            Unit* unit = army->getUnits().back();
            if (unit->hero)
                continue;
            built.freedUnits.push_back(unit->id);
            real_del_unit(unit->id);
        }

    // Sites with turn sequences; castles with their taxes, paces, records of deeds and spare
    // values, huts with their paces, all apart from the map's set-up.
    for (City* city : City::list)
        if (city->isInUse()) {
            qvx::PerTurnsSequence knights(7, true);
            knights.setCounter(3);
            knights.setCountdown(2);
            city->setPerTurnsSequence(1, knights);
            city->byChanceSequences[2] = qvx::ByChanceSequence(10, 5, 90);
            city->goldTax = eTaxDouble;
            city->foodQuitRent = eTaxNone;
            city->knightSequence = knights;
            city->elderSequence.setCountdown(1);
            city->productionSequence.setCounter(5);
            city->reputations[2].setDeeds(30, 2, 3, 4);
            city->spareFlag2 = true;
            city->spareValue = 17;
        }
    for (Hut* hut : Hut::list)
        if (hut->isInUse()) {
            hut->trollSequence.setCountdown(4);
            hut->commanderSequence.setCounter(6);
            hut->wolfpackSequence.setChance(50);
            hut->wolfpackSequence.setBonus(5);
        }

    // The wild sites with their own fields apart from a new game's; the kinds a map may lack
    // made on free land.
    const auto freeCell = [] {
        for (int i = 0; i < map_width * map_height; ++i)
            if (detail::free_land_cell(i % map_width, i / map_width))
                return zul::Point(i % map_width, i / map_width);
        throw std::runtime_error("no free land for a site");
    };
    Trap::createItemAtPoint(freeCell(), Player::list.at(2));
    Abatis::createItemAtPoint(freeCell(), Player::list.at(1));
    Hideout::createItemAtPoint(freeCell(), Player::list.at(0));
    MilitaryCamp::createItemAtPoint(freeCell(), Player::list.at(0));
    Ambush::createItemAtPoint(freeCell(), Player::list.at(0));
    Lair::createItemAtPoint(freeCell(), Player::list.at(2));
    Dump::createItemAtPoint(freeCell(), Player::list.at(2));
    Bridge::createItemAtPoint(freeCell(), Player::list.at(0));
    for (Bridge* bridge : Bridge::list)
        bridge->intactCode = 69;
    for (Mine* mine : Mine::list)
        mine->slaves = 7;
    for (Mill* mill : Mill::list)
        mill->millValue = 5;
    for (HalflingHome* home : HalflingHome::list) {
        home->hiredThisTurn = 3;
        home->foodStock = 150;
    }
    for (Abatis* abatis : Abatis::list)
        abatis->previousObjectCode = 62;
    for (Trap* trap : Trap::list) {
        trap->trapValue = 4;
        trap->trapState = 1;
    }
    for (Dump* dump : Dump::list) {
        dump->dumpValue = 2;
        dump->food = 17;
        dump->arrows = 3;
    }
    for (Ambush* ambush : Ambush::list) {
        ambush->setUp = true;
        ambush->armed = true;
        ambush->mode = eAmbushArmies;
        ambush->invisibilityRecords = {{5, 2}, {6, 0}};
        ambush->previousObjectCode = 62;
    }
    // (Made without bandits: they would take the freed pool entries.)
    const std::int32_t strength = qvx::GamePlaySettings::instance.neutralsStrength;
    qvx::GamePlaySettings::instance.neutralsStrength = 0;
    BanditLair::createItemAtPoint(freeCell(), Player::list.at(0));
    qvx::GamePlaySettings::instance.neutralsStrength = strength;
    for (BanditLair* lair : BanditLair::list) {
        lair->joinChance = qvx::ByChanceSequence(20, 25, 90);
        lair->joinChance.setChance(45);
        lair->prisonerChance.setBonus(3);
        lair->gold = 77;
        lair->prisonerId = 3;
        lair->goldLimit = 500;
        lair->treatyPlayerId = 2;
        lair->rumourShown = true;
    }
    for (Lair* lair : Lair::list) {
        lair->emptyTurns = 2;
        lair->orders = eLairTrapsAndForage;
    }

    // The per-game records.
    battle::BattleReportManager::instance().add(new IndirectFireReport(6, zul::Point(3, 4), 1, 2, 5, 17));
    battle::BattleReportManager::instance().add(new CatapultFireReport(7, zul::Point(8, 9), 2, 1, 1, 40));
    auto* attack = new ai::Command(ai::Command::eAttack);
    attack->player = 2;
    attack->pos = zul::Point(40, 41);
    attack->unitIds = {3, 4};
    attack->taskForceId = "north";
    auto* params = new ai::AttackCommandParams();
    params->dispositionRadius = 8;
    attack->params = params;
    ai::CommandRegister::instance().add(attack);
    auto* move = new ai::Command(ai::Command::eMove);
    move->units = {1, 2, 3};
    move->state = ai::Command::eStarted;
    ai::CommandRegister::instance().add(move);
    // Production events: units of a type waiting two turns, a castle's war machine (saved with
    // its own field first), the dead raised from a battlefield.
    auto* levy = new UnitTypeProduceEvent(1, 3, one, {cells[0], cells[1]}, 0, true);
    levy->countdown = 2;
    unitProduceManager.postEvent(levy);
    for (City* city : City::list)
        if (city->isInUse()) {
            unitProduceManager.postEvent(new CityProduceMachineEvent(city, eCatapult));
            unitProduceManager.postEvent(new FreeHeroEmergeEvent(city, 1));
            break;
        }
    BattleField* field = nullptr;
    for (int i = 0; field == nullptr && i < map_width * map_height; ++i)
        if (detail::free_land_cell(i % map_width, i / map_width))
            field = BattleField::createItemAt(i % map_width, i / map_width, Player::list.at(0));
    field->warriors = 6;
    field->heroes = 1;
    field->setParasited(true, 2);
    field->idList = {4, 9};
    unitProduceManager.postEvent(new RaiseZombyEvent(field, 2));
    // The levelled and moded sites with their own fields, apart from their defaults: a temple,
    // a portal, a watch tower, a mage tower, a griffon's nest, a Stonehenge and a mortar.
    const auto placed = [](auto* site) {
        if (site == nullptr)
            throw std::runtime_error("the fixture could not place a site");
        return site;
    };
    const auto site_on_free_land = [&placed](auto tag, int from) {
        using Kind = typename decltype(tag)::type;
        const int cells = map_width * map_height;
        for (int k = 0; k < cells; ++k) {
            const int i = (from + k) % cells;
            if (detail::free_land_cell(i % map_width, i / map_width))
                return placed(Kind::createItemAt(i % map_width, i / map_width, Player::list.at(2)));
        }
        return placed(static_cast<Kind*>(nullptr));
    };
    Temple* temple = site_on_free_land(std::common_type<Temple>(), 301);
    temple->level = 3;
    temple->blessingsLeft = 2;
    temple->questId = 5;
    temple->healerSequence.setCountdown(1);
    Portal* portal = site_on_free_land(std::common_type<Portal>(), 707);
    portal->level = 6;
    portal->releaseMode = Portal::eDarkMages;
    portal->gargoyleChance.setChance(35);
    portal->darkMageChance.setBonus(4);
    portal->darkKnightId = 12;
    portal->resurrections = 2;
    portal->canResurrect = true;
    portal->questId = 8;
    Tower* tower = site_on_free_land(std::common_type<Tower>(), 1201);
    tower->guardMode = true;
    tower->recruitMode = true;
    site_on_free_land(std::common_type<MageTower>(), 1603)->level = 7;
    site_on_free_land(std::common_type<Gnest>(), 2011)->griffonSequence.setCountdown(2);
    site_on_free_land(std::common_type<StoneHenge>(), 2503)->questId = 3;
    site_on_free_land(std::common_type<DwarvenMortar>(), 3001)->level = 4;
    // The map's last ruin emptied, its repopulation chance grown; a web grown old.
    Site* ruin = nullptr;
    for (Site* r : Site::list)
        if (r->isInUse())
            ruin = r;
    placed(ruin)->abandon();
    ruin->repopulation.setChance(15);
    ruin->repopulation.setBonus(3);
    site_on_free_land(std::common_type<SpiderWeb>(), 3203)->turnCount = 6;
    // A sea port with its stock.
    SeaPort* port = nullptr;
    for (int i = map_width * map_height - 1; port == nullptr && i >= 0; --i)
        if (detail::free_land_cell(i % map_width, i / map_width))
            port = SeaPort::createItemAt(i % map_width, i / map_width, Player::list.at(1));
    port->setLevel(3);
    port->slavesForSale = 17;
    port->extraStock = 2;
    qvx::game_hook_tracker().addDelayedCancel(2, 7, true);
    // A quest running for player 2 (its ritual half done) and one that has ended.
    qvx::campaign::Campaign& campaign = qvx::game_campaign();
    for (int i = 0; i < 2; ++i) {
        auto objective = std::make_shared<qvx::campaign::Objective>();
        objective->id = campaign.objectiveIds.take();
        objective->player = 2;
        objective->name = i == 0 ? "Blood Demon for Ann" : "Done";
        objective->hook = qvx::eActionHook_Ritual;
        objective->hookParams = "<HookParams><ritual><units>40</units></ritual></HookParams>";
        objective->extraMarkers = {"1|2", "3|4|1"};
        objective->outcomes.resize(2);
        objective->outcomes[1].condition = qvx::campaign::eObjOutcomeCond_Success;
        objective->outcomes[1].actions = "<actions><armies/></actions>";
        objective->progress = "<progress><val>12</val></progress>";
        objective->turnLimit.turns = 5;
        objective->state = i;
        campaign.addObjective(objective);
    }
    campaign.unitIds.next = 100004;
    campaign.welcomes[2].title = "Welcome";
    achievements["Dark_Lord"] = 1;
    achievements["Dark_Lord_Killed_Dialog"] = 0;
    qvx::GamePlaySettings::instance.creatures = 2;
    qvx::GamePlaySettings::instance.events.produce = false;
    qvx::GamePlaySettings::instance.difficulty.difficulty = qvx::GameDifficulty::eHard;
    qvx::GamePlaySettings::instance.playerPassword = true;
    CenteringInfo.mode = qvx::CenteringInfo::ePosition;
    CenteringInfo.pos = zul::Point(12, 13);
    game::current_game_logic().gameType.mode = game::GameType::kCampaignMission;

    // The header values.
    current_player_index = 2;
    current_player = Player::list.at(2);
    turn_counter = 7;
    map_view_x = 12;
    map_view_y = 30;
    selected_stack_entry = 3;
    show_test_data = true;
    show_grid = true;
    show_health_armour = false;
    end_turn_dialog_open = true;
    destroyed_bandit_lairs = 2;
    zul::get_log().enabled = wasEnabled;
    return built;
}

}  // namespace qvtest

#endif
