// A unit template: the recipe of one kind of unit, one per unit type, held in the template
// table by type id ("assets/balance/unit_templates.xml"). Every new unit is made from one:
// applyTo, then the race's operations, then applySkillSet and applyEffectSet.
#ifndef QV_RULES_UNIT_TEMPLATE_H
#define QV_RULES_UNIT_TEMPLATE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/set_files.h"

class Unit;

namespace alw {
class albitmap;
}

namespace qvx {
class Alignment;
}

// Who may build or hire a unit kind (the template's builderId bits).
enum BuilderFlags {
    CITY_BLD = 1,
    HERO_BLD = 2,
    MERC_BLD = 4,
    NEUTR_BLD = 8,
    BANDIT_BLD = 16,
    SLAVE_BLD = 32,
    ALLY_BLD = 64,
};

class UnitTemplate {
public:
    // Every field at its default: type, race and offw -1, the neutral alignment, no sets.
    UnitTemplate();

    // True unless the type is -1 (a default template, or an id get_unit_template refused).
    bool isValid() const { return type != -1; }

    // Throws qvx::QuorvaneExceptionBase "Error initializing unit..." after an Error line when
    // type, race or offw is -1.
    void validate() const;

    // Writes the template into the unit: identity, weapons, shield, mount, experience and
    // upkeep always; age, kills and food, and empties the unit's skills and effects, unless
    // refreshOnly. Then the unit re-links its cached records.
    void applyTo(Unit& unit, bool refreshOnly) const;
    // Applies the skill list to the unit as a list of changes, in order: an entry of level 0
    // removes the skill, any other is added (not forced, without text).
    void applySkillSet(Unit& unit) const;
    // Hands the effect list to Unit::applyEffectSet.
    void applyEffectSet(Unit& unit) const;

    // The battle picture battlepicV1 + "_front" or "_rear" (+ "_dismounted") of the datafile
    // "units_v1"; null when the datafile lacks it.
    std::shared_ptr<alw::albitmap> getBattlePicture(bool front, bool dismounted) const;
    // The name of that picture.
    std::string battlePictureName(bool front, bool dismounted) const;
    // What the template's weapon, shield, mount and armour cost a new unit (equipment_cost,
    // defined with the unit's equipment).
    int getEquipmentCost() const;

    std::int32_t type = -1;      // unit type id, equal to the template's slot in the table
    std::int32_t builderId = 0;  // BuilderFlags
    std::int32_t race = -1;
    std::int32_t hero = 0;       // a unit made from it is a hero when > 0
    std::int32_t offw = -1;      // first weapon
    std::int32_t offw2 = 0;      // second weapon
    std::int32_t defw = 0;       // shield
    std::int32_t mount = 0;      // the unit is mounted
    std::int32_t age = 0;
    std::int32_t attexp = 0;
    std::int32_t wdefexp = 0;
    std::int32_t sdefexp = 0;
    std::int32_t kills = 0;
    std::int32_t helmet = 0;
    std::int32_t mail = 0;
    std::int32_t boots = 0;
    std::int32_t cost = 0;
    std::int32_t upkeep = 0;
    std::string typeName;
    std::string typeNamePl;
    std::string battlepicV1;  // base name of the battle pictures
    std::string despicV2;     // name of the unit picture
    const qvx::Alignment* alignment;
    qvx::SkillStateList skillSets;
    qvx::EffectStateList effectSets;
    std::int32_t food = 0;
};

// A copy of template id for ids 0 to 78 (of the loaded table); a default template (type -1)
// for any other id, or when the table does not hold the id.
UnitTemplate get_unit_template(int id);

// The loaded templates whose builder bits hold every bit of builderBits, in table order: of
// the race, or (the second form) of any race. Pointers into the table.
std::vector<const UnitTemplate*> find_unit_templates(int builderBits, int race);
std::vector<const UnitTemplate*> find_unit_templates(int builderBits);

namespace xmlloaders {

// Reads one "UnitTemplate" element into a record that already holds values: every tag is
// optional and a missing one leaves its field; "skillsets" and "effectsets" append the named
// sets of the two set roots (either may be empty). A number tag that is not a number throws
// boost::bad_lexical_cast.
void read_unit_template(UnitTemplate& record, const zul::xml::XmlElementPtr& element,
                        const zul::xml::XmlElementPtr& skillsets_root,
                        const zul::xml::XmlElementPtr& effectsets_root);

}  // namespace xmlloaders

#endif
