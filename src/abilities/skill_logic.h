// What a unit's skill does when it is used, learnt or unlearnt. Each logic class has exactly
// one shared instance, found by name in skill_logic_registry; a skill record names its logic
// in its "impl" tag.
#ifndef QV_ABILITIES_SKILL_LOGIC_H
#define QV_ABILITIES_SKILL_LOGIC_H

#include <string>

#include "zul/has_static_instance.h"
#include "zul/point.h"

class Unit;
class Army;

namespace qvx {
class SkillState;
}

// The result of one use of a skill.
struct SkillUseInfo {
    SkillUseInfo(int code_, bool flag_, int value_) : code(code_), flag(flag_), value(value_) {}

    // 0 done; 1 tried without success (charged like a success, but no deeds); 2 not possible
    // (nothing charged). Any other value counts as 1.
    int code;
    // For the player; empty when the logic has nothing to say.
    std::string message;
    // The skill used, filled in by the skill record after the logic has run.
    int skillId = 0;
    // Set by a logic that raised the skill's level during this use.
    bool flag;
    int value;
};

// Who uses a skill, where and why.
struct SkillUseContext {
    Unit* unit = nullptr;
    // The unit's army; none in battle.
    Army* army = nullptr;
    // The army's cell; (0, 0) in battle.
    zul::Point position;
    // 0 battle, 1 start of turn, 2 after a move, 4 user command.
    int occasion = 0;
    // Used in a battle that runs without lasting effects (the advisor's simulations, replays):
    // no deeds are recorded for the owner.
    bool simulated = false;
};

namespace qvx {

class SkillLogic {
public:
    // Carries out one use for context.unit, whose state of the skill is given.
    virtual SkillUseInfo use(const SkillUseContext& context, SkillState& state) = 0;
    // Called once when a unit gains the skill; nothing by default.
    virtual void learn(Unit* unit);
    // Called when a unit loses the skill; nothing by default.
    virtual void unlearn(Unit* unit);

protected:
    SkillLogic() = default;
    // The instances live until the process ends; nobody deletes one through this base.
    ~SkillLogic() = default;
};

}  // namespace qvx

// Declares the logic class qvx::Name: a SkillLogic with its one shared instance (Name::instance())
// and its own use, written in its family's source file. Used inside namespace qvx.
#define QV_SKILL_LOGIC(Name)                                                          \
    class Name final : public SkillLogic, public zul::HasStaticInstance<Name> {      \
    public:                                                                          \
        SkillUseInfo use(const SkillUseContext& context, SkillState& state) override; \
                                                                                     \
    private:                                                                         \
        friend class zul::HasStaticInstance<Name>;                                   \
        Name() = default;                                                            \
    }

#endif
