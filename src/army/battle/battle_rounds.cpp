// The fight: rounds of 20 ticks until a side is gone. In every tick every battle unit picks its
// target and melee units take a step; only in the last tick of a round do units strike,
// climbers advance and the walls shoot. Who acts first is decided anew for every pick by the
// units' order values. Units leave the battle when they die or surrender; after any action the
// code touches only units still in the battle, and loops that may kill walk a copy.
#include <algorithm>
#include <vector>

#include "app/common/battle_screen.h"
#include "app/common/services.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "rules/equipment_data.h"
#include "rules/skill_enums.h"
#include "world/game_statistics.h"
#include "world/player.h"
#include "world/reputation.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/random.h"

namespace battle {

namespace {

constexpr int kDarkLordDeed = 30;
constexpr int kClimbStep = 28;
constexpr int kFallDamage = 5;

template <class T>
void erase_one(std::vector<T*>& list, const T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

// Sorts the units by order value, highest first, equal values keeping their order (an
// insertion sort: a few dozen units, mostly in order already, no allocation).
void sort_by_order(BattleUnitList& units) {
    for (std::size_t i = 1; i < units.size(); ++i) {
        BattleUnit* unit = units[i];
        std::size_t j = i;
        for (; j > 0 && units[j - 1]->order < unit->order; --j)
            units[j] = units[j - 1];
        units[j] = unit;
    }
}

Player* owner_of(const std::vector<Unit*>& units) {
    return units.empty() ? nullptr : PlayerUtil::getPlayerById(units.front()->owner);
}

}  // namespace

void Battle::mainLoop() {
    // A side without units at the start has no player to remember: the fight is over at once.
    if (attackerFighters.empty() || (defenderFighters.empty() && defender2Fighters.empty()))
        over = true;
    Player* attackerPlayer = owner_of(attackerUnits);
    Player* defenderPlayer = owner_of(defenderUnits.empty() ? defender2Units : defenderUnits);
    const float attackerMana = attackerPlayer != nullptr ? attackerPlayer->getMana() : 0.0f;
    const float defenderMana = defenderPlayer != nullptr ? defenderPlayer->getMana() : 0.0f;

    play_battle_sound();
    drawBackground();
    while (!over) {
        if (settings.display && qvx::battle_screen().keyPressed()) {
            const int key = readKey();
            if (keys::scancode(key) == keys::kEsc)
                settings.delay = 0;
        }
        tick();
        outputb();
        if (!over && roundCounter >= kMaxRounds) {
            ZUL_LOG_WARNING("battle::Battle::mainLoop")
                << zul::Format("no side fell in %1% rounds: the defender holds the field") %
                       kMaxRounds;
            roundLimitReached = true;
            over = true;
        }
    }
    stop_battle_sound();

    if (settings.simulation) {
        // The mana that lightning spent in a simulation is given back.
        if (attackerPlayer != nullptr)
            attackerPlayer->setMana(attackerMana);
        if (defenderPlayer != nullptr)
            defenderPlayer->setMana(defenderMana);
    }
    outcome.attackers.remainingHitPoints = sum_unit_stat(attackerUnits, 2, 0);
    outcome.defenders.remainingHitPoints =
        sum_unit_stat(defender2Units, 2, sum_unit_stat(defenderUnits, 2, 0));
}

void Battle::tick() {
    chooseTargets();
    if (--tickCounter > 0) {
        const bool moved = walk();
        if (photoSession && (tickCounter == 10 || tickCounter == 5))
            qvx::battle_screen().takePhoto();
        if (!moved && targetsKept_ && !settings.display && !photoSession)
            skipIdleTicks();
        return;
    }
    climbCountdown();
    rollAllDefenceDice();
    wallFire();
    if (over || !actInTurn())
        return;
    ++roundCounter;
    tickCounter = kTicksPerRound;
}

bool Battle::walk() {
    // Outside the last tick of a round nobody strikes: units only step (or stand), and one
    // unit's step does not depend on another's, so the order of the picks changes nothing.
    // Their draws are made all the same (one a unit), leaving the random sequence as the
    // picks would.
    zul::skip_draws(static_cast<std::uint32_t>(fighters.size()));
    bool moved = false;
    for (BattleUnit* unit : fighters) {
        unit->acted = true;
        if (unit->target == nullptr && unit->weaponRecord->shoot == 0 &&
            unit->waitCounter <= unit->weaponRecord->rrate) {
            const int x = unit->x;
            const int y = unit->y;
            unit->step();
            moved = moved || unit->x != x || unit->y != y;
        }
    }
    return moved;
}

void Battle::skipIdleTicks() {
    // The next tick would find the same field and the same choices, step nobody and draw the
    // same count (each shooter's acting order, then one pick a unit): so would every tick up
    // to the round's last one, which is fought as usual.
    const int idle = tickCounter - 1;
    if (idle <= 0)
        return;
    std::uint32_t drawsPerTick = static_cast<std::uint32_t>(fighters.size());
    for (const BattleUnit* unit : fighters)
        drawsPerTick += unit->weaponRecord->shoot != 0 ? 1 : 0;
    zul::skip_draws(drawsPerTick * static_cast<std::uint32_t>(idle));
    tickCounter -= idle;
}

bool Battle::actInTurn() {
    // Every pick draws among the units of the highest order value still waiting; units that
    // left the battle meanwhile are dropped from the waiting list.
    waiting_ = fighters;
    sort_by_order(waiting_);
    std::size_t next = 0;
    std::size_t groupEnd = 0;  // the end of the highest order value's run
    while (next < waiting_.size()) {
        if (next >= groupEnd) {
            groupEnd = next + 1;
            while (groupEnd < waiting_.size() && waiting_[groupEnd]->order == waiting_[next]->order)
                ++groupEnd;
        }
        // The pick leaves the group; the others keep their order.
        const std::uint32_t group = static_cast<std::uint32_t>(groupEnd - next);
        const std::size_t pick = next + static_cast<std::uint32_t>(zul::rand15()) % group;
        BattleUnit* actor = waiting_[pick];
        for (std::size_t k = pick; k > next; --k)
            waiting_[k] = waiting_[k - 1];
        waiting_[next++] = actor;
        actor->acted = true;
        if (actor->target != nullptr) {
            const std::size_t before = fighters.size();
            unitAct(actor);
            if (fighters.size() == before || isInBattle(actor))  // a surrender takes it off
                actor->resetRunUp();
            if (over)
                return false;
            if (fighters.size() != before) {
                waiting_.erase(std::remove_if(waiting_.begin() + static_cast<std::ptrdiff_t>(next),
                                              waiting_.end(),
                                              [this](const BattleUnit* unit) { return !isInBattle(unit); }),
                               waiting_.end());
                groupEnd = next;  // measured again
            }
        } else {
            const int reload = actor->weaponRecord->rrate;
            if (actor->waitCounter > reload)
                --actor->waitCounter;
            if (actor->weaponRecord->shoot == 0 && actor->waitCounter <= reload)
                actor->step();
        }
    }
    return true;
}

void Battle::unitAct(BattleUnit* actor) {
    if (!moraleCheck(actor)) {
        if (settings.detailed && !settings.skipMinor) {
            readKey();
            outputb();
        }
        return;
    }
    if (actor->usesSecondWeapon() && actor->getWeaponRecord()->shoot != 0)
        actor->switchToWeapon();

    const bool shooter = actor->weaponRecord->shoot != 0;
    if (shooter && actor->isTargetInReach()) {
        // An enemy in reach of a shooter: it fights with its second weapon, one blow.
        const int firstReload = actor->getWeaponRecord()->rrate;
        actor->switchToSecondWeapon();
        if (actor->waitCounter <= firstReload)
            actor->waitCounter = actor->weaponRecord->rrate;
        doStrike(actor, kMelee);
        return;
    }
    const int mode = shooter ? kShot : kMelee;
    const std::size_t before = fighters.size();
    doStrike(actor, mode);
    if (fighters.size() != before && !isInBattle(actor))
        return;
    if (percent_roll(actor->unit->secondAttack + actor->weaponRecord->secatt))
        doStrike(actor, mode);
}

bool Battle::moraleCheck(BattleUnit* actor) {
    if (actor == fortification)
        return true;
    if (settings.detailed)
        drawCircleAround(actor, 15, qvx::BattleScreenService::kWhite);
    const int morale = actor->unit->getMorale();
    if (morale == 0) {
        if (percent_roll(30)) {
            messages.printLine("low morale (%d): skip turn", morale);
            return false;
        }
        return true;
    }
    if (morale == -1) {
        const int roll = zul::rand15() % 100;
        if (roll < 40) {
            messages.printLine("low morale (%d): skip turn", morale);
            return false;
        }
        if (roll >= 41 && roll <= 50) {
            messages.printLine("low morale (%d): surrenders", morale);
            killUnit(nullptr, actor);
            return false;
        }
    }
    return true;
}

void Battle::climbCountdown() {
    const BattleUnitList climbers = fighters;  // a fall may kill
    for (BattleUnit* unit : climbers) {
        if (!isInBattle(unit))
            continue;
        if (unit->climbCounter > 1) {
            --unit->climbCounter;
            messages.printLine("climbing: %d turns left", unit->climbCounter);
            waitUnlessMinorSkipped();
        } else if (unit->climbCounter == 1) {
            climb(unit);
        }
    }
}

void Battle::climb(BattleUnit* climber) {
    for (const BattleUnit* other : attackerFighters) {
        if (other == climber)
            continue;
        const int above = climber->y - other->y;
        if (std::abs(other->x - climber->x) < 15 && above > 0 && above < 51) {
            messages.print("waiting to climb up");
            waitUnlessMinorSkipped();
            return;
        }
    }
    climber->climbCounter = 0;

    BattleUnit* guard = nullptr;
    for (const BattleUnitList* side : {&defenderFighters, &defender2Fighters}) {
        for (BattleUnit* defender : *side) {
            if (std::abs(defender->x - climber->x) < 15 && defender->y > climber->y - 51) {
                guard = defender;
                break;
            }
        }
        if (guard != nullptr)
            break;
    }
    if (guard == nullptr) {
        climber->y -= kClimbStep;
        return;
    }
    Unit& unit = *climber->unit;
    const int kick = std::max(
        guard->unit->getPushOffChance() - 5 * unit.skills.getLevel(eStormTrooperSkill), 0);
    if (percent_roll(kick)) {
        unit.hitPoints -= kFallDamage;
        if (defenses.wallLevel >= 4)
            unit.hitPoints -= kFallDamage;
        if (unit.hitPoints < 1)
            killUnit(guard, climber);  // the climber is gone from here on
        else
            messages.printLine("fell down: %d hp (enemy kick chance: %d)", unit.hitPoints, kick);
        waitForKeyInDetailedMode();
        return;
    }
    climber->y -= kClimbStep;
    unit.raiseSkill(eStormTrooperSkill);
}

void Battle::wallFire() {
    if (defenses.fireInterval < 1 || fortification == nullptr)
        return;
    if (--wallFireCountdown > 0)
        return;
    wallFireCountdown = defenses.fireInterval;
    for (int shot = 0; shot < 2; ++shot) {
        BattleUnitList candidates;
        for (BattleUnit* attacker : attackerFighters)
            if (attacker->y + 8 > wallLine)
                candidates.push_back(attacker);
        if (candidates.empty())
            return;
        fortification->target = candidates[zul::rand15() % candidates.size()];
        StrikeResult result{};
        strike(fortification, kShot, result);
        waitForKeyInDetailedMode();
        outputb();
    }
}

void Battle::killUnit(BattleUnit* killer, BattleUnit* victim) {
    Unit* dead = victim->unit;
    if (killer != nullptr) {
        dead->onDeathWound(victim, killer, this);
        if (isInBattle(killer))
            killer->target = nullptr;
        if (!settings.simulation) {
            recordLoss(victim);
            const float gold = dead->wage + dead->savings;
            loot += gold;
            Player* killerPlayer = getKillerPlayer(killer);
            Player* deadPlayer = PlayerUtil::getPlayerById(dead->owner);
            if (deadPlayer != nullptr && killerPlayer != nullptr)
                deadPlayer->getStatistics().recordLoss(*dead, *killerPlayer);
            if (killerPlayer != nullptr)
                killerPlayer->getStatistics().recordKill(*dead);
            if (killer != fortification) {
                ++killer->unit->kills;
                killer->unit->savings += gold / 2;
                if (killerPlayer != nullptr)
                    killerPlayer->setGold(killerPlayer->getGold() + gold / 2);
            }
            if (dead->type == unit_kinds::kDarkHero && killerPlayer != nullptr) {
                std::shared_ptr<DeedsRegistrator> deeds =
                    killerPlayer->getReputation().makeDeedsRegistrator();
                deeds->setAmount(kDarkLordDeed);
                deeds->goodDeed();
            }
        }
    }

    removeFromLists(victim);
    if (!settings.simulation && dead->isInUse()) {
        if (dead->type == unit_kinds::kDarkHero) {
            // His creatures fight on and his side's mana stays until the battle is over.
            dead->darkLordDeathKept = true;
            fallenDarkLords.push_back(dead->owner);
        }
        Unit::delItem(dead->id);
    }
    for (BattleUnit* unit : fighters) {
        if (unit->target == victim)
            unit->target = nullptr;
        if (unit->chosenEnemy == victim)
            unit->chosenEnemy = nullptr;
    }
    if (fortification != nullptr && fortification->target == victim)
        fortification->target = nullptr;
    delete victim;
    over = attackerFighters.empty() || (defenderFighters.empty() && defender2Fighters.empty());
}

void Battle::recordLoss(const BattleUnit* victim) {
    const Unit& dead = *victim->unit;
    const bool defender = units_contain(defenderUnits, &dead) || units_contain(defender2Units, &dead);
    Losses& losses = defender ? outcome.defenders.losses : outcome.attackers.losses;
    if (dead.isNatural())
        losses.killed.emplace_back(dead);
    else if (dead.isUndead())
        losses.otherLosses.emplace_back(dead);
}

void Battle::removeFromLists(BattleUnit* victim) {
    for (BattleUnitList* list : {&attackerFighters, &defenderFighters, &defender2Fighters, &fighters})
        erase_one(*list, victim);
    for (std::vector<Unit*>* list : {&attackerUnits, &defenderUnits, &defender2Units, &allUnits})
        erase_one(*list, victim->unit);
}

}  // namespace battle
