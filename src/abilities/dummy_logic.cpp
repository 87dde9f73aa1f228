/*
 * Every use answers code 0 and touches neither context nor state.
 */
#include "abilities/dummy_logic.h"

namespace qvx {

SkillUseInfo DummyLogic::use(const SkillUseContext&, SkillState&) {
    return SkillUseInfo(0, false, 100);
}

}  // namespace qvx
