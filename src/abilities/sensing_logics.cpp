/*
 * Skill logics that tell what lies around a unit, through log messages or the scout dialog. Each
 * one walks the cells around the context's position with an AreaPositionIterator until it returns
 * invalid_pos, reads each cell's army and site, and filters them by visibility and by alliance
 * with the current player rather than with the unit's owner. census_units turns the shared unit
 * kind counter into the ScoutReport that the scout dialog shows.
 */
#include "abilities/sensing_logics.h"

#include <string>

#include "abilities/scout_report.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/race_data.h"
#include "rules/skill_state.h"
#include "rules/unit_template.h"
#include "sites/site_mixins.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "world/player.h"
#include "zul/log.h"

namespace {

// Search radii in cells for each sensing skill; scouting reaches only the neighbouring cells.
constexpr int kGoodNoseRadius = 3;
constexpr int kClairvoyanceRadius = 4;
constexpr int kDangerRadius = 4;
constexpr int kScoutRadius = 1;

// With no current player nobody counts as allied, so every army counts as an enemy.
bool allied_with_current_player(int owner) {
    return current_player != nullptr && current_player->isAlliedWithId(owner);
}

// Without a template the name is empty.
std::string type_name_of(const Unit& unit) {
    const UnitTemplate* record = unit.getTemplate();
    return record != nullptr ? record->typeName : std::string();
}

}  // namespace

ScoutReport census_units(const std::vector<Unit*>& units) {
    // The unit kinds counter sorts units by the same tests in the same order.
    UnitKindCounter counter;
    for (const Unit* unit : units)
        counter(unit);
    ScoutReport report;
    // Copying by index relies on the counter's indices following the order of ScoutReport::Kind.
    for (int kind = 0; kind < ScoutReport::kKinds; ++kind)
        report.counts[kind] = counter.counters[kind];
    return report;
}

namespace qvx {

SkillUseInfo GoodNoseLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::GoodNoseLogic::use") << "GoodNoseLogic::use()";
    SkillUseInfo result(0, false, 100);
    const Unit& unit = *context.unit;
    std::string prefix = "I smell ";
    if (unit.getRace() != nullptr && unit.getRace()->beast)
        prefix = type_name_of(unit) + " smells ";
    AreaPositionIterator cells(kGoodNoseRadius, context.position, true);
    for (zul::Point p = cells.next(); p != invalid_pos; p = cells.next()) {
        const MapPos* cell = get_map_pos(p);
        if (cell == nullptr)
            continue;
        const Army* army = cell->getArmy();
        StaticMapObj* site = cell->getStaticObject();
        const Army* siteArmy = site != nullptr ? site->getArmy() : nullptr;
        // A cell gives at most one hidden-enemy message: the hidden army on the cell takes
        // precedence, then the army of a hidden site.
        if (army != nullptr && !army->isVisible() && !allied_with_current_player(army->getOwner()))
            Msg::post(prefix + "a hidden enemy!");
        else if (siteArmy != nullptr && !site->isVisible() && !allied_with_current_player(siteArmy->getOwner()))
            Msg::post(prefix + "a hidden enemy!");
        std::string word;
        // A hidden site whose content has a name gives a second message; getContentName fills the
        // word and decides whether there is one.
        if (site != nullptr && !site->isVisible() && site->getContentName(word))
            Msg::post(prefix + word + "!");
    }
    return result;
}

SkillUseInfo ClairvoyanceLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::ClairvoyanceLogic::use") << "ClairvoyanceLogic::use()";
    SkillUseInfo result(0, false, 100);
    const std::string name = context.unit->getDisplayName();
    AreaPositionIterator cells(kClairvoyanceRadius, context.position, false);
    for (zul::Point p = cells.next(); p != invalid_pos; p = cells.next()) {
        const MapPos* cell = get_map_pos(p);
        // Only cells with a nonzero third_code are reported; the unit's own cell is reported
        // without a direction.
        if (cell == nullptr || cell->third_code == 0)
            continue;
        if (p == context.position)
            Msg::post("I can feel the strong force source here!");
        else
            Msg::post(name + " : I feel the force source to the " + zul::direction_name(context.position, p) + "!");
    }
    return result;
}

SkillUseInfo DangerFeelingLogic::use(const SkillUseContext& context, SkillState& state) {
    ZUL_LOG_INFO("qvx::DangerFeelingLogic::use") << "DangerFeelingLogic::use()";
    SkillUseInfo result(0, false, 100);
    const Unit& unit = *context.unit;
    Player* owner = PlayerUtil::getPlayerById(unit.getOwner());
    AreaPositionIterator cells(kDangerRadius, context.position, true);
    for (zul::Point p = cells.next(); p != invalid_pos; p = cells.next()) {
        const MapPos* cell = get_map_pos(p);
        // The unit's own cell is never checked, so a site under the unit gives no warning.
        StaticMapObj* site = cell != nullptr && p != context.position ? cell->getStaticObject() : nullptr;
        // Sites of the unit's owner and sites with kindValue below 1 are skipped, as are sites
        // that keep peace treaties and have one with the owner; without a known owner the treaty
        // test is skipped.
        if (site == nullptr || site->getOwner() == unit.getOwner() || site->kindValue < 1)
            continue;
        if (auto* treaties = dynamic_cast<HasPeaceTreatiesWithPlayers*>(site);
            treaties != nullptr && owner != nullptr && treaties->hasPeaceTreatyWith(owner))
            continue;
        const std::string direction = zul::direction_name(context.position, p);
        std::string text;
        if (site->isVisible()) {
            text = "danger coming from " + site->getTypeName() + " to the " + direction + "!";
        } else if (state.level < 2) {
            text = "hidden danger nearby!";
        } else {
            // The distance is truncated: 2.8 gives 2, "close hidden danger to the <direction>!"; 4
            // or more gives no nearness word.
            const int d = static_cast<int>(zul::distance(context.position, p));
            const char* nearness = d == 3 ? "nearby " : d == 2 ? "close " : d == 1 ? "very close " : "";
            text = nearness + std::string("hidden danger to the ") + direction + "!";
        }
        Msg::post(unit.getDisplayName() + " : I sense " + text);
    }
    return result;
}

SkillUseInfo ScoutLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::ScoutLogic::use") << "ScoutLogic::use()";
    SkillUseInfo result(0, false, 100);
    int parties = 0;
    AreaPositionIterator cells(kScoutRadius, context.position, false);
    for (zul::Point p = cells.next(); p != invalid_pos; p = cells.next()) {
        const MapPos* cell = get_map_pos(p);
        const Army* army = cell != nullptr ? cell->getArmy() : nullptr;
        // Each visible army not allied with the current player gets a dialog of its own, one after
        // another.
        if (army == nullptr || !army->isVisible() || allied_with_current_player(army->getOwner()))
            continue;
        launch_scout_info_dialog(census_units(army->getUnits()),
                                 zul::direction_name(context.position, army->getPosition()));
        ++parties;
    }
    // The count is phrased by number: "1 party scouted!", but "0 parties scouted!" when none was
    // found.
    result.message = std::to_string(parties) + (parties == 1 ? " party scouted!" : " parties scouted!");
    return result;
}

}  // namespace qvx
