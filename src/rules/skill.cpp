/*
 * Loads the skill records from the balance XML file into the global unit_skills table and answers
 * lookups on it: one record by id, every id, every record in name order, and the ids of a
 * category. find_skill tries the slot at id - 1 before it walks the table. The name list and the
 * category lists are built on their first call and hold pointers and ids taken from the table, so
 * loading and unloading empty them before the table is cleared. An empty list is built again on
 * its next call.
 */
#include "rules/skill.h"

#include <algorithm>
#include <map>

#include "abilities/skill_logic_registry.h"
#include "app/common/xml_util.h"
#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "world/exceptions.h"
#include "zul/log.h"

// Records are held by shared_ptr, so the raw pointers that find_skill hands out stay valid until
// the table is cleared or loaded again.
qvx::SkillTable unit_skills;

namespace {

const char* const unit_skills_path = "assets/balance/skills/unit_skills.xml";

// Lists worked out from the table; emptied whenever the table is loaded again, since they
// point into it.
std::vector<qvx::Skill*> skills_by_name;
// Keyed by category value; skill_ids_of_category adds a key for every category it is asked about.
std::map<int, std::vector<int>> ids_by_category;

void forget_derived_lists() {
    skills_by_name.clear();
    ids_by_category.clear();
}

}  // namespace

namespace qvx {

void Skill::readFrom(const zul::xml::XmlElementPtr& element) {
    read_child_enum(element, "id", skill_id_names, &id);
    read_child_enum(element, "type", skill_type_names, &type);
    read_child_enum(element, "useType", skill_use_type_names, &useType);
    read_child_enum(element, "globalUse", skill_global_use_names, &globalUse);
    read_child_enum(element, "category", skill_category_names, &category);
    read_child_enum(element, "battleUse", skill_battle_use_names, &battleUse);
    read_child_enum(element, "stackable", skill_stacking_names, &stackable);
    read_child_string(element, "name", name);
    try_read_child_string(element, "verb", verb);
    read_child_string(element, "description", description);
    read_child_enum(element, "impl", skill_logic_registry, &impl);
    read_child_int(element, "cooldown", cooldown);
    read_child_int(element, "epCost", epCost);
    read_child_int(element, "mpCost", mpCost);
    read_child_enum(element, "priority", skill_priority_names, &priority);
    read_child_enum(element, "alignment", skill_alignment_names, &alignment);
    read_child_enum(element, "behaviour", skill_behaviour_names, &behaviour);
    read_child_bool(element, "visible", visible);
}

std::string Skill::describe() const {
    // Read by the player in the skills' help: words between commas, not the backslashes of a
    // path.
    std::string text = type == eGlobalSkill ? "Global" : "Battle";
    text += ", ";
    text += useType == eUserActivatedSkill ? "User Activated" : "Passive";
    text += ", ";
    // Any value but eStackableSkill reads as not stackable; a global, passive, non-stackable skill
    // gives "Global, Passive, Not Stackable".
    text += stackable != eStackableSkill ? "Not Stackable" : "Stackable";
    return text;
}

void UnloadUnitSkills(SkillTable* table) {
    forget_derived_lists();
    table->clear();
}

void LoadUnitSkills(SkillTable* table) {
    ZUL_LOG_INFO("qvx::LoadUnitSkills") << "< LoadUnitSkills...";
    std::vector<zul::xml::XmlElementPtr> records;
    {
        zul::xml::SimpleXmlParser parser;
        const zul::xml::XmlElementPtr root = RunParser(parser, unit_skills_path);
        if (!root)
            throw QuorvaneExceptionBase(std::string("'") + unit_skills_path + "' not found!");
        ZUL_LOG_INFO("qvx::LoadUnitSkills") << "root ok, loading tags:";
        records = root->find_children("skill");
    }
    // The table is cleared only after the file has parsed, so a missing file leaves the old
    // records in place; the lists go first because they point into those records.
    forget_derived_lists();
    table->clear();
    for (const zul::xml::XmlElementPtr& element : records) {
        // The record joins the table before it is read, which is why a record that throws stays in
        // it.
        table->push_back(std::make_shared<Skill>());
        table->back()->readFrom(element);
        // The id child exists here, since readFrom would have thrown without it.
        ZUL_LOG_INFO("qvx::LoadUnitSkills") << element->findChild("id")->getText();
    }
}

}  // namespace qvx

qvx::Skill* find_skill(int id) {
    // The file lists the skills in id order from 1, so the record of id sits at id - 1: the
    // units' skill sets ask for records all the time (sorting by name, learning), and making a
    // unit walked the table dozens of times. A table in another order is walked.
    if (id >= 1 && static_cast<std::size_t>(id) <= unit_skills.size()) {
        // For id 5 the slot is index 4. It is taken only when its record really has id 5;
        // otherwise the walk below decides.
        qvx::Skill* guess = unit_skills[static_cast<std::size_t>(id) - 1].get();
        if (guess != nullptr && guess->id == id)
            return guess;
    }
    for (const std::shared_ptr<qvx::Skill>& skill : unit_skills) {
        if (skill->id == id)
            return skill.get();
    }
    return nullptr;
}

bool compare_skill_names(const qvx::Skill* a, const qvx::Skill* b) {
    return a->name < b->name;
}

const std::vector<int>& all_skill_ids() {
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (int id = eSpellShieldSkill; id <= eBattleCry; ++id)
            all.push_back(id);
        return all;
    }();
    return ids;
}

const std::vector<qvx::Skill*>& all_skills_by_name() {
    // Built once per load; while the table is empty the list stays empty and is tried again on the
    // next call.
    if (skills_by_name.empty()) {
        for (int id : all_skill_ids()) {
            if (qvx::Skill* skill = find_skill(id))
                skills_by_name.push_back(skill);
        }
        // Stable, so records with equal names keep their id order.
        std::stable_sort(skills_by_name.begin(), skills_by_name.end(), compare_skill_names);
    }
    return skills_by_name;
}

const std::vector<int>& skill_ids_of_category(int category) {
    // operator[] inserts an empty list for a new category. A category that no record has stays
    // empty, so every call for it walks all 102 ids again.
    std::vector<int>& ids = ids_by_category[category];
    if (ids.empty()) {
        for (int id : all_skill_ids()) {
            const qvx::Skill* skill = find_skill(id);
            if (skill && skill->category == category)
                ids.push_back(id);
        }
    }
    return ids;
}
