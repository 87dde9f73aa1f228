/*
 * Turns the words of the balance files into numbers and alignment pointers, and turns some numbers
 * back into words. Each converter looks its text up in one of the tables below. A table either
 * gives words explicit values (find_word) or numbers them upward from a start (find_in_sequence),
 * and the lookup is either exact or without regard to case. On a miss, a converter may try special
 * texts or leading_number; in most converters an unknown word then logs two Info lines and gets a
 * default. The mask converters OR one converter over the "|"-separated pieces of a text.
 */
#include "rules/xmlloaders.h"

#include <boost/algorithm/string/predicate.hpp>
#include <climits>
#include <cstdlib>
#include <vector>

#include "rules/alignment.h"
#include "zul/log.h"
#include "zul/split.h"

namespace {

using xmlloaders::leading_number;

// eExact compares with letter case; eAnyCase compares through boost::algorithm::iequals.
enum Compare { eExact, eAnyCase };

struct Word {
    const char* text;
    int value;
};

bool same_word(const std::string& text, const char* word, Compare how) {
    return how == eExact ? text == word : boost::algorithm::iequals(text, word);
}

// Looks text up among words with explicit values.
template <std::size_t N>
bool find_word(const Word (&words)[N], const std::string& text, Compare how, int& value) {
    // The first match wins, so a word listed twice keeps its first value. On a miss value is
    // untouched, which lets a caller's preset 0 serve as the answer.
    for (const Word& word : words) {
        if (same_word(text, word.text, how)) {
            value = word.value;
            return true;
        }
    }
    return false;
}

// Looks text up among words whose values run from first upwards in list order.
template <std::size_t N>
bool find_in_sequence(const char* const (&words)[N], int first, const std::string& text,
                      Compare how, int& value) {
    for (std::size_t i = 0; i < N; ++i) {
        if (same_word(text, words[i], how)) {
            // Example: with a first of 1, the third word of armour_ids, "OrcArmour", gives 3.
            value = first + static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// The two Info lines of a word a converter does not know.
void log_unknown(const char* function, const char* message, const std::string& text) {
    ZUL_LOG_INFO(function) << message;
    ZUL_LOG_INFO(function) << text;
}

// The OR of one converter over the pieces of text between the "|".
template <class Converter>
int or_of_pieces(const std::string& text, Converter convert) {
    std::vector<std::string> pieces;
    zul::split(text, '|', pieces);
    // Example: "CITY_BLD|MERC_BLD" gives 1 | 4 = 5, and a repeated piece adds nothing, since OR
    // keeps bits already set.
    int mask = 0;
    for (const std::string& piece : pieces)
        mask |= convert(piece);
    return mask;
}

// These ids start at 1 (they are searched with a first of 1). 0 is the no-armour answer of
// ArmourIdStringToIntId's fallbacks.
const char* const armour_ids[] = {
    "HumanHelmet",        "KnightHelmet",         "OrcArmour",
    "HumanHauberk",       "HumanHauberkPlusPlate", "KnightPlateArmour",
    "OrcBoots",           "HumanBoots",           "HumanLegArmour",
    "UrukhaiArmour",      "CrusaderHelmet",       "DarkKnightHelmet",
    "DwarfHelmet",        "ChampionHelmet",       "LeatherArmour",
    "DarkLordHelmet",     "DwarfLamellarArmour",  "DwarfLamellarPlate",
    "DwarfLeatherArmour", "OrcHelmet",            "OrcHelmet2",
    "HumanLoricaArmour",  "HumanMercenaryHelmet", "HumanHelmet2",
    "DarkKnightArmour",   "UrukhaiHelmet",        "UrukhaiPlusPlateArmour",
    "DemonArmour"};

// The types run 1 to 3, and 0 is what a miss returns.
const Word armour_types[] = {
    {"ARMOUR_TYPE_HELMET", 1}, {"ARMOUR_TYPE_PLATE", 2}, {"ARMOUR_TYPE_BOOTS", 3}};

const char* const armour_weights[] = {"ARMOUR_WEIGHT_NONE", "ARMOUR_WEIGHT_LIGHT",
                                      "ARMOUR_WEIGHT_HEAVY", "ARMOUR_WEIGHT_VHEAVY"};

// These values are listed explicitly because they are not consecutive, and they are matched
// without regard to case.
const Word armour_pictures[] = {
    {"WP_BOOTS_PIC", 22},
    {"WP_LEG_ARMOR_PIC", 23},
    {"WP_HAUBERK_PIC", 24},
    {"WP_HAUBERK_PLATE_PIC", 25},
    {"WP_HELMET_HUMANINF_PIC", 27},
    {"WP_HELMET_KNIGHT_PIC", 28},
    {"WP_PLATE_KNIGHT_PIC", 30},
    {"WP_LEATHER_ARMOR_PIC", 31},
    {"WP_LEATHER_ARMOR_WITHPLATE_PIC", 32},
    {"WP_LEATHER_PLATES_ARMOUR_PIC", 33},
    {"WP_HELMET_CRUSADER_PIC", 41},
    {"WP_HELMET_DARKKNIGHT_PIC", 42},
    {"WP_HELMET_DWARFINF_PIC", 43},
    {"WP_HELMET_CHAMPION_PIC", 44},
    {"WP_HELMET_DARKLORD_PIC", 45},
    {"WP_LAMELLAR_ARMOUR_DWARF_PIC", 46},
    {"WP_LAMELLAR_PLATE_DWARF_PIC", 47},
    {"WP_LEATHER_ARMOR_DWARF_PIC", 48},
    {"WP_HELMET_ORC_PIC", 49},
    {"WP_LORICA_ARMOUR_HUMAN_PIC", 50},
    {"WP_HELMET_MERC_PIC", 51},
    {"WP_HELMET_HUMANINF2_PIC", 52},
    {"WP_HELMET_ORC2_PIC", 53},
    {"WP_DARK_ARMOUR_PIC", 54},
    {"WP_HELMET_URUKHAI_PIC", 55},
    {"WP_LEATHER_PLATES_ARMOUR_IMPROVED_PIC", 56},
    {"WP_EMPTY_PIC", 58}};

const Word shield_pictures[] = {
    {"BSHIELD_PIC", 7},        {"SSHIELD_PIC", 15},       {"SSHIELD_DWARF_PIC", 34},
    {"BSHIELD_DWARF_PIC", 35}, {"SSHIELD_HUMAN_PIC", 36}, {"BSHIELD_HUMAN_PIC", 37},
    {"SSHIELD_ORC_PIC", 38},   {"BSHIELD_DWARF_HERO_PIC", 39}, {"BSHIELD_HUMAN_HERO_PIC", 40}};

// Searched from 0, so "NORMAL" is 1, the value UnitSizeToInt also falls back to.
const char* const unit_sizes[] = {"SMALL", "NORMAL", "BIG", "ARMY"};

const char* const life_types[] = {"natural", "dead", "undead", "high undead"};

// List order gives "false" 0 and "true" 1, and only in lower case, since StringToBool matches
// exactly.
const char* const truth_values[] = {"false", "true"};

const char* const yes_no_values[] = {"no", "yes", "rn"};

// "rn" and "al2" share the value 2. After this table, StringToParry still accepts a plain number.
const Word parry_values[] = {{"no", 0}, {"stdp", 1}, {"rn", 2}, {"al2", 2}, {"al3", 3}};

// "no" and "None" both give 0; case is ignored when matching.
const Word shields[] = {{"no", 0},
                        {"None", 0},
                        {"Buckler", 1},
                        {"StrongShield", 2},
                        {"DwarfBuckler", 3},
                        {"DwarfStrongShield", 4},
                        {"HumanBuckler", 5},
                        {"HumanStrongShield", 6},
                        {"OrcBuckler", 7},
                        {"DwarfHeroShield", 8},
                        {"HumanHeroShield", 9},
                        {"GrimStewardShield", 10}};

// The index is the weapon id: "NONE" is 0 and "HAMMER" is 32.
const char* const weapons[] = {
    "NONE",       "AXE",        "PIKE",     "BOW",       "SWORD",           "YATAGHAN",
    "DSWORD",     "FLAIL",      "CROSSBOW", "HANDS",     "CLUB",            "BARUK",
    "ESCALIBUR",  "DARKSWORD",  "LIGHTNING", "CASTLE_CROSSBOW", "CLAWS",    "FIREBALL",
    "TAIL",       "GFLAIL",     "VILI",     "DEMONHANDS", "NOTHING",        "GCLAWS",
    "HPIKE",      "DARK_DSWORD", "WHITE_MAGE_HANDS", "DARK_MAGE_HANDS", "GCROSSBOW", "LANCE",
    "SLING",      "PEGASUS_STRIKE", "HAMMER"};

// The enum values are taken as they are, so StringToWeaponTypeMask can OR them together.
const Word weapon_types[] = {{"eWeaponTypeNone", eWeaponTypeNone}, {"eThrowing", eThrowing},
                             {"eThrusting", eThrusting},           {"eSlashing", eSlashing},
                             {"eBashing", eBashing},               {"eMagic", eMagic}};

// The index is the unit type id, 0 to 78, the same range that get_unit_template accepts.
const char* const unit_types[] = {
    "KNIGHT",          "TROLL",          "MERCRN",          "MERCSW",
    "MERCPK",          "MERCCB",         "HEALER",          "DRAGON",
    "GARGOYLE",        "PEASANT",        "HGUARD",          "KNEHT",
    "CHAMPION",        "WOLF",           "BLOODGUARD",      "ORC",
    "ORC_PIKEMAN",     "ORCARCHER",      "URUK",            "URUK_SH",
    "URUK_PIKEMAN",    "WOLFRIDER",      "ZOMBY",           "ZOMBY2",
    "GHOST",           "HUMANHERO",      "HUMANHERO2",      "DWARFHERO",
    "DWARFHERO2",      "DARKHERO",       "GRIFFON",         "GGUARD",
    "SWORDSMAN",       "AXEMAN",         "PIKEMAN",         "ARCHER",
    "CAVALRY",         "MACEMAN",        "CROSSB",          "PIKEDWARF",
    "DARK_KNIGHT",     "DARK_MAGE",      "ORC_COMMANDER",   "SHELOB",
    "SHELOB_SIBLING",  "PIKEMAN_LIGHT",  "PIKEMAN_HEAVY",   "ARCHER_LIGHT",
    "SWORDSMAN_LIGHT", "SWORDSMAN_HEAVY", "CROSSB_LIGHT",   "PIKEDWARF_LIGHT",
    "PIKEDWARF_HEAVY", "AXEMAN_LIGHT",   "AXEMAN_HEAVY",    "WOLFLEADER",
    "CASTLE_CROSSB_OPERATOR", "BANDIT_ARCHER", "BANDIT_PIKEMAN", "BANDIT_MACEMAN",
    "LIGHT_CAVALRY",   "DOG",            "PEGASUS",         "HAWK",
    "DWARVEN_SHAMAN",  "HALFLING_SLINGER", "CROW",          "HUMAN_SLAVE",
    "DWARVEN_SLAVE",   "KNIGHT_ERRANT",  "DWARVEN_ELDER",   "NECROMANCER",
    "LICH",            "RANGER",         "HUMANHERO3",      "ORC_SLAVE",
    "NONE_UNIT",       "ROYAL_GRIFFON",  "WHITE_MAGE"};

// The index is the race id, 0 to 21, matched without regard to case by StringToRace.
const char* const races[] = {
    "HUMAN_RACE",    "DWARF_RACE",   "ELF_RACE",          "ORC_RACE",     "TROLL_RACE",
    "URUK_RACE",     "WOLF_RACE",    "ZOMBY_RACE",        "DRAGON_RACE",  "GARGOYLE_RACE",
    "DEMON_RACE",    "GRIFFON_RACE", "DARKLORD_RACE",     "GHOST_RACE",   "DARK_SERVANT_RACE",
    "ARACHNID_RACE", "DOG_RACE",     "PEGASUS_RACE",      "HAWK_RACE",    "HALFLING_RACE",
    "CROW_RACE",     "LICH_RACE"};

// The same bit values as BuilderFlags, so masks built here can be tested against those flags.
const Word builders[] = {{"CITY_BLD", 1},   {"HERO_BLD", 2},    {"MERC_BLD", 4},
                         {"NEUTR_BLD", 8},  {"BANDIT_BLD", 16}, {"SLAVE_BLD", 32},
                         {"ALLY_BLD", 64}};

// These asserts tie the table lengths to the id ranges, so adding or removing a word without
// changing its range fails to compile.
static_assert(sizeof(armour_ids) / sizeof(armour_ids[0]) == 28, "armour ids run 1 to 28");
static_assert(sizeof(weapons) / sizeof(weapons[0]) == 33, "weapon ids run 0 to 32");
static_assert(sizeof(unit_types) / sizeof(unit_types[0]) == 79, "unit types run 0 to 78");
static_assert(sizeof(races) / sizeof(races[0]) == 22, "races run 0 to 21");

}  // namespace

// Local short-hand for the two Info lines of a converter (its qualified name and message).
#define QV_UNKNOWN(name, signature, text) \
    log_unknown("xmlloaders::" name, "ERROR: " signature "(const std::string& val_) - unknown value!", text)

namespace xmlloaders {

int ArmourIdStringToIntId(const std::string& text) {
    int value = 0;
    if (find_in_sequence(armour_ids, 1, text, eExact, value))
        return value;
    // "0", "NO" and any text with a non-zero leading number all give 0 without logging. Example:
    // "5" gives 0, not armour 5. Only other texts are logged, and they also give 0.
    if (text == "0" || text == "NO" || leading_number(text) != 0)
        return 0;
    QV_UNKNOWN("ArmourIdStringToIntId", "int ArmourIdStringToIntId", text);
    return 0;
}

int ArmourTypeStringToIntType(const std::string& text) {
    int value = 0;
    if (find_word(armour_types, text, eExact, value))
        return value;
    // Only "0" is a silent miss; any other unknown text logs, and both give 0.
    if (text != "0")
        QV_UNKNOWN("ArmourTypeStringToIntType", "int ArmourTypeStringToIntType", text);
    return 0;
}

int ArmourWeightStringToIntWeight(const std::string& text) {
    int value = 0;
    if (find_in_sequence(armour_weights, 0, text, eExact, value))
        return value;
    // As with armour types, "0" gives 0 silently and any other unknown text logs.
    if (text != "0")
        QV_UNKNOWN("ArmourWeightStringToIntWeight", "int ArmourWeightStringToIntWeight", text);
    return 0;
}

int ArmourPicStringToIntPic(const std::string& text) {
    int value = 0;
    if (find_word(armour_pictures, text, eAnyCase, value))
        return value;
    // Every miss logs, "0" included, and gives 0.
    QV_UNKNOWN("ArmourPicStringToIntPic", "int ArmourPicStringToIntPic", text);
    return 0;
}

int ShieldPicStringToIntPic(const std::string& text) {
    int value = 0;
    // This converter never logs: an unknown picture gives the preset 0.
    find_word(shield_pictures, text, eAnyCase, value);
    return value;
}

int UnitSizeToInt(const std::string& text) {
    int value = 0;
    if (find_in_sequence(unit_sizes, 0, text, eExact, value))
        return value;
    QV_UNKNOWN("UnitSizeToInt", "int UnitSizeToInt", text);
    // An unknown size falls back to 1, the place of "NORMAL", not 0.
    return 1;
}

LifeType StringToLifeType(const std::string& text) {
    int value = 0;
    // The match is exact, so "high undead" needs its single space; an unknown text gives
    // eLifeNatural.
    if (find_in_sequence(life_types, 0, text, eExact, value))
        return static_cast<LifeType>(value);
    QV_UNKNOWN("StringToLifeType", "const LifeType StringToLifeType", text);
    return eLifeNatural;
}

// The answers are the alignments' shared instances, and names are compared exactly. An unknown
// name logs and gives the neutral instance, the same as UnitTemplate's default.
const qvx::Alignment* StringToAlignment(const std::string& text) {
    if (text == "good")
        return &qvx::GoodAlignment::instance();
    if (text == "evil")
        return &qvx::EvilAlignment::instance();
    if (text == "neutral")
        return &qvx::NeutralAlignment::instance();
    if (text == "pureEvil")
        return &qvx::PureEvilAlignment::instance();
    if (text == "pureGood")
        return &qvx::PureGoodAlignment::instance();
    QV_UNKNOWN("StringToAlignment", "const qvx::Alignment* StringToAlignment", text);
    return &qvx::NeutralAlignment::instance();
}

bool StringToBool(const std::string& text) {
    int value = 0;
    // Only "false" and "true" match; "1" or "TRUE" log and give false.
    if (find_in_sequence(truth_values, 0, text, eExact, value))
        return value != 0;
    QV_UNKNOWN("StringToBool", "bool StringToBool", text);
    return false;
}

int StringToYESNO(const std::string& text) {
    int value = 0;
    // Matched without regard to case: "no" 0, "yes" 1, "rn" 2; an unknown text logs and gives 0.
    if (find_in_sequence(yes_no_values, 0, text, eAnyCase, value))
        return value;
    QV_UNKNOWN("StringToYESNO", "int StringToYESNO", text);
    return 0;
}

int StringToParry(const std::string& text) {
    int value = 0;
    if (find_word(parry_values, text, eAnyCase, value))
        return value;
    // After the table, a text with a non-zero leading number gives that number: "4" gives 4 and
    // "2x" gives 2. A text that reads as zero, "0" included, logs with its own message and gives
    // 0.
    if ((value = leading_number(text)) != 0)
        return value;
    log_unknown("xmlloaders::StringToParry",
                "ERROR: int StringToParry(const std::string& val_) - atoi() -> zero!", text);
    return 0;
}

int StringToShield(const std::string& text) {
    int value = 0;
    if (find_word(shields, text, eAnyCase, value))
        return value;
    // Unlike StringToParry, "0" is silent here. A leading number is accepted beyond the table too:
    // "12" gives 12.
    if (text == "0")
        return 0;
    if ((value = leading_number(text)) != 0)
        return value;
    QV_UNKNOWN("StringToShield", "int StringToShield", text);
    return 0;
}

int StringToWeapon(const std::string& text) {
    int value = 0;
    if (find_in_sequence(weapons, 0, text, eExact, value))
        return value;
    // A text that reads as -1, such as "-1", gives -1 without logging. Any other unknown text logs
    // and gives 0, numbers included, so "5" gives 0 rather than weapon 5.
    if (leading_number(text) == -1)
        return -1;
    QV_UNKNOWN("StringToWeapon", "int StringToWeapon", text);
    return 0;
}

WeaponType StringToWeaponType(const std::string& text) {
    int value = 0;
    if (find_word(weapon_types, text, eExact, value))
        return static_cast<WeaponType>(value);
    // Only "0" is a silent miss; both kinds of miss give eWeaponTypeNone.
    if (text != "0")
        QV_UNKNOWN("StringToWeaponType", "WeaponType StringToWeaponType", text);
    return eWeaponTypeNone;
}

int StringToWeaponTypeMask(const std::string& text) {
    // Example: "eSlashing|eBashing" gives the OR of the two values. An unknown piece logs and adds
    // eWeaponTypeNone.
    return or_of_pieces(text, StringToWeaponType);
}

int StringToUnitType(const std::string& text) {
    int value = 0;
    if (find_in_sequence(unit_types, 0, text, eExact, value))
        return value;
    QV_UNKNOWN("StringToUnitType", "int StringToUnitType", text);
    // An unknown type gives -1, the type of a default UnitTemplate, which isValid treats as not
    // valid.
    return -1;
}

int StringToRace(const std::string& text) {
    int value = 0;
    if (find_in_sequence(races, 0, text, eAnyCase, value))
        return value;
    QV_UNKNOWN("StringToRace", "int StringToRace", text);
    // An unknown race logs and gives 0, the first race, rather than an id outside the table.
    return 0;
}

int StringToBuilderType(const std::string& text) {
    int value = 0;
    if (find_word(builders, text, eExact, value))
        return value;
    // "0" and "NO" are silent zeros, so in the mask form "CITY_BLD|NO" gives 1 with no log line.
    if (text != "0" && text != "NO")
        QV_UNKNOWN("StringToBuilderType", "int StringToBuilderType", text);
    return 0;
}

int StringToBuilderMask(const std::string& text) {
    return or_of_pieces(text, StringToBuilderType);
}

int leading_number(const std::string& text) {
    // strtol skips leading white space, reads an optional sign and digits, and stops at the first
    // other character; a text with no number gives 0. Unlike read_child_int, it never throws.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Where long is wider than int, the value is clamped: "99999999999" gives INT_MAX.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace xmlloaders

std::string WeaponTypeToString(int type) {
    // The weapon-type words without their leading "e"; eWeaponTypeNone and any value that is not a
    // single listed type give an empty text.
    switch (type) {
    case eThrowing:
        return "Throwing";
    case eThrusting:
        return "Thrusting";
    case eSlashing:
        return "Slashing";
    case eBashing:
        return "Bashing";
    case eMagic:
        return "Magic";
    default:
        return "";
    }
}

void advance_weapon_type(WeaponType& type) {
    // Steps through the types: eWeaponTypeNone goes to eThrowing, eWeaponTypeEnd wraps back to
    // eWeaponTypeNone, and any other type is doubled.
    if (type == eWeaponTypeNone)
        type = eThrowing;
    else if (type == eWeaponTypeEnd)
        type = eWeaponTypeNone;
    else
        type = static_cast<WeaponType>(type * 2);
}

std::string armour_weight_name(int weight) {
    // Weights 0 to 3 follow the order of the armour weight words, from ARMOUR_WEIGHT_NONE to
    // ARMOUR_WEIGHT_VHEAVY; any other weight gives "Unknown".
    switch (weight) {
    case 0:
        return "None";
    case 1:
        return "Light";
    case 2:
        return "Heavy";
    case 3:
        return "Very heavy";
    default:
        return "Unknown";
    }
}
