/*
 * Builds the near-cell orders of an army (rebuild, embark or deploy, and indirect fire) and the
 * shot routines they use. Each order collects its sites, transports, cells or targets once, in its
 * constructor. getCells then lists those cells, and describeCell and perform take an index into
 * the same lists. describeCell re-checks whether the offer still holds before filling it.
 * IndirectFireOrder::perform asks for a choice, fires arrow volleys or hurls loads, posts the
 * result, and adds an IndirectFireReport or CatapultFireReport to the BattleReportManager.
 */
#include "army/near_cell_orders.h"

#include <algorithm>
#include <memory>

#include "abilities/skill_logic.h"
#include "app/common/end_turn.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/army_commands.h"
#include "army/battle/battle_report_manager.h"
#include "army/battle/battle_unit.h"
#include "army/battle/indirect_fire.h"
#include "army/transport_army.h"
#include "army/unit.h"
#include "army/unit_condition.h"
#include "army/unit_lists.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/static_map_obj.h"
#include "world/action_report.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/random.h"

namespace {

constexpr int kArrowPoints = 2;  // move points and energy one arrow costs
constexpr int kEmptyHand = 22;   // the weapon id of no weapon

// This is false when there is no current player, and it compares only owner ids, so an ally's
// object is not owned.
bool owned_by_current_player(const ListObj* object) {
    return object != nullptr && current_player != nullptr && object->owner == current_player->getId();
}

// With no current player, every object counts as not allied.
bool not_allied(const ListObj* object) {
    return current_player == nullptr || !current_player->isAlliedOwnerOf(object);
}

bool is_visible_enemy_army(const Army* army) { return army != nullptr && not_allied(army) && army->isVisible(); }

bool is_enemy_site_target(const StaticMapObj* site) { return site != nullptr && not_allied(site) && site->isVisible(); }

// This needs both ownership by the current player and a transport record on the army.
bool is_own_transport(const Army* army) {
    return current_player != nullptr && current_player->isOwnerOf(army) && army->getTransport() != nullptr;
}

bool in_game(const MapObj* object) { return object != nullptr && object->isInUse(); }

// A site qualifies only when it is vacant and is razed, under construction or below its maximum
// hit points.
bool rebuild_offered(const StaticMapObj* site) {
    return site->isVacant() &&
           (site->state == eRazed || site->state == eUnderConstruction || site->hitPoints < site->getMaxHitPoints());
}

// The sites of bodies on the army's cell and around it that still hold one.
bool has_corpse_site_near(const zul::Point& centre) {
    // The search stops at the first cell whose corpses object holds at least one warrior or hero
    // body.
    AreaPositionIterator area(1, centre, false);
    for (zul::Point cell = area.next(); cell != invalid_pos; cell = area.next())
        if (const auto* corpses = dynamic_cast<const CorpsesObjectInterface*>(get_static_obj_at(cell.x, cell.y)))
            if (corpses->warriors + corpses->heroes >= 1)
                return true;
    return false;
}

// The selected units that throw (the giant skill), or all selected units when none does.
std::vector<Unit*> throwers_of(const Army& army) {
    // When no selected unit has the giant skill, the fallback to all selected units gives fireText
    // a load count even for a siege engine without giants.
    const std::vector<Unit*> selected = army.getSelectedUnits();
    std::vector<Unit*> throwers;
    std::copy_if(selected.begin(), selected.end(), std::back_inserter(throwers),
                 [](const Unit* unit) { return unit->skills.has(eGiantSkill); });
    return throwers.empty() ? selected : throwers;
}

bool hurls_loads(const Army& army) {
    const std::vector<Unit*> selected = army.getSelectedUnits();
    // A siege engine army hurls loads whatever its units are. Any other army hurls only if some
    // selected unit has the giant skill.
    return army.kind == Army::kSiegeEngine ||
           std::any_of(selected.begin(), selected.end(), [](const Unit* unit) { return unit->skills.has(eGiantSkill); });
}

}  // namespace

// When both slots hold an army, the one with the lower id is shown. For example, ids 12 and 5 show
// the army with id 5.
Army* army_shown_on_cell(const MapPos* cell) {
    if (cell == nullptr)
        return nullptr;
    Army* first = cell->first_army;
    Army* second = cell->second_army;
    if (first == nullptr)
        return second;
    if (second == nullptr)
        return first;
    return second->id < first->id ? second : first;
}

// The check fails off the map, and it fails unless the selected army is owned by the current
// player and commandable. The cell counts as hostile when its shown army is not owned, or when its
// site is not owned and either can be captured or holds an army that is not owned. Even then, the
// shown army or the site must be visible.
bool can_attack_cell(const Army* selected, const zul::Point& at) {
    if (at.x < 0 || at.y < 0 || at.x >= map_width || at.y >= map_height)
        return false;
    const MapPos* cell = get_map_pos(at.x, at.y);
    if (cell == nullptr || selected == nullptr || !owned_by_current_player(selected) || !selected->commandable)
        return false;
    const Army* army = army_shown_on_cell(cell);
    const StaticMapObj* site = cell->getStaticObject();
    if (army == selected)
        return false;
    bool enemy = army != nullptr && !owned_by_current_player(army);
    if (site != nullptr && !owned_by_current_player(site)) {
        const Army* garrison = site->getArmy();
        enemy = enemy || site->isCapturable() || (garrison != nullptr && !owned_by_current_player(garrison));
    }
    if (!enemy)
        return false;
    return (army != nullptr && army->isVisible()) || (site != nullptr && site->isVisible());
}

// --- Rebuild ---------------------------------------------------------------------------------

RebuildOrder::RebuildOrder(Army& army) : NearCellOrder(army.getPosition(), 1), army_(army) {
    // Only sites that pass is_rebuildable_site within one cell are collected. rebuild_offered is
    // checked later, at describe time.
    collect_static_objects_in_area(sites_, army.getPosition(), 1, false, is_rebuildable_site);
}

std::vector<zul::Point> RebuildOrder::getCells() const {
    std::vector<zul::Point> cells;
    for (const StaticMapObj* site : sites_)
        cells.push_back(site->getPosition());
    return cells;
}

bool RebuildOrder::describeCell(int index, NearCellOffer& offer) const {
    // The site's state may have changed since construction, so the vacant and damaged test is
    // repeated here.
    if (index < 0 || index >= static_cast<int>(sites_.size()) || !rebuild_offered(sites_[index]))
        return false;
    offer.caption = "Build";
    offer.tooltip = "Rebuild/Repair " + sites_[index]->getTypeName();
    return true;
}

void RebuildOrder::perform(int index) {
    if (index < 0 || index >= static_cast<int>(sites_.size()))
        return;
    StaticMapObj* site = sites_[index];
    std::vector<SkillUseInfo> results;
    army_.useSkillWithSelectedUnits(eBuilderSkill, site->x, site->y, results);
    // What is left to build is the gap to full hit points. For example, a maximum of 100 and 70
    // hit points gives "30 build hour(s) left." and ends the order.
    const int remaining = site->getMaxHitPoints() - site->hitPoints;
    if (remaining > 0) {
        qvx::Msg::post(std::to_string(remaining) + " build hour(s) left.");
        return;
    }
    qvx::Msg::post("Construction complete!");
    site->rebuild();
    // An army standing on the finished site captures it first. It enters only if it is still in
    // use after the capture.
    if (Army* standing = site->getArmyAtPosition()) {
        site->onCapture(standing->getUnits());
        if (standing->isInUse())
            site->onEnter(standing->getUnits());
    }
    update_fog_of_war(current_player);
}

// --- Embark and deploy -----------------------------------------------------------------------

EmbarkOrder::EmbarkOrder(Army& army, bool embark) : NearCellOrder(army.getPosition(), 1), army_(army), embark_(embark) {
    // Embarking collects the player's own transport armies within one cell. Deploying collects
    // free walkable cells, but only when the army itself has a transport record; otherwise both
    // lists stay empty.
    if (embark)
        transports_ = armies_in_circle(army.x, army.y, is_own_transport, 1);
    else if (army.getTransport() != nullptr)
        get_free_cells_around(cells_, army.getPosition(), move_walking, false);
}

std::vector<zul::Point> EmbarkOrder::getCells() const {
    if (!embark_)
        return cells_;
    std::vector<zul::Point> cells;
    for (const Army* transport : transports_)
        cells.push_back(transport->getPosition());
    return cells;
}

bool EmbarkOrder::describeCell(int index, NearCellOffer& offer) const {
    if (embark_) {
        if (index < 0 || index >= static_cast<int>(transports_.size()))
            return false;
        // The offer is refused when the transport record is gone or has no room for the currently
        // selected units.
        const std::shared_ptr<TransportArmy> record = transports_[index]->getTransport();
        if (record == nullptr || !record->hasRoomFor(army_.getSelectedUnits()))
            return false;
        offer.caption = "<<";
        offer.tooltip = "Embark to transport";
        return true;
    }
    if (index < 0 || index >= static_cast<int>(cells_.size()))
        return false;
    offer.caption = ">>";
    // A deploy cell that can be attacked is flagged as an attack and gets the battle tooltip.
    offer.attack = can_attack_cell(&army_, cells_[index]);
    offer.tooltip = offer.attack ? "Deploy into battle!" : "Deploy army here";
    return true;
}

void EmbarkOrder::perform(int index) {
    if (embark_) {
        if (index < 0 || index >= static_cast<int>(transports_.size()))
            return;
        Army* transport = transports_[index];
        // Only the army's selected units are checked for room in describeCell, but load receives
        // the whole army.
        if (const std::shared_ptr<TransportArmy> record = transport->getTransport())
            record->load(transport, &army_);
        return;
    }
    if (index < 0 || index >= static_cast<int>(cells_.size()))
        return;
    if (const std::shared_ptr<TransportArmy> record = army_.getTransport())
        record->unload(cells_[index].x, cells_[index].y);
}

// --- Indirect fire ---------------------------------------------------------------------------

IndirectFireOrder::IndirectFireOrder(Army& army, int distance, bool archery)
    : NearCellOrder(army.getPosition(), distance), army_(army), archery_(archery) {
    // Archery targets only visible enemy armies of the ordinary kind. The target's position is
    // stored as its cell.
    if (archery) {
        for (Army* target : armies_in_circle(army.x, army.y, is_visible_enemy_army, distance))
            if (target->kind == Army::kOrdinary) {
                targets_.push_back(target);
                cells_.push_back(target->getPosition());
            }
        return;
    }
    AreaPositionIterator area(distance, army.getPosition(), false);
    for (zul::Point cell = area.next(); cell != invalid_pos; cell = area.next()) {
        const MapPos* pos = get_map_pos(cell.x, cell.y);
        if (pos == nullptr)
            continue;
        MapObj* target = nullptr;
        // A site takes precedence on its cell. If the cell holds a site that is not an enemy
        // target, an army standing there is not considered.
        if (StaticMapObj* site = pos->getStaticObject())
            target = is_enemy_site_target(site) ? site : nullptr;
        else if (Army* standing = pos->getArmy())
            target = is_visible_enemy_army(standing) ? standing : nullptr;
        if (target != nullptr) {
            targets_.push_back(target);
            cells_.push_back(cell);
        }
    }
}

std::vector<zul::Point> IndirectFireOrder::getCells() const { return cells_; }

bool IndirectFireOrder::describeCell(int index, NearCellOffer& offer) const {
    // Attackability is re-checked for each offer, because targets may have moved, changed owner or
    // become hidden since construction.
    if (index < 0 || index >= static_cast<int>(targets_.size()) || !can_attack_cell(&army_, cells_[index]))
        return false;
    offer.caption = ">>";
    offer.attack = true;
    offer.tooltip = fireText();
    return true;
}

std::string IndirectFireOrder::fireText() const {
    if (!hurls_loads(army_))
        return "Fire arrows!";
    // The total is the shots left of the throwers. For example, two giants with 3 and 2 shots left
    // give "(x5)".
    int loads = 0;
    for (const Unit* unit : throwers_of(army_))
        loads += indirect_shots_left(unit);
    return "Hurl boulders/corpses/bombs! (x" + std::to_string(loads) +
           ")\n(Warning: won't be able to move after that!)";
}

void IndirectFireOrder::perform(int index) {
    if (index < 0 || index >= static_cast<int>(targets_.size()))
        return;
    MapObj* target = targets_[index];
    const zul::Point cell = cells_[index];
    // The target's position and owner are read before any firing, so the report keeps them even if
    // the target falls.
    const zul::Point at = target->getPosition();
    const int targetOwner = target->getOwner();
    std::int32_t killed = 0, damage = 0;
    std::vector<std::string> messages;
    if (archery_) {
        static const std::vector<std::string> kVolleys = {"One volley!", "Three volleys!", "Five volleys!"};
        const int choice = launch_list_control_dialog("Fire!", kVolleys, false, 0);
        // A choice outside the list ends the order without firing, posting or reporting.
        if (choice < 0 || choice >= static_cast<int>(kVolleys.size()))
            return;
        Army* victims = dynamic_cast<Army*>(target);
        // Choices 0, 1 and 2 fire 1, 3 and 5 volleys at the target army's units. A target that is
        // not an army gives an empty victim list, so no volley is fired.
        fire_volleys(2 * choice + 1, army_.getSelectedUnits(), victims != nullptr ? victims->getUnits() : std::vector<Unit*>(),
                     find_adjacent_skill51_unit(army_.x, army_.y).first, killed, damage);
        if (victims != nullptr && victims->isInUse())
            victims->updateMapPicture();
        post_map_pos_grid_sprite("assets/sprites/arrows.tga", zul::Point(3, 2), cell, false, 15);
    } else {
        const HurlChoices choices = hurl_choices(army_);
        // Every load is hurled by the same siege shot: the pick decides only whether any is.
        const int choice = launch_list_control_dialog("Fire!", choices.entries, false, 0);
        if (choice < 0 || choice >= static_cast<int>(choices.entries.size()))
            return;
        // A size below 1 is treated as 1, so the modulo is never by zero and the fire sprite stays
        // within the target's footprint.
        const int size = std::max(1, static_cast<int>(target->size));
        // The sprite is posted only when at least one load hit.
        if (hurl_loads(army_, target, killed, damage, messages) > 0) {
            const int row = zul::rand15() % size;
            const int column = zul::rand15() % size;
            post_map_pos_grid_sprite("assets/sprites/magic/fire_burn_magic.bmp", zul::Point(5, 5),
                                     zul::Point(at.x + column, at.y + row), false);
        }
    }
    std::string joined;
    for (const std::string& line : messages)
        joined += line;
    qvx::Msg::post("Fire!\nDelivered " + std::to_string(damage) + " damage to units. " + std::to_string(killed) +
                   " units killed.\n " + joined);
    // A report is added for every shot order that got past the choice, even when nothing was hit.
    const int firer = army_.getOwner();
    GenericActionReport* report =
        archery_ ? new IndirectFireReport(get_current_turn(), at, targetOwner, firer, killed, damage)
                 : new CatapultFireReport(get_current_turn(), at, targetOwner, firer, killed, damage);
    battle::BattleReportManager::instance().add(report);
}

// --- Shots -----------------------------------------------------------------------------------

ArrowShot fire_arrow_shot(Unit* shooter, Unit* victim, int bonus) {
    ArrowShot result;
    if (shooter == nullptr || victim == nullptr)
        return result;
    battle::BattleUnit archer(shooter);
    const WeaponData* weapon = archer.getWeaponRecord();
    const bool ready = shooter->moves >= kArrowPoints && (shooter->energy >= kArrowPoints || shooter->isTireless());
    if (!ready || weapon->shoot == 0 || weapon->id == kEmptyHand || !archer.hasArrows() || !weapon->indirectFire)
        return result;
    UnitDrain drain;
    drain.moveAmount = kArrowPoints;
    drain.energyAmount = kArrowPoints;
    drain.apply(*shooter);
    archer.spendArrow();

    ShotRoll roll;
    // For example, accuracy 60 and bonus 1 give a 40 percent hit chance.
    roll.hitChance = archer.getAccuracy() / 2 + 10 * bonus;
    const int die = zul::random_d6();
    const ShieldData* shield = victim->getShieldRecord();
    // A victim with a shield record of nonzero id lets every hit reach the armour roll. Without
    // one, half of the hits do.
    roll.shieldChance = shield != nullptr && shield->id != 0 ? 100 : 50;
    const int armour = victim->getArmourPart(die);
    // The armour chance is the penetration divided by the armour of the die-chosen part. For
    // example, penetration 30 against armour 10 gives 3. A part with no armour always lets the
    // shot through.
    roll.armourChance = armour != 0 ? weapon->penetrk / armour : 100;
    roll.damage = weapon->based;
    scale_by_d6(roll.damage, die);

    // Each roll happens only when the one before it passed. A shot can therefore hit yet deal no
    // damage.
    roll.hit = zul::rand15() % 100 < roll.hitChance;
    if (roll.hit) {
        roll.shieldPassed = zul::rand15() % 100 < roll.shieldChance;
        if (roll.shieldPassed)
            roll.armourPassed = zul::rand15() % 100 < roll.armourChance;
    }
    result.hit = roll.hit;
    if (roll.armourPassed) {
        const int before = victim->hitPoints;
        // Hit points stop at 0, so the reported damage is the actual loss. For example, 3 hit
        // points and 5 damage give 3.
        victim->hitPoints = std::max(0, before - roll.damage);
        result.damage = before - victim->hitPoints;
    }
    return result;
}

// The victims are taken by value, so only this copy shrinks as units die. In each volley, every
// shooter picks a random victim from those still standing, even one already at 0 hit points in
// that volley. After the volley, units at 0 are deleted and counted. The loop stops early once no
// victims remain.
void fire_volleys(int volleys, const std::vector<Unit*>& shooters, std::vector<Unit*> victims, int bonus,
                  std::int32_t& killed, std::int32_t& damage) {
    for (int volley = 0; volley < volleys && !victims.empty(); ++volley) {
        for (Unit* shooter : shooters) {
            Unit* victim = victims[zul::rand15() % victims.size()];
            const ArrowShot shot = fire_arrow_shot(shooter, victim, bonus);
            if (shot.hit)
                damage += shot.damage;
        }
        std::vector<Unit*> survivors;
        for (Unit* victim : victims) {
            if (victim->hitPoints < 1) {
                real_del_unit(victim->id);
                ++killed;
            } else {
                survivors.push_back(victim);
            }
        }
        victims.swap(survivors);
    }
}

// Boulders are always offered first. Body parts are offered when a body lies in or next to the
// army's cell. Fire bombs are offered only to a siege engine for which find_adjacent_skill66_unit
// finds a unit. The entries and kinds lists stay parallel.
HurlChoices hurl_choices(const Army& army) {
    HurlChoices choices;
    choices.entries.push_back("Hurl boulders!");
    choices.kinds.push_back(0);
    if (has_corpse_site_near(army.getPosition())) {
        choices.entries.push_back("Hurl dead body parts!");
        choices.kinds.push_back(1);
    }
    if (army.kind == Army::kSiegeEngine && find_adjacent_skill66_unit(army.x, army.y).second != nullptr) {
        choices.entries.push_back("Hurl fire bombs!");
        choices.kinds.push_back(3);
    }
    return choices;
}

// Each selected unit keeps firing until the target leaves the game, the unit goes out of use or
// can_fire_indirect refuses. The result counts the hits, killed and damage accumulate, and
// non-empty shot texts are collected in order.
int hurl_loads(Army& army, MapObj* target, std::int32_t& killed, std::int32_t& damage,
               std::vector<std::string>& messages) {
    int hits = 0;
    for (Unit* unit : army.getSelectedUnits()) {
        // Once the target has fallen the rest of the loads stay with their throwers.
        while (in_game(target) && unit->isInUse() && can_fire_indirect(unit)) {
            std::string text;
            hits += fire_catapult_shot(unit, target, damage, killed, text) ? 1 : 0;
            if (!text.empty())
                messages.push_back(text);
        }
    }
    return hits;
}
