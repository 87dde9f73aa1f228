// The logic of skills that act through other rules (terrain costs, battle bonuses and so on)
// rather than by being used: a use succeeds and changes nothing.
#ifndef QV_ABILITIES_DUMMY_LOGIC_H
#define QV_ABILITIES_DUMMY_LOGIC_H

#include "abilities/skill_logic.h"
#include "zul/has_static_instance.h"

namespace qvx {

class DummyLogic : public SkillLogic, public zul::HasStaticInstance<DummyLogic> {
public:
    SkillUseInfo use(const SkillUseContext& context, SkillState& state) override;

private:
    friend class zul::HasStaticInstance<DummyLogic>;
    DummyLogic() = default;
};

}  // namespace qvx

#endif
