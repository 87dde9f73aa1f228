// Effect kinds: what an effect on a unit does when it is pushed, purged or ages. One static
// EffectTemplate per kind, registered in effect_templates at start-up (35 kinds; ids 2, 5, 6,
// 11 to 22, 27, 28 and 31 have none) and read-only for the whole run.
#ifndef QV_RULES_EFFECT_TEMPLATE_H
#define QV_RULES_EFFECT_TEMPLATE_H

#include <exception>
#include <string>
#include <vector>

#include "rules/effect_state.h"

class Unit;

// The effect kinds that the set files cannot name (those they can are in EffectKind).
enum OtherEffectKind : int {
    eBerserkRageEffect = 3,
    eTerrifiedEffect = 7,
    eHungryEffect = 23,
    eMovedEffect = 24,
    eMushroomPoisonEffect = 25,
    eRedFlowerEffect = 26,
    eHealedEffect = 29,
    eCuredEffect = 30,
    eVenomBladesEffect = 32,
    eStoneSkinEffect = 33,
    eDarkHasteEffect = 36,
    eBardSongEffect = 38,
    eAliensInStackEffect = 39,
    eFoodSharingProtestEffect = 40,
    ePatriotEffect = 41,
    eNotOnFriendlyTerritoryEffect = 42,
    eDarkDomainEffect = 43,
    eFightingInHomelandEffect = 44,
    eInGarrisonEffect = 45,
};

namespace qvx {

// An effect id that names no effect kind.
class InvalidEffectIdException : public std::exception {
public:
    const char* what() const noexcept override { return "InvalidEffectIdException"; }
};

struct EffectTemplate {
    using UnitTest = bool (*)(Unit& unit);
    using UnitAction = void (*)(Unit& unit);

    // What pushing an effect the unit already has does.
    enum Stacking : int { kAddEntry = 0, kRefuse = 1, kRaiseLevel = 2 };
    enum Kind : int { kBeneficial = 0, kHarmful = 1, kNeutral = 2 };

    // Logs "Purge: <name>" and runs purgeAction, if any.
    void onPurge(Unit& unit) const;

    int id;
    int persistent;  // 1 outlives a battle; 0 removed when a battle ends
    int kind;        // Kind
    int stacking;    // Stacking
    std::string name;
    std::string description;
    UnitTest pushTest;         // may refuse a push; none accepts every push
    UnitAction pushAction;     // after every accepted push
    UnitAction purgeAction;    // when the effect is purged
    UnitAction newTurnAction;  // at every new turn of the owner
    int duration;              // turns until it expires; -1 never
};

}  // namespace qvx

// The 35 effect kinds in registration order.
extern const std::vector<const qvx::EffectTemplate*> effect_templates;

// The first registered template of the id; throws qvx::InvalidEffectIdException for an id
// without one.
const qvx::EffectTemplate& find_effect_template(int id);

#endif
