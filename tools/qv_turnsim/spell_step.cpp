/*
 * Gives each active, non-neutral player that has a capital free spell casters there, then lets a
 * player's casters cast during its turn. Casting works through the global selected_army, which is
 * set to the caster's army for the unit's whole spell loop and cleared afterwards. The army's cell
 * is read before each cast because the army may move or vanish while the spell's events are
 * processed.
 */
#include "qv_turnsim/spell_step.h"

#include <ostream>
#include <vector>

#include "abilities/spell.h"
#include "abilities/spell_book.h"
#include "abilities/spell_caster.h"
#include "abilities/spell_force.h"
#include "army/army.h"
#include "army/unit.h"
#include "sites/city.h"
#include "sites/production_events.h"
#include "world/map_queries.h"
#include "world/player.h"

namespace turnsim {

namespace {

// The unit types of the casters a side is given.
std::vector<int> caster_types(const Player& player) {
    if (player.isMen())
        return {6, 78, 62};  // healer, white mage, pegasus
    if (player.isDwarves())
        return {64};  // dwarven shaman
    if (player.isDark())
        return {29, 40, 41, 71, 72};  // Grim Steward, dark knight, dark mage, necromancer, lich
    return {};
}

}  // namespace

// The printed count covers every unit of the player that has a spell caster, including any it had
// before. A player without a capital is skipped and gets no entry.
void give_casters(std::ostream& out) {
    out << "casters:";
    const char* separator = " ";
    for (Player* player : Player::list) {
        if (player == nullptr || !player->isActive() || player->isNeutral())
            continue;
        City* capital = player->getCapital();
        if (capital == nullptr)
            continue;
        for (const int type : caster_types(*player)) {
            UnitTypeProduceEvent party(type, 1, capital, move_walking, true);
            // The event is marked free before it runs, so the party is made without cost.
            party.free = true;
            party.forceExecute();
        }
        int casters = 0;
        for (const Unit* unit : PlayerUtil::getPlayerUnits(*player))
            casters += unit->getSpellCaster() != nullptr ? 1 : 0;
        out << separator << "player " << player->getId() << " " << casters;
        separator = ", ";
    }
    out << "\n";
}

void cast_spells(std::ostream& out) {
    if (current_player == nullptr)
        return;
    int casters = 0;
    int cast = 0;
    int tookEffect = 0;
    for (Unit* unit : PlayerUtil::getPlayerUnits(*current_player)) {
        qvx::SpellCaster* caster = unit->isInUse() ? unit->getSpellCaster() : nullptr;
        const qvx::SpellBook* book = caster != nullptr ? caster->getBook() : nullptr;
        if (book == nullptr || unit->army == nullptr)
            continue;
        ++casters;
        Army* army = unit->army;
        selected_army = army;
        qvx::SpellMap castable;
        qvx::select_castable_spells(*book, *caster, castable);
        for (const auto& entry : castable) {
            // The points are read before the cast so that a drop afterwards shows the effect was
            // taken, for example 10 before and 6 after.
            const int points = caster->castingPoints;
            if (!caster->castGlobalSpell(entry.first.c_str()))
                continue;
            ++cast;
            const zul::Point cell = army->getPosition();
            // The first pass runs without a cell. Any events still queued then get a second pass
            // at the army's cell, standing for a click there.
            qvx::spell_force().processEvents(qvx::GlobalMagicHandler());
            if (qvx::spell_force().size() != 0)
                qvx::spell_force().processEvents(qvx::GlobalMagicHandler(cell));
            // A cast's points are taken when its effect succeeds; a failed one costs nothing,
            // so the caster tries its next spell.
            if (!unit->isInUse() || caster->castingPoints < points) {
                // A unit that left use also ends its loop but is not counted as an effect taken.
                tookEffect += unit->isInUse() ? 1 : 0;
                break;
            }
        }
        selected_army = nullptr;
    }
    // A player with no casters prints no line.
    if (casters > 0)
        out << "  spells of player " << current_player->getId() << ": " << cast << " cast, "
            << tookEffect << " took effect\n";
}

}  // namespace turnsim
