// Every skill logic by its name ("DummyLogic", "FirstAidLogic" ...): the table that skill
// records resolve their "impl" tag in. Complete before the program's main code runs; read-only
// afterwards.
#ifndef QV_ABILITIES_SKILL_LOGIC_REGISTRY_H
#define QV_ABILITIES_SKILL_LOGIC_REGISTRY_H

#include <map>
#include <string>

namespace qvx {
class SkillLogic;
}

extern std::map<std::string, qvx::SkillLogic*> skill_logic_registry;

#endif
