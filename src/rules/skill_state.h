// One skill held by a unit or listed in a skill set: which skill, at what level, and its
// cooldown and status. Races and unit templates list SkillStateData; a unit's skill set holds
// SkillState. Copying between the two copies the six fields.
#ifndef QV_RULES_SKILL_STATE_H
#define QV_RULES_SKILL_STATE_H

#include <string>

#include "rules/skill_enums.h"
#include "rules/xml_readable.h"

namespace qvx {

class SkillStateData : public XmlReadable {
public:
    SkillStateData() = default;
    SkillStateData(int level, int cooldown, int skillId, int status, bool innate,
                   std::string text);

    // Reads a "skill" or "noskill" entry of a skill set: the required "id" (a skill id name),
    // then the optional "level", "cooldown" (numbers), "status" (a status name; an unknown one
    // is ignored) and "innate" ("0" or "1"). A missing "id" throws
    // qvx::XmlTagNoFoundException, an unknown one qvx::BadXmlValueException; a number or
    // truth value that does not convert throws boost::bad_lexical_cast.
    void readFrom(const zul::xml::XmlElementPtr& element) override;

    // The skill's level; an entry of level 0 in a unit template's list takes the skill away.
    int level = 1;
    // Turns before the skill can be used again.
    int cooldown = 0;
    // The skill (1 to 102); 0 names none.
    int skillId = 0;
    // A SkillStatus.
    int status = eSkillEnabled;
    bool innate = false;
    // Carried with the entry (army templates put a task force id here).
    std::string text;
};

class SkillState : public SkillStateData {
public:
    using SkillStateData::SkillStateData;
    SkillState() = default;
    SkillState(const SkillStateData& data) : SkillStateData(data) {}  // NOLINT: lists convert

    // The turn passes: a running cooldown drops by one, and any status but eSkillDisabled
    // becomes eSkillEnabled again.
    void onNewTurn();
};

}  // namespace qvx

#endif
