// What the information panel shows of an army, and the picture an army is drawn with.
#include <map>
#include <string>

#include "army/army.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "rules/effect_template.h"
#include "world/map_pos.h"
#include "world/test_data_switch.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

using namespace unit_kinds;

// Effect names by template kind 0 and 1, counted over the units.
struct EffectSummary {
    // Each index holds one template kind and maps an effect name to the number of effects with
    // that name. A unit with two effects of the same name adds two. Because std::map is used, the
    // panel lists the names in alphabetical order.
    std::map<std::string, int> byKind[2];

    void add(const UnitList& units) {
        for (const Unit* unit : units)
            for (const qvx::Effect& effect : unit->effects.effects) {
                // getTemplate can throw InvalidEffectIdException. Such an effect is left out, and
                // the remaining effects of the unit are still counted.
                try {
                    const qvx::EffectTemplate& effectTemplate = effect.getTemplate();
                    if (effectTemplate.kind == 0 || effectTemplate.kind == 1)
                        ++byKind[effectTemplate.kind][effectTemplate.name];
                } catch (const qvx::InvalidEffectIdException&) {
                    // an entry without a kind has nothing to show
                }
            }
    }
    bool empty() const { return byKind[0].empty() && byKind[1].empty(); }
};

// Example: gold 3 and mana 2 give "3 gold / 2 mana", gold 3 and mana 0 give "3 gold". Zero or
// negative values count as no upkeep.
std::string upkeep_text(int gold, int mana) {
    if (gold <= 0 && mana <= 0)
        return "none";
    std::string text;
    if (gold > 0)
        text += std::to_string(gold) + " gold";
    if (gold > 0 && mana > 0)
        text += " / ";
    if (mana > 0)
        text += std::to_string(mana) + " mana";
    return text;
}

// The picture type a unit votes for.
int picture_vote(const Unit* unit) {
    // The slave types are checked before the race, and the race before the summoned and undead
    // tests. So a summoned human still votes 3, and only units of other races fall through to 9,
    // 10, 17 or the fallback 8.
    if (unit->type == kHumanSlave)
        return 18;
    if (unit->type == kDwarvenSlave)
        return 19;
    switch (unit->race) {
    case kHuman:
        return 3;
    case kDwarf:
        return 4;
    case kGriffonRace:
        return 11;
    case kArachnid:
        return 13;
    case kDogRace:
        return 14;
    case kHawkRace:
        return 15;
    default:
        break;
    }
    if (unit->summoned)
        return 9;
    if (unit->isUndead())
        return 10;
    if (unit->race == kHalfling)
        return 17;
    return 8;
}

}  // namespace

// Carts show no Selected row and stop after Food, which shows the army's own food. Other armies
// show sums over the selected units only.
void Army::describe(InfoTable& table) const {
    const UnitList chosen = getSelectedUnits();
    const int n = static_cast<int>(chosen.size());
    if (kind != kCart) {
        table.addCountsRow("Selected:", n, getUnitCount());
        table.addEmptyRow();
    }
    table.addNumberRow("Moves:", getMinSelectedMoves());
    const int energy = getMinSelectedEnergy();
    // getMinSelectedEnergy returns kTirelessEnergy when no selected unit has a lower maximum, so
    // the row is hidden for an all-tireless or empty selection.
    if (energy < kTirelessEnergy)
        table.addNumberRow("Energy:", energy);
    table.addEmptyRow();
    if (kind == kCart) {
        table.addNumberRow("Food:", food);
        return;
    }
    // The stat codes are those of SumUnitStat: 0 is food, 5 is armour total and 1 is arrows.
    table.addTextRow("Food:", std::to_string(sum_unit_stat(chosen, 0, 0)) + " ration(s)");
    table.addNumberRow("Armour:", sum_unit_stat(chosen, 5, 0));
    table.addNumberRow("Arrows:", sum_unit_stat(chosen, 1, 0));
    const int heavy = count_heavy_armour_units(chosen, 0);
    table.addPairRow("Heavy/Light:", heavy, n - heavy);
    const int wounded = count_wounded_units(chosen, 0);
    table.addPairRow("Healthy/Wounded:", n - wounded, wounded);
    // Stat 7 is upkeep. Gold is summed over units whose race does not pay in mana, which includes
    // units with no race record. Mana is summed over units whose race does.
    const int gold = sum_gold_upkeep_stat(chosen, 7, 0);
    const int mana = sum_mana_upkeep_stat(chosen, 7, 0);
    if (gold > 0 || mana > 0)
        table.addTextRow("Upkeep:", upkeep_text(gold, mana));
    else
        table.addRow("Upkeep:", upkeep_text(gold, mana));
    const int upgrades = count_armour_upgrades(chosen, 0);
    if (upgrades > 0)
        table.addNumberRow("Ready for promotion:", upgrades, 1);
    table.addEmptyRow();
    if (getStealth() > 0) {
        table.addLabelRow("Invisible", 1);
        table.addEmptyRow();
    }
    EffectSummary summary;
    summary.add(chosen);
    if (!summary.empty()) {
        table.addLabelRow("Summary of effects:");
        table.setRowStyle(1);
        // Kind 0 effects are listed before kind 1 effects, and the style argument is the kind plus
        // one. A count of 1 reads "1 unit", and any other count reads "N units".
        for (int effectKind = 0; effectKind < 2; ++effectKind)
            for (const auto& entry : summary.byKind[effectKind])
                table.addRow(entry.first, std::to_string(entry.second) + (entry.second == 1 ? " unit" : " units"),
                             effectKind + 1);
        table.addEmptyRow();
    }
    if (show_test_data) {
        table.addPairRow("x,y", x, y);
        table.addNumberRow("id", id);
    }
}

void Army::describeForeign(InfoTable& table) const {
    static const char* const sizeWords[] = {"Scout", "Several", "Pack", "Lots", "Army"};
    table.addLabelRow("Player " + std::to_string(owner));
    // getSizeClass returns 0 to 4 through size_class_of_count, which matches the five words.
    table.addLabelRow(sizeWords[getSizeClass()]);
    if (show_test_data)
        table.addNumberRow("id", id);
}

// The machine kinds decide first. Next come the fixed rules in this order: the first unit is a
// wolf, any dark hero, any pegasus, the first unit is a crow, and a transport of kind 1. Only then
// do the units vote.
int Army::getPictureType() const {
    if (kind == kCart)
        return 0;
    if (kind == kSiegeEngine)
        return 1;
    if (kind == kSecondCart)
        return 2;
    const UnitList units = getUnits();
    if (!units.empty() && units.front()->race == kWolfRace)
        return 7;
    if (units_include_type(units, kDarkHero))
        return 6;
    if (units_include_type(units, kPegasus))
        return 12;
    if (!units.empty() && units.front()->race == kCrowRace)
        return 16;
    if (transport && transport->kind == 1)
        return 20;
    std::map<int, int> votes;
    for (const Unit* unit : units)
        votes[picture_vote(unit)] += unit->size + 1;
    // This is reached only when the army has no units and no earlier rule applied; the human
    // picture is used.
    if (votes.empty()) {
        ZUL_LOG_ERROR("Army::getPictureType")
            << zul::Format("Army::getPictureType() -> mm is empty() [army : %1%] ") % id;
        return 3;
    }
    // Example: votes {3: 4, 8: 4} give best 8, and {3: 5, 8: 4} give best 3. votes[best] always
    // names an existing key, so no entry is added.
    int best = votes.begin()->first;
    for (const auto& vote : votes)  // ascending types: a later equal total wins the tie
        if (vote.second >= votes[best])
            best = vote.first;
    return best;
}

std::string Army::getPictureName() const { return pictureNameOf(getPictureType(), getSizeClass()); }

// Size classes 0 to 4 become the suffixes 1 to 5. Types 0, 1, 2 and 20 ignore the size. Types 7
// and 14 share the wolf pictures. Type 5 and any unlisted type give an empty name.
std::string Army::pictureNameOf(int type, int sizeClass) {
    const std::string n = std::to_string(sizeClass + 1);
    switch (type) {
    case 0:
        return "cart_army_1";
    case 1:
        return "catapult_army_1[0]";
    case 2:
        return "cart_army_1a";
    case 3:
        return "human_army_" + n;
    case 4:
        return "dwarven_army_" + n;
    case 6:
        return "emperor_army_" + n;
    case 7:
    case 14:
        return "wolf_army_" + n;
    case 8:
        return "orc_army_" + n;
    case 9:
        return "demon_army_" + n;
    case 10:
        return "undead_army_" + n;
    case 11:
        return "griffon_army_" + n;
    case 12:
        return "pegasus_army_" + n;
    case 13:
        return "spider_army_" + n;
    case 15:
        return "hawk_army_" + n;
    case 16:
        return "crow_army_" + n;
    case 17:
        return "halfling_army_" + n;
    case 18:
        return "human_slave_army_" + n;
    case 19:
        return "dwarven_slave_army_" + n;
    case 20:
        return "ship_army_1";
    default:
        return "";
    }
}

// Garrisons and armies aboard a transport leave the cell picture alone. So does an empty name from
// pictureNameOf or a missing map cell.
void Army::updateMapPicture() {
    if (isGarrisonHere() || aboard)
        return;
    const std::string name = getPictureName();
    if (name.empty())
        return;
    if (MapPos* cell = getMapPos())
        cell->army_picture = name;
}
