// The effects on a unit (blessed, poisoned, mounted ...): one entry per effect, kept in an
// effect set in the order they were added. Pushing follows the kind's stacking rule; entries
// age at the end of the owner's turn and expire when their age reaches the kind's duration;
// the kinds' new-turn actions run at the owner's new turn (effect_template.h).
//
//     unit.effects.push(unit, qvx::Effect(ePoisoned, 1));  // false when refused
//     unit.effects.onEndOfTurn(unit);                      // ages and expires
#ifndef QV_RULES_EFFECT_SET_H
#define QV_RULES_EFFECT_SET_H

#include <cstdint>
#include <vector>

class Unit;

namespace qvx {

struct EffectTemplate;

// One effect on a unit. Saved as its six values in this order.
struct Effect {
    Effect() = default;
    // A new entry of a unit's own: origin 0, duration kind 2, no source, age 0.
    Effect(int effectId_, int level_) : effectId(effectId_), level(level_) {}

    // The template of effectId; throws qvx::InvalidEffectIdException for an id without one.
    const EffectTemplate& getTemplate() const;

    std::int32_t effectId = 0;
    std::int32_t origin = 0;        // 0 for effects a unit adds itself
    std::int32_t level = 0;
    std::int32_t durationKind = 2;  // 2 for effects a unit adds itself
    std::int32_t source = -1;       // -1 none
    std::int32_t age = 0;           // turns ended since it was added
};

class EffectSet {
public:
    // The first entry of the effect, or null.
    Effect* find(int effectId);
    const Effect* find(int effectId) const;
    // True when the set holds the effect at any level.
    bool has(int effectId) const { return find(effectId) != nullptr; }
    // The first entry's level, 0 when the effect is not held.
    int getLevel(int effectId) const {
        const Effect* effect = find(effectId);
        return effect == nullptr ? 0 : effect->level;
    }

    // Adds the entry by its kind's rules: a failed push test refuses it; an effect not yet held
    // is appended after the kind's push action; one already held is refused, raised by one
    // level (the pushed level is not used) or appended again, as the kind stacks. True when
    // the set changed. Throws qvx::InvalidEffectIdException for an id without a kind.
    bool push(Unit& unit, const Effect& effect);
    // When the effect is held: the kind's purge action, then every entry of it is erased.
    void purge(Unit& unit, int effectId);
    // Runs the new-turn action of every entry in order. An action may delete the unit (rotten
    // flesh): once a unit that was in use is no longer, the rest is skipped.
    void onNewTurn(Unit& unit);
    // Every entry ages by one; those whose age reaches their kind's duration are purged.
    void onEndOfTurn(Unit& unit);
    // Appends the template of every entry whose kind's persistence is the value (a template
    // may stand more than once).
    void collectByPersistence(int persistent, std::vector<const EffectTemplate*>& out) const;

    std::vector<Effect> effects;
};

}  // namespace qvx

#endif
