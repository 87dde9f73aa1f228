// The loaders of "assets/balance/weapons.xml", "shields.xml" and "armour.xml", and the lenient
// number readers of the balance files.
#include <cstdlib>

#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/table_loader.h"
#include "rules/xml_readers.h"
#include "rules/xmlloaders.h"
#include "world/exceptions.h"
#include "zul/format.h"

namespace xmlloaders {

// strtod skips leading blanks and reads as much of a number as it can, in the current C locale, so
// "1.5x" gives 1.5 and text with no number gives 0; the double is then narrowed to float.
float lenient_float(const std::string& text) {
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

// The child must exist, because get_required_xml_child is used; only its text is read leniently,
// through leading_number.
int read_lenient_int(const zul::xml::XmlElementPtr& parent, const std::string& tag) {
    return leading_number(get_required_xml_child(parent, tag)->getText());
}

float read_lenient_float(const zul::xml::XmlElementPtr& parent, const std::string& tag) {
    return lenient_float(get_required_xml_child(parent, tag)->getText());
}

// The child's text as it stands, not trimmed or converted; the callers hand it to the string
// converters.
std::string required_text(const zul::xml::XmlElementPtr& parent, const std::string& tag) {
    return get_required_xml_child(parent, tag)->getText();
}

namespace {

using zul::xml::XmlElementPtr;

// Reads one "weapon" element into its slot, in this order; a throw part-way leaves the fields read
// before it written. Every tag except "descr" goes through a required reader, and the word fields
// go through the String* converters.
void read_weapon(const XmlElementPtr& element, WeaponData& weapon) {
    const auto text = [&](const char* tag) { return required_text(element, tag); };
    const auto number = [&](const char* tag) { return read_lenient_int(element, tag); };

    weapon.id = StringToWeapon(text("id"));
    weapon.name = text("name");
    // "descr" alone is optional: without the child the field keeps the text it had.
    try_read_child_string(element, "descr", weapon.descr);
    weapon.type = StringToWeaponTypeMask(text("type"));
    weapon.unique = StringToYESNO(text("unique"));
    weapon.shoot = StringToYESNO(text("shoot"));
    weapon.twohanded = StringToYESNO(text("twohanded"));
    weapon.accuracy = number("accuracy");
    weapon.rrate = number("rrate");
    weapon.based = number("based");
    weapon.parry = StringToParry(text("parry"));
    weapon.wparried = StringToParry(text("wparried"));
    weapon.sparried = StringToParry(text("sparried"));
    weapon.breaksh = number("breaksh");
    weapon.broken = number("broken");
    weapon.ddam = number("ddam");
    weapon.mddam = number("mddam");
    weapon.stun = number("stun");
    weapon.mstun = number("mstun");
    weapon.secatt = number("secatt");
    weapon.msecatt = number("msecatt");
    weapon.secdef = number("secdef");
    weapon.msecdef = number("msecdef");
    weapon.crhit = number("crhit");
    weapon.mcrhit = number("mcrhit");
    weapon.penetr = number("penetr");
    weapon.penetrk = number("penetrk");
    weapon.pqk = read_lenient_float(element, "pqk");
    weapon.rubk = number("rubk");
    weapon.length = number("length");
    weapon.cost = number("cost");
    weapon.pushOffChance = number("pushOffChance");
    weapon.strikeEpCost = number("strikeEpCost");
    // Any leading number other than 0 sets the flag, so "2" is true; "0", or text with no number,
    // is false.
    weapon.bodyPart = number("bodyPart") != 0;
    weapon.indirectFire = number("indirectFire") != 0;
    weapon.magicHandler = yb::string_to_magic_handler(text("magicHandler"));
    weapon.targetingHandler = StringToSelectTarget(text("targetingHandler"));
    // Cleared here because the picture step of start-up sets the pictures after every table is
    // loaded.
    weapon.picture = nullptr;
}

// Reads one "armour" element; all tags except "descr" are required, and the five protection values
// come from the nested "protection" child.
void read_armour(const XmlElementPtr& element, ArmourData& armour) {
    try_read_child_string(element, "descr", armour.descr);
    armour.id = ArmourIdStringToIntId(required_text(element, "id"));
    armour.type = ArmourTypeStringToIntType(required_text(element, "type"));
    armour.weight = ArmourWeightStringToIntWeight(required_text(element, "weight"));

    const std::vector<XmlElementPtr> values =
        get_required_xml_child(element, "body")->find_children("index");
    // Needs at least six "index" children; with five, this throws before any body value is
    // written. Children past the sixth are ignored, and the first six map in order to body zones 1
    // to 6.
    if (values.size() < armour.body.size())
        throw qvx::BadXmlValueException("body");
    for (std::size_t i = 0; i < armour.body.size(); ++i)
        armour.body[i] = leading_number(values[i]->getText());

    const XmlElementPtr protection = get_required_xml_child(element, "protection");
    armour.fromBashingWeapons = read_lenient_int(protection, "fromBashingWeapons");
    armour.fromSlashingWeapons = read_lenient_int(protection, "fromSlashingWeapons");
    armour.fromThrustingWeapons = read_lenient_int(protection, "fromThrustingWeapons");
    armour.fromMagic = read_lenient_int(protection, "fromMagic");
    armour.fromFire = read_lenient_int(protection, "fromFire");
    // "cost" is a direct child of the record, not of "protection".
    armour.cost = read_lenient_int(element, "cost");
    armour.pic = ArmourPicStringToIntPic(required_text(element, "pic"));
    armour.picture = nullptr;
}

// Reads one "shield" element with the strict readers. The id is logged before any other read, so a
// strict read that throws comes right after the line naming its record. slot is the element's
// index in the file, used only in the warning.
void read_shield(const XmlElementPtr& element, int slot, ShieldData& shield) {
    const std::string id = required_text(element, "id");
    shield.id = StringToShield(id);
    ZUL_LOG_INFO("xmlloaders::LoadShields") << "Loading tag... " << id;
    read_child_double(element, "strength", shield.strength);
    read_child_int(element, "size", shield.size);
    read_child_int(element, "cost", shield.cost);
    shield.pic = ShieldPicStringToIntPic(required_text(element, "pic"));
    read_child_string(element, "descr", shield.descr);
    shield.picture = nullptr;
    // ShieldData::canParry returns false for size 0 or less, so such a shield would load silently
    // and never parry; record id 0 is left out of the warning, being the no-shield record.
    if (shield.size <= 0 && shield.id != 0)
        ZUL_LOG_WARNING("xmlloaders::LoadShields")
            << zul::Format("shield %1% (%2%) has size %3%: a shield needs size 1 or more, "
                           "this one never parries") % slot % id % shield.size;
}

}  // namespace

// The per-record work is read_weapon, handed to the shared load_table with the file path and the
// "weapon" record tag.
void LoadWeapons(WeaponData** table, int* count) {
    load_table("xmlloaders::LoadWeapons", "LoadWeapons", "assets/balance/weapons.xml", "weapon",
               "id", table, count, read_weapon);
}

void LoadArmour(ArmourData** table, int* count) {
    load_table("xmlloaders::LoadArmour", "LoadArmour", "assets/balance/armour.xml", "armour",
               "id", table, count, read_armour);
}

// Unlike the other two loaders, this one walks the file itself: a root other than "shields", or a
// root with no "shield" children, returns and leaves the table and count as they were.
void LoadShields(ShieldData** table, int* count) {
    ZUL_LOG_INFO("xmlloaders::LoadShields") << "< LoadShields...";
    zul::xml::SimpleXmlParser parser;
    const XmlElementPtr root = qvx::RunParser(parser, "assets/balance/shields.xml");
    ZUL_LOG_INFO("xmlloaders::LoadShields") << "LoadRootNode... done!";
    if (!is_xml_tag("shields", root))
        return;
    const std::vector<XmlElementPtr> records = root->find_children("shield");
    if (records.empty())
        return;
    // The table is replaced and sized to the record count before any record is read, so a throw in
    // read_shield leaves the new table in place, with only the records before the failing one
    // filled.
    replace_table(table, count, static_cast<int>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i)
        read_shield(records[i], static_cast<int>(i), (*table)[i]);
}

}  // namespace xmlloaders
