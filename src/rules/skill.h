// The rule record of one kind of unit skill, read once at start-up from
// "assets/balance/skills/unit_skills.xml" and shared by every unit that holds the skill. What
// the skill does is its logic's business (impl); the record says when it runs, what it costs
// and how often.
#ifndef QV_RULES_SKILL_H
#define QV_RULES_SKILL_H

#include <memory>
#include <string>
#include <vector>

#include "rules/skill_enums.h"
#include "rules/xml_readable.h"

class Unit;
struct SkillUseInfo;
struct SkillUseContext;

namespace qvx {

class SkillLogic;

class Skill : public XmlReadable {
public:
    // Fills the record from a "skill" element. Every field but "verb" is required: a missing
    // one throws qvx::XmlTagNoFoundException, a name its map does not hold (an "impl" naming
    // no logic too) qvx::BadXmlValueException, a number or truth value that does not convert
    // boost::bad_lexical_cast. The fields read before the failure keep their values.
    void readFrom(const zul::xml::XmlElementPtr& element) override;

    // "Global" or "Battle", "User Activated" or "Passive", "Not Stackable" or "Stackable",
    // joined by ", ".
    std::string describe() const;

    // Whether the unit could use the skill now, as use would decide before running the logic:
    // it holds the skill without a running cooldown and has the moves, and for a global skill
    // the energy (or is tireless). Logs and charges nothing.
    bool isUsableBy(const Unit& unit) const;
    // One use of the skill by context.unit: refused (code 2, "Skill is already used!") when
    // the unit does not hold it or its cooldown runs, refused ("Not enough moves or energy to
    // use a skill.") when the unit cannot pay; otherwise the logic runs. A use that was not
    // refused by the logic, by a unit in use, starts the cooldown and costs its moves and
    // (unless the unit is tireless) its energy; a successful one (code 0) also records the
    // skill's deeds for the unit's owner, unless it is used in a simulated battle. result is
    // filled and returned.
    SkillUseInfo& use(SkillUseInfo& result, const SkillUseContext& context) const;

    int id = 0;
    int type = eBattleSkill;            // SkillType
    int useType = eActiveSkill;         // SkillUseType
    int globalUse = eOnNewGlobalTurn;   // SkillGlobalUse: when it runs on the map
    int category = eUndefinedSkillCategory;
    int battleUse = eOnBattleStart;     // SkillBattleUse: when it runs in battle
    int stackable = eStackableSkill;    // SkillStacking
    int alignment = eNeutralAlignmentSkill;
    int behaviour = eOdinaryBehaviourSkill;
    std::string name;  // display name; skill sets are sorted by it
    std::string verb;
    std::string description;
    SkillLogic* impl = nullptr;  // shared, not owned
    int cooldown = 0;  // turns a unit waits after a use
    int epCost = 0;    // energy of a use; 65535 means all of the unit's maximum
    int mpCost = 0;    // move points of a use; 65535 means all of the unit's maximum
    static constexpr int kAllOfMaximum = 65535;
    int priority = 0;  // SkillPriorityValue
    bool visible = false;
};

using SkillTable = std::vector<std::shared_ptr<Skill>>;

// Reads "assets/balance/skills/unit_skills.xml" into table, replacing what it held: every
// "skill" child of the root, in document order. A missing or rootless file throws
// qvx::QuorvaneExceptionBase and leaves the table alone. A record that fails to read stops
// the load with its exception; the table then holds the records before it and the failed one.
void LoadUnitSkills(SkillTable* table);
// Empties the table at shut-down, with the lists worked out from it (all_skills_by_name,
// skill_ids_of_category).
void UnloadUnitSkills(SkillTable* table);

}  // namespace qvx

// The skill records, in file order.
extern qvx::SkillTable unit_skills;

// The record of unit_skills with that id: the one at place id - 1 when it has the id (the
// file lists them in id order), else the first with it; null when none has it.
qvx::Skill* find_skill(int id);

// Whether a's name comes before b's, byte by byte.
bool compare_skill_names(const qvx::Skill* a, const qvx::Skill* b);

// The ids 1 to 102 in order.
const std::vector<int>& all_skill_ids();
// The records of every id 1 to 102 that find_skill finds, sorted by name.
const std::vector<qvx::Skill*>& all_skills_by_name();
// The ids, in id order, of the records of a category.
const std::vector<int>& skill_ids_of_category(int category);

#endif
