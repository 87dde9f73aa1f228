/*
 * Builds skill entries, reads them from a skill set element and moves a held skill on by one turn.
 * readFrom fills the fields from the element's children and logs the id's text; onNewTurn is a
 * SkillState's step per turn.
 */
#include "rules/skill_state.h"

#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "zul/log.h"

namespace qvx {

SkillStateData::SkillStateData(int level_, int cooldown_, int skillId_, int status_,
                               bool innate_, std::string text_)
    : level(level_),
      cooldown(cooldown_),
      skillId(skillId_),
      status(status_),
      innate(innate_),
      text(std::move(text_)) {}

void SkillStateData::readFrom(const zul::xml::XmlElementPtr& element) {
    // The id is read first, so a missing or unknown id throws here, before the Info line reads its
    // text.
    read_child_enum(element, "id", skill_id_names, &skillId);
    ZUL_LOG_INFO("qvx::SkillStateData::readFrom")
        << "SkillStateData::readFrom() - " << element->findChild("id")->getText();
    try_read_child_int(element, "level", level);
    try_read_child_int(element, "cooldown", cooldown);
    try_read_child_enum(element, "status", skill_status_names, &status);
    try_read_child_bool(element, "innate", innate);
}

void SkillState::onNewTurn() {
    // Example: a cooldown of 2 becomes 1, then 0, and then stays 0.
    if (cooldown > 0)
        --cooldown;
    if (status != eSkillDisabled)
        status = eSkillEnabled;
}

}  // namespace qvx
