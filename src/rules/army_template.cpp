/*
 * Reads army template XML into ArmyTemplate records and hands each record to
 * produce_army_templates. The file's "army" elements are read directly. Its "batch" elements are
 * read as a shared template that each member army copies and overlays. Both kinds are first
 * filtered by difficulty. Every record is read before any is produced, so a read that throws
 * produces no army at all. Unit entries start from their type's unit template, may be reshaped by
 * the file's own template, and are copied "num" times.
 */
#include "rules/army_template.h"

#include <algorithm>
#include <exception>

#include "app/common/army_services.h"
#include "app/common/xml_util.h"
#include "rules/set_files.h"
#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "rules/xmlloaders.h"
#include "world/game_play_settings.h"
#include "world/player.h"
#include "zul/log.h"

namespace qvx {

namespace {

// A traded map's file asks for at most this many copies of one unit (an army holds 20).
constexpr int kMaxUnitCopies = 20;

// Appends copies of one unit entry to the record. The count comes from "num" and is 1 when that
// tag is absent; a count of 0 or below appends nothing.
void read_unit_entry(const zul::xml::XmlElementPtr& element, ArmyTemplate& record,
                     const zul::xml::XmlElementPtr& skillsets,
                     const zul::xml::XmlElementPtr& effectsets) {
    const char* const where = "qvx::load_army_template_from_node";
    std::string typeName;
    if (!try_read_child_string(element, "type", typeName)) {
        ZUL_LOG_INFO(where) << "army template unit without type: skipped";
        return;
    }
    // A negative type means the name is not a known unit type.
    const int type = xmlloaders::StringToUnitType(typeName);
    if (type < 0) {
        ZUL_LOG_INFO(where) << "failed to load army template unit type: " << typeName;
        return;
    }
    ArmyTemplateUnit entry;
    // Starts from a copy of the type's template; a "template" child then reads over that copy,
    // with the skill and effect set elements passed along.
    entry.unitTemplate = get_unit_template(type);
    if (const zul::xml::XmlElementPtr own = element->findChild("template"))
        xmlloaders::read_unit_template(entry.unitTemplate, own, skillsets, effectsets);
    try_read_child_string(element, "name", entry.name);
    int count = 1;
    try_read_child_int(element, "num", count);
    if (count > kMaxUnitCopies) {
        ZUL_LOG_INFO(where) << "army template unit " << typeName << ": num " << count
                            << " counts as " << kMaxUnitCopies;
        count = kMaxUnitCopies;
    }
    // With num 3 the record gains three identical entries, all with the same name and template.
    for (int i = 0; i < count; ++i)
        record.units.push_back(entry);
}

// A difficulty read from the element, "any" without one.
GameDifficulty difficulty_of(const zul::xml::XmlElementPtr& element) {
    GameDifficulty difficulty(GameDifficulty::eAny);
    difficulty.readFrom(element);
    return difficulty;
}

}  // namespace

void load_army_template_from_node(const zul::xml::XmlElementPtr& element, ArmyTemplate& record,
                                  const zul::xml::XmlElementPtr& skillsets,
                                  const zul::xml::XmlElementPtr& effectsets) {
    // A null element leaves the record untouched.
    if (!element)
        return;
    // Each tag overwrites its field only when present. A batch member therefore keeps every value
    // of the base it was copied from unless it names that value again.
    try_read_child_int(element, "player", record.player);
    try_read_child_int(element, "x", record.position.x);
    try_read_child_int(element, "y", record.position.y);
    try_read_child_int(element, "id", record.id);
    try_read_child_string(element, "taskForceId", record.taskForceId);
    try_read_child_int(element, "homex", record.home.x);
    try_read_child_int(element, "homey", record.home.y);
    try_read_child_int(element, "crtfood", record.crtfood);
    try_read_child_bool(element, "transferObj", record.transferObj);
    std::string text;
    // innerArmy and ambush turn on only for the exact text "true"; canCommand stays on for any
    // text but "false".
    if (try_read_child_string(element, "innerArmy", text))
        record.innerArmy = text == "true";
    if (try_read_child_string(element, "canCommand", text))
        record.canCommand = text != "false";
    if (try_read_child_string(element, "ambush", text))
        record.ambush = text == "true";
    // Any other type text leaves the kind as it was.
    if (try_read_child_string(element, "type", text)) {
        if (text == "eFoodCart")
            record.kind = 1;
        else if (text == "eSiegeWeapon")
            record.kind = 3;
    }
    for (const zul::xml::XmlElementPtr& unit : element->find_children("unit"))
        read_unit_entry(unit, record, skillsets, effectsets);
}

bool load_army_templates_from_root(const zul::xml::XmlElementPtr& root,
                                   const GameDifficulty* difficulty) {
    const char* const where = "qvx::load_army_templates_from_root";
    // Without a difficulty the game counts as eAny when each element's difficulty is matched.
    const GameDifficulty game = difficulty != nullptr ? *difficulty : GameDifficulty(GameDifficulty::eAny);
    if (!root)
        return true;
    // The parsers live in this scope, so the skill and effect set elements they returned stay
    // usable for the whole loop.
    zul::xml::SimpleXmlParser skillsetParser;
    zul::xml::SimpleXmlParser effectsetParser;
    const zul::xml::XmlElementPtr skillsets = parse_skillsets_file(skillsetParser);
    const zul::xml::XmlElementPtr effectsets = parse_effectsets_file(effectsetParser);
    // Records are collected here and produced only after both loops finish; a throw part way
    // through leaves this vector unproduced.
    std::vector<ArmyTemplate> templates;
    try {
        for (const zul::xml::XmlElementPtr& army : root->find_children("army")) {
            if (!difficulty_of(army).matches(game))
                continue;
            ArmyTemplate record;
            load_army_template_from_node(army, record, skillsets, effectsets);
            templates.push_back(record);
        }
        for (const zul::xml::XmlElementPtr& batch : root->find_children("batch")) {
            // Only the batch's own difficulty is checked; its member armies are not filtered one
            // by one.
            if (!difficulty_of(batch).matches(game))
                continue;
            // The batch's "template" is read once. Every "army" in the batch starts as a copy of
            // it and reads its own tags over it. For example, a base with two units and an army
            // with one unit gives that army three units, the base's two first.
            const zul::xml::XmlElementPtr baseElement = batch->findChild("template");
            if (!baseElement) {
                ZUL_LOG_INFO(where) << "army template batch without template: skipped";
                continue;
            }
            ArmyTemplate base;
            load_army_template_from_node(baseElement, base, skillsets, effectsets);
            for (const zul::xml::XmlElementPtr& army : batch->find_children("army")) {
                ArmyTemplate record = base;
                load_army_template_from_node(army, record, skillsets, effectsets);
                templates.push_back(record);
            }
        }
    } catch (const std::exception& fault) {
        ZUL_LOG_ERROR(where) << "army templates not loaded: " << fault.what();
        return false;
    }
    for (const ArmyTemplate& record : templates) {
        // A slot left out of the game ("None") gets no army: its castles went neutral.
        const Player* owner = PlayerUtil::getPlayerById(record.player);
        if (owner != nullptr && !owner->isNeutral() && !owner->isActive()) {
            ZUL_LOG_INFO(where) << "army template of inactive player " << record.player << ": skipped";
            continue;
        }
        produce_army_templates(record);
    }
    return true;
}

bool load_army_templates_from_xml(const std::string& path, const GameDifficulty* difficulty) {
    zul::xml::SimpleXmlParser parser;
    return load_army_templates_from_root(RunParser(parser, path.c_str()), difficulty);
}

bool load_army_templates_from_string(const std::string& path, const GameDifficulty* difficulty) {
    const std::string copy = path;
    return load_army_templates_from_xml(copy, difficulty);
}

std::string army_template_path_for_map(const std::string& mapFile) {
    // Cuts at the first dot: "maps/hill.map" gives "maps/hill.wat". A name without a dot keeps all
    // of its text and gains ".wat".
    return mapFile.substr(0, mapFile.find('.')) + ".wat";
}

bool load_army_templates_for_map(const std::string& mapFile) {
    ZUL_LOG_INFO("qvx::load_army_templates_for_map") << "load_army_templates_from_xml()";
    return load_army_templates_from_xml(army_template_path_for_map(mapFile), nullptr);
}

// With no current player the template belongs to player 0; this initialiser takes the place of the
// member's default.
ArmyTemplate::ArmyTemplate() : player(current_player != nullptr ? current_player->getId() : 0) {}

}  // namespace qvx
