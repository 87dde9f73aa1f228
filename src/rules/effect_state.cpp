/*
 * Builds effect_kind_names from the same name list as the enum, so each set-file name maps to its
 * enumerator's value, and reads effect entries into EffectStateData.
 */
#include "rules/effect_state.h"

#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "zul/log.h"

#define QV_NAME_ENTRY(name, value) {#name, value},
const std::map<std::string, int> effect_kind_names = {QV_EFFECT_KIND_NAMES(QV_NAME_ENTRY)};
#undef QV_NAME_ENTRY

namespace qvx {

EffectStateData::EffectStateData(int level_, int effectId_, bool applied_)
    : level(level_), effectId(effectId_), applied(applied_) {}

void EffectStateData::readFrom(const zul::xml::XmlElementPtr& element) {
    read_child_enum(element, "id", effect_kind_names, &effectId);
    ZUL_LOG_INFO("qvx::EffectStateData::readFrom")
        << "EffectStateData::readFrom() - " << element->findChild("id")->getText();
    try_read_child_int(element, "level", level);
    // Without a "level" tag the level keeps its value (1 when default-built), so the entry is
    // applied.
    applied = level > 0;
}

}  // namespace qvx
