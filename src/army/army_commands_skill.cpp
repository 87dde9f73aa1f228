// Use skill, cast spell and food sharing: the player picks one skill or spell from a list built
// from the selected units and the command lets the right units use it; food sharing pools the
// selected units' food and shares it out evenly.
#include <algorithm>
#include <string>
#include <vector>

#include "abilities/skill_logic.h"
#include "abilities/skill_logic_data.h"
#include "abilities/spell.h"
#include "abilities/spell_book.h"
#include "abilities/spell_caster.h"
#include "abilities/spell_force.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/army_commands.h"
#include "army/unit.h"
#include "army/unit_condition.h"
#include "army/unit_lists.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "rules/skill_set.h"
#include "world/message_log.h"

namespace {

// The user-activated skills the unit holds, in the order of its skill set.
std::vector<qvx::Skill*> user_skills(const Unit& unit) {
    std::vector<qvx::Skill*> skills;
    unit.skills.collectByUseType(eUserActivatedSkill, skills, qvx::NoSkillPriority());
    return skills;
}

// What the list shows for a skill: its verb, or its name when it has none.
std::string skill_title(const qvx::Skill& skill) { return skill.verb.empty() ? skill.name : skill.verb; }

// Food sharing costs every selected unit this many move points.
constexpr int kFoodSharingMoves = 2;

}  // namespace

bool UseSkillCommand::isAvailable(Army* army) const {
    const UnitList units = army->getUnits();
    return std::any_of(units.begin(), units.end(), [](const Unit* unit) { return !user_skills(*unit).empty(); });
}

void UseSkillCommand::execute(Army* army) const {
    const UnitList selected = army->getSelectedUnits();
    if (selected.empty()) {
        qvx::Msg::post("Select a unit or units to use a skill.");
        return;
    }
    if (army->kind != Army::kOrdinary) {
        qvx::Msg::post("Not allowed!");
        return;
    }
    std::vector<qvx::Skill*> skills;
    for (const Unit* unit : selected) {
        const std::vector<qvx::Skill*> own = user_skills(*unit);
        skills.insert(skills.end(), own.begin(), own.end());
    }
    skills.erase(std::unique(skills.begin(), skills.end()), skills.end());
    std::vector<std::string> titles;
    for (const qvx::Skill* skill : skills)
        if (std::find(titles.begin(), titles.end(), skill_title(*skill)) == titles.end())
            titles.push_back(skill_title(*skill));
    if (titles.empty()) {
        qvx::Msg::post("Selected units do not have any skills to use!");
        return;
    }
    const int chosenIndex = launch_list_control_dialog("Use skill!", titles);
    if (chosenIndex < 0)
        return;
    const qvx::Skill* chosen = *std::find_if(skills.begin(), skills.end(), [&](const qvx::Skill* skill) {
        return skill_title(*skill) == titles[chosenIndex];
    });

    // A choice left by an earlier use (a jump's direction, a target) is not taken over.
    pending_skill_choice.clear();
    std::vector<SkillUseInfo> results;
    for (Unit* unit : selected) {
        if (!unit->skills.has(chosen->id))
            continue;
        SkillUseContext context;
        context.unit = unit;
        context.army = army;
        context.position = army->getPosition();
        context.occasion = 4;
        SkillUseInfo result(2, false, 100);
        results.push_back(chosen->use(result, context));
        if (result.code == 0 && chosen->stackable == eNonStackableSkill)
            break;
    }
    for (const SkillUseInfo& result : results)
        qvx::Msg::post(result.message);
}

bool CastSpellCommand::isAvailable(Army* army) const {
    const UnitList units = army->getUnits();
    return std::any_of(units.begin(), units.end(), [](const Unit* unit) { return unit->spellCaster >= 0; });
}

void CastSpellCommand::execute(Army* army) const {
    std::vector<qvx::SpellCaster*> casters;
    for (const Unit* unit : army->getSelectedUnits())
        if (qvx::SpellCaster* caster = unit->getSpellCaster())
            casters.push_back(caster);
    // The spells the casters can cast, each name once, in the order of the casters and, for
    // each, of the names.
    std::vector<std::string> names;
    std::vector<const qvx::Spell*> spells;
    for (const qvx::SpellCaster* caster : casters) {
        const qvx::SpellBook* book = qvx::SpellBookLibrary::find(caster->bookSerial);
        if (book == nullptr) {
            qvx::Msg::post("Unknown spell book, unable to read!");
            continue;
        }
        qvx::SpellMap castable;
        qvx::select_castable_spells(*book, *caster, castable);
        for (const auto& entry : castable)
            if (std::find(names.begin(), names.end(), entry.first) == names.end()) {
                names.push_back(entry.first);
                spells.push_back(entry.second);
            }
    }
    if (casters.empty()) {
        qvx::Msg::post("Select spell caster(s) to cast a spell!");
        return;
    }
    if (names.empty()) {
        qvx::Msg::post("Can not read this spellbook!");
        return;
    }
    const int chosen = launch_list_control_dialog("Cast spell!", names);
    if (chosen < 0)
        return;
    for (qvx::SpellCaster* caster : casters) {
        if (!caster->castGlobalSpell(names[chosen].c_str()))
            continue;
        // A spell that needs no target acts now; one that does waits for the next map click.
        qvx::spell_force().processEvents(qvx::GlobalMagicHandler());
        if (spells[chosen]->singleCaster == 1)
            break;
    }
}

bool DistributeFoodCommand::isAvailable(Army* army) const {
    return any_unit_needs_food(*army) && army->getUnitCount() > 1;
}

void DistributeFoodCommand::execute(Army* army) const {
    const UnitList selected = army->getSelectedUnits();
    const int ready = count_units_with_moves(selected, kFoodSharingMoves, 0);
    if (ready != static_cast<int>(selected.size()) || ready <= 1) {
        qvx::Msg::post("All selected units must have at least 2 move points.");
        return;
    }
    FoodCollector collector;
    for (Unit* unit : selected)
        collector(unit);
    if (!collector.hasUnits())
        return;
    unitfun::DistributeFood share(collector);
    for (Unit* unit : selected)
        share(unit);
    distribute_food_to_units(selected, share.remainder);
    UnitDrain drain;
    drain.moveAmount = kFoodSharingMoves;
    drain_units(selected, drain);
    qvx::Msg::post("Food is distributed!");
}
