// One effect listed in an effect set, and the names by which effect sets name effects.
#ifndef QV_RULES_EFFECT_STATE_H
#define QV_RULES_EFFECT_STATE_H

#include <map>
#include <string>

#include "rules/xml_readable.h"

// The effects that the set files can name; the other effect kinds have no name there.
#define QV_EFFECT_KIND_NAMES(X)                                                            \
    X(eBlessed, 0) X(eCursed, 1) X(eDeathWeakness, 4) X(eInspiredByHeroEffect, 8)          \
    X(ePoisoned, 9) X(eDiseased, 10) X(eLimitedServiceEffect, 34)                          \
    X(eRetreatOnAttackEffect, 35) X(eUpkeepNotReceivedEffect, 37) X(eImprisonedEffect, 46) \
    X(eMountedEffect, 47) X(eDismountedEffect, 48) X(eManaUpkeepNotReceivedEffect, 49)     \
    X(eRottenFleshEffect, 50) X(eServesForIdeaEffect, 51) X(eInvisibilityEffect, 52)

#define QV_ENUMERATOR(name, value) name = value,
enum EffectKind : int { QV_EFFECT_KIND_NAMES(QV_ENUMERATOR) };
#undef QV_ENUMERATOR

// One past the last effect id: names no effect.
constexpr int no_effect_id = 53;

// Effect name to effect id, exact and case-sensitive ("ePoisoned" -> 9).
extern const std::map<std::string, int> effect_kind_names;

namespace qvx {

class EffectStateData : public XmlReadable {
public:
    EffectStateData() = default;
    EffectStateData(int level, int effectId, bool applied);

    // Reads an "effect" or "noeffect" entry of an effect set: the required "id" (an effect
    // name) and the optional "level". An entry of level 0 or less is not applied: applying the
    // list takes that effect away. A missing "id" throws qvx::XmlTagNoFoundException, an
    // unknown one qvx::BadXmlValueException, a level that is not a number
    // boost::bad_lexical_cast.
    void readFrom(const zul::xml::XmlElementPtr& element) override;

    bool isApplied() const { return applied; }

    int level = 1;
    int effectId = no_effect_id;
    // True: applying the list gives the unit this effect; false: it takes it away.
    bool applied = true;
};

}  // namespace qvx

#endif
