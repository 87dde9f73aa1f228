// The effects on a unit (blessed, poisoned, mounted ...): one entry per effect, kept in an
// effect set in the order they were added. This is the record and its read-only lookups;
// pushing, stacking and ageing belong to the effect rules.
#ifndef QV_RULES_EFFECT_SET_H
#define QV_RULES_EFFECT_SET_H

#include <cstdint>
#include <vector>

namespace qvx {

// One effect on a unit. Saved as its six values in this order.
struct Effect {
    std::int32_t effectId = 0;
    std::int32_t origin = 0;        // 0 for effects a unit adds itself
    std::int32_t level = 0;
    std::int32_t durationKind = 2;  // 2 for effects a unit adds itself
    std::int32_t source = -1;       // -1 none
    std::int32_t age = 0;           // turns ended since it was added
};

class EffectSet {
public:
    // True when the set holds the effect at any level.
    bool has(int effectId) const { return find(effectId) != nullptr; }
    // The effect's level, 0 when it is not held.
    int getLevel(int effectId) const {
        const Effect* effect = find(effectId);
        return effect == nullptr ? 0 : effect->level;
    }

    std::vector<Effect> effects;

private:
    const Effect* find(int effectId) const {
        for (const Effect& effect : effects)
            if (effect.effectId == effectId)
                return &effect;
        return nullptr;
    }
};

}  // namespace qvx

#endif
