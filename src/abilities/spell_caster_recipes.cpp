#include "abilities/spell_caster_recipes.h"

#include "abilities/spell_caster.h"
#include "world/player.h"
#include "zul/log.h"

namespace qvx {

namespace {

struct CasterRecipe {
    std::int32_t power;
    std::int32_t maxPower;
    std::int32_t castingPoints;  // also the maximum
};

// By book serial.
constexpr CasterRecipe kRecipes[] = {
    {2, 4, 10},  // Black Spellbook
    {2, 4, 10},  // White Spellbook
    {2, 4, 10},  // Pegasus Spellbook
    {2, 4, 10},  // Book of Dark Magic
    {5, 6, 50},  // Book of Grim Steward
    {4, 5, 20},  // Book of Lich
    {4, 5, 20},  // Book of Necromancer
    {2, 4, 10},  // Book of Dwarven Shaman
};

}  // namespace

void createspellcaster(int bookSerial, int unitId, std::int32_t& casterIndex) {
    const bool knownBook =
        bookSerial >= 0 && bookSerial < static_cast<int>(sizeof kRecipes / sizeof kRecipes[0]);
    SpellCaster* caster = knownBook ? SpellCaster::newItem(current_player) : nullptr;
    if (caster == nullptr) {
        ZUL_LOG_INFO("qvx::createspellcaster") << "ERROR: createspellcaster failed!";
        return;
    }
    const CasterRecipe& recipe = kRecipes[bookSerial];
    caster->power = recipe.power;
    caster->maxPower = recipe.maxPower;
    caster->castingPoints = recipe.castingPoints;
    caster->maxCastingPoints = recipe.castingPoints;
    caster->spareId = -1;
    caster->unitId = unitId;
    caster->bookSerial = bookSerial;
    caster->spareValue = 0;
    caster->castedMagic.clear();
    casterIndex = caster->id;
}

}  // namespace qvx
