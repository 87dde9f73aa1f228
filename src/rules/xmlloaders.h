// The words of the balance files and the values they stand for: one converter per enumeration,
// taking an element's text as the parser gives it (nothing is trimmed).
//
// No converter throws. A text a converter does not know writes two Info lines under the
// converter's name (its "ERROR: ... unknown value!" message, then the text itself) and gives
// the converter's fallback; ShieldPicStringToIntPic alone is silent. Each converter compares
// either exactly or without regard to letter case, as noted below; texts of different length
// never match. Where a converter also takes a number, the number is the text's leading decimal
// number as atoi reads it (leading blanks, an optional sign, digits; 0 without digits).
//
// StringToUnitType, StringToRace and StringToBuilderType serve other modules too; the others
// are for the rule loaders.
#ifndef QV_RULES_XMLLOADERS_H
#define QV_RULES_XMLLOADERS_H

#include <string>

#include "rules/rules_enums.h"
#include "rules/targeting.h"

namespace qvx {
class Alignment;
}

namespace xmlloaders {

// Armour piece ids 1..28 ("HumanHelmet" 1 ... "DemonArmour" 28), exact. "0", "NO" and any
// non-zero leading number give 0 silently; fallback 0.
int ArmourIdStringToIntId(const std::string& text);
// "ARMOUR_TYPE_HELMET" 1, "ARMOUR_TYPE_PLATE" 2, "ARMOUR_TYPE_BOOTS" 3, exact; "0" gives 0;
// fallback 0.
int ArmourTypeStringToIntType(const std::string& text);
// "ARMOUR_WEIGHT_NONE" 0 ... "ARMOUR_WEIGHT_VHEAVY" 3, exact; "0" gives 0; fallback 0.
int ArmourWeightStringToIntWeight(const std::string& text);
// Armour picture codes of the weapon and armour picture set, any case; fallback 0.
int ArmourPicStringToIntPic(const std::string& text);
// Shield picture codes of the same set, any case; anything else is 0, without a log line.
int ShieldPicStringToIntPic(const std::string& text);
// "SMALL" 0, "NORMAL" 1, "BIG" 2, "ARMY" 3, exact; fallback 1.
int UnitSizeToInt(const std::string& text);
// "natural", "dead", "undead", "high undead", exact; fallback eLifeNatural.
LifeType StringToLifeType(const std::string& text);
// "good", "evil", "neutral", "pureEvil", "pureGood", exact: the shared alignment object;
// fallback the neutral one.
const qvx::Alignment* StringToAlignment(const std::string& text);
// "false", "true", exact; fallback false.
bool StringToBool(const std::string& text);
// "no" 0, "yes" 1, "rn" 2, any case; fallback 0.
int StringToYESNO(const std::string& text);
// Parry group counts: "no" 0, "stdp" 1, "rn" 2, "al2" 2, "al3" 3, any case; else a non-zero
// leading number as it is; fallback 0 (with its own "atoi() -> zero!" message).
int StringToParry(const std::string& text);
// Shield ids: "no" and "None" 0, "Buckler" 1 ... "GrimStewardShield" 10, any case; "0" gives
// 0; else a non-zero leading number as it is; fallback 0.
int StringToShield(const std::string& text);
// Weapon ids "NONE" 0 ... "HAMMER" 32, exact; a leading number of -1 gives -1; fallback 0.
int StringToWeapon(const std::string& text);
// One weapon type bit by its name ("eSlashing" 4), exact; "0" gives 0; fallback 0.
WeaponType StringToWeaponType(const std::string& text);
// The OR of StringToWeaponType over the pieces of the text cut at every "|" (empty pieces
// included, each costing its log lines).
int StringToWeaponTypeMask(const std::string& text);
// "select_target", "select_undead_target", exact; fallback the ordinary select_target.
TargetingFN StringToSelectTarget(const std::string& text);
// Unit types "KNIGHT" 0 ... "WHITE_MAGE" 78 ("NONE_UNIT" is 76), exact; fallback -1.
int StringToUnitType(const std::string& text);
// Races "HUMAN_RACE" 0 ... "LICH_RACE" 21, any case; fallback 0.
int StringToRace(const std::string& text);
// One producer bit ("CITY_BLD" 1 ... "ALLY_BLD" 64), exact; "0" and "NO" give 0; fallback 0.
int StringToBuilderType(const std::string& text);
// The OR of StringToBuilderType over the pieces of the text cut at every "|".
int StringToBuilderMask(const std::string& text);

// The leading decimal number of a text as atoi reads it (leading blanks, an optional sign,
// digits; 0 without digits), held at the ends of the int range when it is out of range.
int leading_number(const std::string& text);

}  // namespace xmlloaders

#endif
