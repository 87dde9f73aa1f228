/*
 * Implements the effect set over a plain vector of entries, each mapped to its kind through
 * find_effect_template. push consults the kind's test, stacking rule and push action. purge runs
 * the kind's purge action and erases the entries. The turn hooks run new-turn actions and age
 * entries toward expiry. Actions may themselves push or purge on the same unit.
 */
#include "rules/effect_set.h"

#include <algorithm>

#include "army/unit.h"
#include "rules/effect_template.h"
#include "zul/log.h"

namespace qvx {

const EffectTemplate& Effect::getTemplate() const { return find_effect_template(effectId); }

Effect* EffectSet::find(int effectId) {
    for (Effect& effect : effects)
        if (effect.effectId == effectId)
            return &effect;
    return nullptr;
}

const Effect* EffectSet::find(int effectId) const {
    // Shares the search with the non-const find; the entry comes back const, so nothing is changed
    // through it.
    return const_cast<EffectSet*>(this)->find(effectId);
}

bool EffectSet::push(Unit& unit, const Effect& effect) {
    const EffectTemplate& kind = find_effect_template(effect.effectId);
    if (kind.pushTest != nullptr && !kind.pushTest(unit))
        return false;

    // Stacking is decided on the first held entry. kRefuse stops here, kRaiseLevel raises that
    // entry, and any other rule falls through and appends a second entry.
    Effect* held = find(effect.effectId);
    if (held != nullptr && kind.stacking == EffectTemplate::kRefuse)
        return false;
    if (held != nullptr && kind.stacking == EffectTemplate::kRaiseLevel) {
        // A repeated push of a raising kind runs the push action again; each further mushroom, for
        // example, rolls its draws anew.
        ++held->level;
        if (kind.pushAction != nullptr)
            kind.pushAction(unit);
        return true;
    }
    ZUL_LOG_INFO("qvx::EffectSet::push") << "EffectSet::push() - " << kind.name;
    // The push action runs before the entry is appended, so the action does not yet find the
    // effect in the set.
    if (kind.pushAction != nullptr)
        kind.pushAction(unit);
    effects.push_back(effect);
    return true;
}

void EffectSet::purge(Unit& unit, int effectId) {
    // Checked first so the purge action never runs for an effect that is not held.
    if (!has(effectId))
        return;
    find_effect_template(effectId).onPurge(unit);
    effects.erase(std::remove_if(effects.begin(), effects.end(),
                                 [effectId](const Effect& e) { return e.effectId == effectId; }),
                  effects.end());
}

void EffectSet::onNewTurn(Unit& unit) {
    // Captured before any action runs. When an action deletes the unit, the loop stops, so entries
    // of a freed unit are not touched.
    const bool wasInUse = unit.isInUse();
    // An action may push or purge entries, so the count is read again after every entry.
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const EffectTemplate& kind = effects[i].getTemplate();
        if (kind.newTurnAction != nullptr)
            kind.newTurnAction(unit);
        ZUL_LOG_INFO("qvx::EffectSet::onNewTurn") << "EffectSet::influence() - " << kind.name;
        if (wasInUse && !unit.isInUse())
            return;
    }
}

void EffectSet::onEndOfTurn(Unit& unit) {
    // Ids are gathered first and purged afterwards, because purge erases from the vector being
    // walked. With duration 3, age reaches 3 at the third end of turn and the entry goes. A
    // repeated id purges once; the second call finds nothing held.
    std::vector<int> expired;
    for (Effect& effect : effects) {
        ++effect.age;
        const int duration = effect.getTemplate().duration;
        // A duration of -1 never expires.
        if (duration != -1 && effect.age >= duration)
            expired.push_back(effect.effectId);
    }
    for (int effectId : expired)
        purge(unit, effectId);
}

void EffectSet::collectByPersistence(int persistent,
                                     std::vector<const EffectTemplate*>& out) const {
    for (const Effect& effect : effects) {
        const EffectTemplate& kind = effect.getTemplate();
        if (kind.persistent == persistent)
            out.push_back(&kind);
    }
}

}  // namespace qvx
