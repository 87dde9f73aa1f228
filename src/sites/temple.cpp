// The temple's turn, actions, visits and information (see sites/temple.h).
#include "sites/temple.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/effect_state.h"
#include "rules/race_data.h"
#include "rules/skill_enums.h"
#include "sites/production_events.h"
#include "sites/settlement_events.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/reputation.h"
#include "zul/random.h"

namespace {

// performAction compares against these same strings, so the offered action names and the handled
// ones stay equal.
const char* const kBless = "Bless";
const char* const kQuest = "Quest";
const char* const kDeclineQuest = "Decline Quest";
const char* const kLightning = "assets/sprites/magic/lightning_magic.bmp";
constexpr int kEvilCaptureDeeds = 5;

// An owner that cannot be found counts as not evil.
bool owner_is_evil(const StaticMapObj& site) {
    const Player* player = PlayerUtil::getPlayerById(site.owner);
    return player != nullptr && player->isEvil();
}

// An owner that cannot be found counts as neutral. Such a temple therefore gets no level-ups and
// no guards or healers, but is still offered blessings.
bool owner_is_neutral(const StaticMapObj& site) {
    const Player* player = PlayerUtil::getPlayerById(site.owner);
    return player == nullptr || player->isNeutral();
}

bool holds_hero(const Army* army) {
    if (army == nullptr)
        return false;
    const std::vector<Unit*> units = army->getUnits();
    return std::any_of(units.begin(), units.end(), [](const Unit* unit) { return unit->hero; });
}

}  // namespace

// Indexed by level 0 to 9, each row holds guards, healers and blessings. Level 0 wants 0 guards,
// so startEmergeEvents never calls guards there. Level 9 wants 6 guards, calls 2 healers and gives
// 10 blessings.
const TempleLevels::Row* TempleLevels::rows() {
    static const Row table[10] = {{0, 1, 2}, {2, 1, 2}, {2, 1, 4}, {3, 1, 4}, {3, 1, 6},
                                  {4, 1, 6}, {4, 1, 8}, {5, 1, 8}, {5, 1, 10}, {6, 2, 10}};
    return table;
}

int banish_undead(const std::vector<Unit*>& units, int chance, const zul::Point& cell) {
    int banished = 0;
    for (Unit* unit : units) {
        // A random number is drawn only for units that are undead. rand15() % 100 falls in 0 to
        // 99, so a chance of 50 banishes on 0 to 49 and a chance of 100 always banishes. Units
        // that are not in use are skipped and not counted.
        if (unit == nullptr || !unit->isUndead() || zul::rand15() % 100 >= chance)
            continue;
        if (unit->isInUse()) {
            real_del_unit(unit->id);
            ++banished;
        }
    }
    if (banished > 0) {
        post_map_pos_grid_sprite(kLightning, zul::Point(5, 4), cell, false);
        qvx::Msg::post(std::to_string(banished) + " undead creature(s) banished!");
    }
    return banished;
}

int Temple::reset() {
    StaticMapObj::reset();
    range = 3;
    detect = 1;
    guarded = true;
    level = 0;
    healerSequence = qvx::PerTurnsSequence(2, false);
    healerSequence.setCounter(1);
    healerSequence.setCountdown(0);
    blessingsLeft = 0;
    questId = -1;
    return 0;
}

// The quest is ended after the base destruction and before the avenger event, which is given this
// temple.
void Temple::onDestruction() {
    PooledSite<Temple, 78>::onDestruction();
    finishQuest();
    postEvent(new TempleAvengerEvent(this));
}

void Temple::evolve() {
    StaticMapObj::evolve();
    // turnCount > 1 holds from the second evolution on, because the base evolve has already
    // counted this turn.
    if (!owner_is_neutral(*this) && turnCount > 1)
        setLevel(level + 1);
    // The blessings are reset on every evolution, neutral temples included; a neutral temple stays
    // at level 0 and so gets 2.
    blessingsLeft = getLevelRow().blessings;
}

void Temple::startEmergeEvents() {
    if (owner_is_neutral(*this))
        return;
    const Army* guards = getArmy();
    // A temple with no army counts as having 0 guards.
    const int n = guards != nullptr ? guards->getUnitCount() : 0;
    if (n < getLevelRow().guards)
        postEvent(new TempleGuardsEvent(this));
    if (owner_is_evil(*this))
        return;
    // The healer sequence only advances while the owner is not evil.
    if (healerSequence.next())
        postEvent(new UnitTypeProduceEvent(unit_kinds::kHealer, getLevelRow().healers, this, move_walking, true));
}

bool Temple::getActions(std::vector<std::string>& actions, Army* army) {
    StaticMapObj::getActions(actions, army);
    const bool evil = owner_is_evil(*this);
    // Bless is offered even with no blessings left; performAction reports that case.
    if (!evil)
        actions.push_back(kBless);
    // An evil owner with a quest already running can still decline it, but cannot start a new one.
    if (canOfferQuest() && holds_hero(army)) {
        if (isQuestActive())
            actions.push_back(kDeclineQuest);
        else if (!evil)
            actions.push_back(kQuest);
    }
    return true;
}

void Temple::performAction(const std::string& action, Army* army) {
    StaticMapObj::performAction(action, army);
    if (action == kBless) {
        if (blessingsLeft == 0) {
            qvx::Msg::post("Gods are silent... No more blessings this turn.");
            return;
        }
        // The list order, undead then demon, matches the Crusade values 0 and 1. A cancelled
        // dialog gives a negative index and blesses nobody.
        const int crusade = launch_list_control_dialog("Pray for?", {"Undead crusade", "Demon crusade"});
        const int blessed = crusade < 0 ? 0 : bless(army, crusade);
        if (blessed == 0)
            qvx::Msg::post("You've been blessed already");
        else
            qvx::Msg::post(std::to_string(blessed) + " unit(s) have been blessed.");
    } else if (action == kQuest) {
        startQuest(army);
    } else if (action == kDeclineQuest) {
        finishQuest();
    }
}

int Temple::bless(Army* army, int crusade) {
    int skill = 0;
    if (crusade == eUndeadCrusade)
        skill = eUndeadSlayerSkill;
    else if (crusade == eDemonCrusade)
        skill = eDemonSlayerSkill;
    // A skill of 0 marks an unknown crusade.
    if (skill == 0 || blessingsLeft <= 0 || army == nullptr)
        return 0;
    std::vector<Unit*> candidates;
    for (Unit* unit : army->getSelectedUnits()) {
        const RaceData* race = unit->getRace();
        // A unit whose race cannot be found is treated as no beast.
        if (!unit->skills.has(skill) && (race == nullptr || !race->beast))
            candidates.push_back(unit);
    }
    int blessed = 0;
    for (Unit* unit : candidates) {
        if (blessed >= blessingsLeft)
            break;
        if (unit->addSkill(skill, 1, false, ""))
            ++blessed;
    }
    // With 4 blessings left and 6 candidates, 4 units learn the skill and blessingsLeft drops to
    // 0.
    blessingsLeft -= blessed;
    for (int i = 0; i < blessed; ++i)
        candidates[static_cast<std::size_t>(i)]->addEffect(eBlessed, 1);
    return blessed;
}

void Temple::onApproach(Army* army) {
    StaticMapObj::onApproach(army);
    if (army != nullptr)
        banish_undead(army->getUnits(), 50, army->getPosition());
}

bool Temple::onCapture(const UnitList& units) {
    // The quest ends and every undead capturer is banished before the base capture runs, so only
    // the survivors take part in it.
    finishQuest();
    banish_undead(units, 100, getPosition());
    UnitList remaining;
    for (Unit* unit : units)
        if (unit != nullptr && unit->isInUse())
            remaining.push_back(unit);
    // The owner is saved before the base capture may change it, so a dark captor can be undone
    // below.
    const std::int32_t formerOwner = owner;
    const bool taken = StaticMapObj::onCapture(remaining);
    // If every capturer was banished, the list is empty and the temple is not destroyed.
    if (!taken || remaining.empty())
        return taken;
    Player* captor = PlayerUtil::getPlayerById(remaining.front()->owner);
    // The temple goes back to its former owner and is then taken off the list, and the captor's
    // reputation takes 5 evil deeds.
    if (captor != nullptr && captor->isDark()) {
        owner = formerOwner;
        removeFromList();
        DeedsRegistrator deeds(captor->getReputation());
        deeds.setAmount(kEvilCaptureDeeds);
        deeds.evilDeed();
    }
    return taken;
}

std::vector<zul::Point> Temple::getDeployCells() const {
    std::vector<zul::Point> cells = StaticMapObj::getDeployCells();
    shuffle_points(cells);
    return cells;
}

void Temple::getInfo(InfoTable& table) {
    StaticMapObj::getInfo(table);
    if (owner_is_evil(*this)) {
        table.addLabelRow("Your reputation is low!", 4);
        table.addLabelRow("No quests", 2);
        table.addLabelRow("No blessings", 2);
        table.addLabelRow("White Mages will not join you", 2);
        return;
    }
    table.addNumberRow("blessings", blessingsLeft);
    if (canOfferQuest())
        table.addLabelRow(isQuestActive() ? "Quest in progress" : "New Quest available", 1);
}
