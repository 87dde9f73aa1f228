/*
 * Checks the xmlloaders converters that turn words from the data files into numbers, and the
 * alignment, weapon-type and cover tables they feed. The main test is table-driven: each Case
 * names a converter, a text, the number it must give and the exact Info lines it must log. Every
 * case gets its own LogCapture, and `logged` strips each captured line down to a form that can be
 * compared with what `unknown` builds. The remaining tests check that alignment words give the
 * shared objects, and check the alignments' order, the walk over weapon types and the cover
 * tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rules/alignment.h"
#include "rules/cover_tables.h"
#include "rules/rules_enums.h"
#include "rules/xmlloaders.h"
#include "zul/log_capture.h"

namespace {

using Convert = std::function<int(const std::string&)>;

// The log lines without their time stamp and thread id.
std::vector<std::string> logged(const qvtest::LogCapture& log) {
    // Everything before the first "[Info] " is dropped, so only the level tag and the message are
    // compared. A line without that tag is kept whole and will not match any expectation.
    std::vector<std::string> lines;
    for (const std::string& line : log.lines()) {
        // For example, "<stamp> <thread> [Info] [xmlloaders::StringToBool] True" becomes "[Info]
        // [xmlloaders::StringToBool] True".
        const std::size_t level = line.find("[Info] ");
        lines.push_back(level == std::string::npos ? line : line.substr(level));
    }
    return lines;
}

// The two Info lines of a word the converter does not know.
std::vector<std::string> unknown(const std::string& converter, const std::string& signature,
                                 const std::string& text,
                                 const std::string& complaint = "unknown value!") {
    // The first line gives the signature and the complaint, and the second repeats the text
    // exactly as passed, blanks included. For example, unknown("StringToBool", "bool
    // StringToBool", "True") gives "[Info] [xmlloaders::StringToBool] ERROR: bool
    // StringToBool(const std::string& val_) - unknown value!" and then "[Info]
    // [xmlloaders::StringToBool] True".
    const std::string prefix = "[Info] [xmlloaders::" + converter + "] ";
    return {prefix + "ERROR: " + signature + "(const std::string& val_) - " + complaint,
            prefix + text};
}

// The expectation for a converter that must log nothing at all.
const std::vector<std::string> silent;

// `converter` only labels the trace. The expected lines carry their own converter name, because
// the mask converters log under the converter of a single piece.
struct Case {
    const char* converter;
    Convert convert;
    std::string text;
    int expected;
    std::vector<std::string> lines;
};

// StringToAlignment returns a pointer to a shared object, so its code is taken to fit the int
// signature of Convert.
int alignment_code(const std::string& text) { return xmlloaders::StringToAlignment(text)->getType(); }

TEST(Converters, WordsNumbersAndFallbacks) {
    const Convert armour_id = xmlloaders::ArmourIdStringToIntId;
    const Convert armour_type = xmlloaders::ArmourTypeStringToIntType;
    const Convert armour_weight = xmlloaders::ArmourWeightStringToIntWeight;
    const Convert armour_pic = xmlloaders::ArmourPicStringToIntPic;
    const Convert shield_pic = xmlloaders::ShieldPicStringToIntPic;
    const Convert size = xmlloaders::UnitSizeToInt;
    // The lambdas are needed where a converter returns an enum or a bool rather than an int.
    const Convert life = [](const std::string& t) { return int(xmlloaders::StringToLifeType(t)); };
    const Convert alignment = alignment_code;
    const Convert truth = [](const std::string& t) { return int(xmlloaders::StringToBool(t)); };
    const Convert yes_no = xmlloaders::StringToYESNO;
    const Convert parry = xmlloaders::StringToParry;
    const Convert shield = xmlloaders::StringToShield;
    const Convert weapon = xmlloaders::StringToWeapon;
    const Convert weapon_type = [](const std::string& t) { return int(xmlloaders::StringToWeaponType(t)); };
    const Convert weapon_mask = xmlloaders::StringToWeaponTypeMask;
    const Convert unit_type = xmlloaders::StringToUnitType;
    const Convert race = xmlloaders::StringToRace;
    const Convert builder = xmlloaders::StringToBuilderType;
    const Convert builder_mask = xmlloaders::StringToBuilderMask;

    // These signatures are kept in variables because several cases share them.
    const std::string parry_sig = "int StringToParry";
    const std::string weapon_type_sig = "WeaponType StringToWeaponType";
    // Joins two expectations for a mask that complains about two pieces, keeping their order.
    const auto two = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };

    // The mask results add up their pieces: 12 is eSlashing with eBashing, and in "eMagic|
    // eBashing|" only "eMagic" is a word, so the result is 16 and there are two complaints. In
    // "CITY_BLD||HERO_BLD", the empty piece between the bars logs once and adds nothing, giving 3.
    const Case cases[] = {
        // Armour ids: exact words; "0", "NO" and numbers are a quiet 0.
        {"ArmourIdStringToIntId", armour_id, "HumanHelmet", 1, silent},
        {"ArmourIdStringToIntId", armour_id, "DemonArmour", 28, silent},
        {"ArmourIdStringToIntId", armour_id, "12", 0, silent},
        {"ArmourIdStringToIntId", armour_id, "NO", 0, silent},
        {"ArmourIdStringToIntId", armour_id, "0", 0, silent},
        {"ArmourIdStringToIntId", armour_id, "none", 0, unknown("ArmourIdStringToIntId", "int ArmourIdStringToIntId", "none")},
        {"ArmourIdStringToIntId", armour_id, "demonarmour", 0, unknown("ArmourIdStringToIntId", "int ArmourIdStringToIntId", "demonarmour")},
        {"ArmourTypeStringToIntType", armour_type, "ARMOUR_TYPE_BOOTS", 3, silent},
        {"ArmourTypeStringToIntType", armour_type, "0", 0, silent},
        {"ArmourTypeStringToIntType", armour_type, "armour_type_boots", 0, unknown("ArmourTypeStringToIntType", "int ArmourTypeStringToIntType", "armour_type_boots")},
        {"ArmourWeightStringToIntWeight", armour_weight, "ARMOUR_WEIGHT_VHEAVY", 3, silent},
        {"ArmourWeightStringToIntWeight", armour_weight, "0", 0, silent},
        {"ArmourWeightStringToIntWeight", armour_weight, "HEAVY", 0, unknown("ArmourWeightStringToIntWeight", "int ArmourWeightStringToIntWeight", "HEAVY")},
        // Picture codes: any case; the shield pictures never log.
        {"ArmourPicStringToIntPic", armour_pic, "wp_empty_pic", 58, silent},
        {"ArmourPicStringToIntPic", armour_pic, "WP_HELMET_CRUSADER_PIC", 41, silent},
        {"ArmourPicStringToIntPic", armour_pic, "WP_SHIELD_PIC", 0, unknown("ArmourPicStringToIntPic", "int ArmourPicStringToIntPic", "WP_SHIELD_PIC")},
        {"ShieldPicStringToIntPic", shield_pic, "sshield_pic", 15, silent},
        {"ShieldPicStringToIntPic", shield_pic, "abc", 0, silent},
        // Sizes and life types: exact, with their own fallbacks.
        {"UnitSizeToInt", size, "BIG", 2, silent},
        {"UnitSizeToInt", size, "HUGE", 1, unknown("UnitSizeToInt", "int UnitSizeToInt", "HUGE")},
        {"UnitSizeToInt", size, "big", 1, unknown("UnitSizeToInt", "int UnitSizeToInt", "big")},
        {"StringToLifeType", life, "high undead", eLifeHighUndead, silent},
        {"StringToLifeType", life, "Undead", eLifeNatural, unknown("StringToLifeType", "const LifeType StringToLifeType", "Undead")},
        // Alignments give their codes here: neutral is 2.
        {"StringToAlignment", alignment, "pureGood", 4, silent},
        {"StringToAlignment", alignment, "pureEvil", 0, silent},
        {"StringToAlignment", alignment, "Good", 2, unknown("StringToAlignment", "const qvx::Alignment* StringToAlignment", "Good")},
        {"StringToBool", truth, "true", 1, silent},
        {"StringToBool", truth, "True", 0, unknown("StringToBool", "bool StringToBool", "True")},
        {"StringToYESNO", yes_no, "Yes", 1, silent},
        {"StringToYESNO", yes_no, "RN", 2, silent},
        {"StringToYESNO", yes_no, "1", 0, unknown("StringToYESNO", "int StringToYESNO", "1")},
        // Parry: words in any case, else the leading number, else its own complaint.
        {"StringToParry", parry, "AL3", 3, silent},
        {"StringToParry", parry, "Stdp", 1, silent},
        {"StringToParry", parry, "6", 6, silent},
        {"StringToParry", parry, "x", 0, unknown("StringToParry", parry_sig, "x", "atoi() -> zero!")},
        {"StringToParry", parry, "0", 0, unknown("StringToParry", parry_sig, "0", "atoi() -> zero!")},
        // Shields: words in any case; "0" quietly 0; any other number stored as it is.
        {"StringToShield", shield, "BUCKLER", 1, silent},
        {"StringToShield", shield, "none", 0, silent},
        {"StringToShield", shield, "4", 4, silent},
        {"StringToShield", shield, "12", 12, silent},
        {"StringToShield", shield, " 7x", 7, silent},
        {"StringToShield", shield, "99999999999", 2147483647, silent},
        {"StringToShield", shield, "0", 0, silent},
        {"StringToShield", shield, "abc", 0, unknown("StringToShield", "int StringToShield", "abc")},
        // Weapons: exact; -1 passes, 0 is not a weapon word.
        {"StringToWeapon", weapon, "HAMMER", 32, silent},
        {"StringToWeapon", weapon, "NONE", 0, silent},
        {"StringToWeapon", weapon, "-1", -1, silent},
        {"StringToWeapon", weapon, "0", 0, unknown("StringToWeapon", "int StringToWeapon", "0")},
        {"StringToWeapon", weapon, "hammer", 0, unknown("StringToWeapon", "int StringToWeapon", "hammer")},
        {"StringToWeaponType", weapon_type, "eMagic", 16, silent},
        {"StringToWeaponType", weapon_type, "0", 0, silent},
        {"StringToWeaponType", weapon_type, "Magic", 0, unknown("StringToWeaponType", weapon_type_sig, "Magic")},
        // Masks: one pair of lines per piece that is no word, the empty pieces too.
        {"StringToWeaponTypeMask", weapon_mask, "eThrowing|eMagic", 17, silent},
        {"StringToWeaponTypeMask", weapon_mask, "eSlashing|eBashing", 12, silent},
        {"StringToWeaponTypeMask", weapon_mask, "", 0, unknown("StringToWeaponType", weapon_type_sig, "")},
        {"StringToWeaponTypeMask", weapon_mask, "eMagic| eBashing|", 16,
         two(unknown("StringToWeaponType", weapon_type_sig, " eBashing"), unknown("StringToWeaponType", weapon_type_sig, ""))},
        // Unit types: exact; the fallback is -1, "NONE_UNIT" is an ordinary value.
        {"StringToUnitType", unit_type, "NONE_UNIT", 76, silent},
        {"StringToUnitType", unit_type, "WHITE_MAGE", 78, silent},
        {"StringToUnitType", unit_type, "knight", -1, unknown("StringToUnitType", "int StringToUnitType", "knight")},
        // Races: any case, but whole: a blank makes another word.
        {"StringToRace", race, "orc_race", 3, silent},
        {"StringToRace", race, "LICH_RACE", 21, silent},
        {"StringToRace", race, "ORC_RACE ", 0, unknown("StringToRace", "int StringToRace", "ORC_RACE ")},
        {"StringToBuilderType", builder, "NO", 0, silent},
        {"StringToBuilderType", builder, "no", 0, unknown("StringToBuilderType", "int StringToBuilderType", "no")},
        {"StringToBuilderMask", builder_mask, "CITY_BLD|ALLY_BLD", 65, silent},
        {"StringToBuilderMask", builder_mask, "CITY_BLD||HERO_BLD", 3, unknown("StringToBuilderType", "int StringToBuilderType", "")},
    };

    for (const Case& c : cases) {
        // The trace shows the converter and the text, so a failure within the table points to its
        // case.
        SCOPED_TRACE(std::string(c.converter) + "(\"" + c.text + "\")");
        // The capture is made anew for each case, so a case is never compared against lines logged
        // by an earlier one.
        qvtest::LogCapture log;
        EXPECT_EQ(c.convert(c.text), c.expected);
        // Comparing whole vectors checks the number, the order and the wording of the lines.
        EXPECT_EQ(logged(log), c.lines);
    }
}

// Comparing pointers checks that a word gives the shared instance and not a copy. "Good" is not
// one of the words and falls back to the neutral object, which matches the code 2 in the table.
TEST(Converters, AlignmentWordsGiveTheSharedObjects) {
    EXPECT_EQ(xmlloaders::StringToAlignment("good"), &qvx::GoodAlignment::instance());
    EXPECT_EQ(xmlloaders::StringToAlignment("evil"), &qvx::EvilAlignment::instance());
    EXPECT_EQ(xmlloaders::StringToAlignment("neutral"), &qvx::NeutralAlignment::instance());
    EXPECT_EQ(xmlloaders::StringToAlignment("Good"), &qvx::NeutralAlignment::instance());
}

// The codes run from 0 to 4 in this order, and each neighbour must compare as less and as unequal.
// This means the alignment operators follow the codes.
TEST(Alignments, CodesRunFromPureEvilToPureGood) {
    const qvx::Alignment* in_order[] = {
        &qvx::PureEvilAlignment::instance(), &qvx::EvilAlignment::instance(),
        &qvx::NeutralAlignment::instance(), &qvx::GoodAlignment::instance(),
        &qvx::PureGoodAlignment::instance()};
    const char* names[] = {"Pure Evil Alignment", "Evil Alignment", "Neutral Alignment",
                           "Good Alignment", "Pure Good Alignment"};
    // The loop starts at code 1 for the comparisons, because code 0 has no neighbour below it.
    for (int code = 0; code < 5; ++code) {
        EXPECT_EQ(in_order[code]->getType(), code);
        EXPECT_EQ(in_order[code]->getName(), names[code]);
        if (code > 0) {
            EXPECT_TRUE(*in_order[code - 1] < *in_order[code]);
            EXPECT_NE(*in_order[code - 1], *in_order[code]);
        }
    }
}

// The walk is the same one used to list a mask's types, so its step count and its wrap-around are
// fixed here.
TEST(WeaponTypes, NamesAndTheWalkOverAllTypes) {
    // Listing the types of mask 12 the way the unit description does.
    std::string listed;
    // The walk starts at eWeaponTypeNone, and the do-while visits every type before
    // eWeaponTypeEnd, including the start.
    WeaponType type = eWeaponTypeNone;
    int steps = 0;
    do {
        // A type is listed only if it is in the mask and has a name. With mask 12 this gives
        // Slashing then Bashing, in walk order.
        if ((12 & type) && !WeaponTypeToString(type).empty())
            listed += (listed.empty() ? "" : ",") + WeaponTypeToString(type);
        advance_weapon_type(type);
        ++steps;
    } while (type != eWeaponTypeEnd);
    EXPECT_EQ(listed, "Slashing,Bashing");
    EXPECT_EQ(steps, 6);
    // Advancing past eWeaponTypeEnd wraps back to eWeaponTypeNone, so the walk can begin again.
    advance_weapon_type(type);
    EXPECT_EQ(type, eWeaponTypeNone);

    EXPECT_EQ(WeaponTypeToString(eMagic), "Magic");
    // 3 is not a single type, so it has no name, and neither does 0. An armour weight outside the
    // known range is named "Unknown".
    EXPECT_EQ(WeaponTypeToString(3), "");
    EXPECT_EQ(WeaponTypeToString(0), "");
    EXPECT_EQ(armour_weight_name(3), "Very heavy");
    EXPECT_EQ(armour_weight_name(7), "Unknown");
}

// Every terrain cover name except "immune" must have exactly one entry in cover_values, and every
// fortification name must have one in fortification_values. A lookup by name with `at` on these
// tables therefore cannot throw.
TEST(CoverTables, EveryCoverButImmuneHasValues) {
    for (const auto& entry : terrain_cover_names)
        EXPECT_EQ(cover_values.count(entry.second), entry.second == "immune" ? 0u : 1u) << entry.second;
    for (const auto& entry : fortification_names)
        EXPECT_EQ(fortification_values.count(entry.second), 1u) << entry.second;
    // Key 16 is the cover without values, so it must stay "immune" for the exception above to
    // hold.
    EXPECT_EQ(terrain_cover_names.at(16), "immune");
    EXPECT_EQ(cover_values.at("open").hitChance, 25);
    EXPECT_EQ(fortification_values.at("citadel").baseDamage, 5);
}

}  // namespace
