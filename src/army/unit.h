// One soldier, creature or hero of the map. Every unit lives in the unit pool (Unit::list)
// for the whole run; its id is its pool index, and an army holds units by id in its slots.
// The unit refers to its template, race and weapon-skill records by id and caches pointers
// to them (relinkRecords), and caches the army that holds it (set by Army::linkUnits).
#ifndef QV_ARMY_UNIT_H
#define QV_ARMY_UNIT_H

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "rules/effect_set.h"
#include "rules/set_files.h"
#include "rules/skill_set.h"
#include "world/list_obj.h"
#include "zul/point.h"

class Army;
class UnitTemplate;
struct RaceData;
struct WeaponSkillData;
// Equipment and description of a unit.
struct ArmourData;
struct ShieldData;
class InfoTable;
struct WeaponData;

namespace alw {
class albitmap;
}  // namespace alw

namespace qvx {
class MountRelation;
class SpellCaster;
}  // namespace qvx

namespace battle {
class Battle;
class BattleUnit;
}  // namespace battle

class Unit : public ListObj, public HasStaticObjectList<Unit> {
public:
    Unit();

    // Construction values; the fields it does not name keep what they held. Returns -1.
    int reset() override;

    // Makes the unit a soldier of the template: the template and its race, the skills, armour,
    // hit points, moves, arrows and spell caster its race, type, weapon and builder give it,
    // training, the derived values (recalculate with refill), a hero's skills and a name.
    // The owner must be set first.
    void initFromTemplate(const UnitTemplate& unitTemplate);

    // Re-reads the cached template, race and weapon-skill records and the picture index from
    // type, race and weapon. A record that is not loaded is cached as null.
    void relinkRecords();

    // The personal name, else the template's type name.
    std::string getDisplayName() const;
    // The army holding the unit; null (with an Info line) when the unit is not linked.
    Army* getArmy() const;

    // Stores the relation's id (-1 for null) and returns it.
    int setMountRelation(const qvx::MountRelation* relation);
    qvx::MountRelation* getMountRelation() const;
    // The other unit of the unit's mount relation, null without one.
    Unit* getMountPartner() const;
    bool isRider() const;
    bool isMount() const;
    qvx::SpellCaster* getSpellCaster() const;

    const UnitTemplate* getTemplate() const { return templateRecord; }
    const RaceData* getRace() const { return raceRecord; }
    const WeaponSkillData* getWeaponSkill() const { return weaponSkillRecord; }

    // The armour value of body part 1..6 (1-2 boots, 3-5 mail, 6 helmet), 0 for other parts.
    int getArmourPart(int part) const;
    int getArmourTotal() const;
    // All bits of the mask are set in the template's builder flags.
    bool hasTemplateFlags(int mask) const;
    // Parry experience by the first weapon.
    int getParryExperience() const;
    // The unit's strength figure, and its level (power / 30): the score of a dead unit in the
    // game statistics.
    int getPower() const;
    int getLevel() const;

    bool isNatural() const { return lifeType == 0; }
    bool isUndead() const { return lifeType == 2 || lifeType == 3; }
    bool isUnliving() const { return lifeType >= 1 && lifeType <= 3; }
    bool isTireless() const { return isUnliving() || maxEnergy >= 65535; }
    bool isDismounted() const;
    // Has the flight skill, or rides a mount that has it.
    bool canFly() const;
    bool isSwimmer() const;
    bool canWearHeavyArmour() const;
    bool isHungry() const { return isNatural() && fedState < 1; }
    // The campaign id (level of the unit-id skill), 0 none.
    int getUnitId() const;
    std::string getTaskforceName() const;
    // The birthplace is set and the unit's army stands within 9 cells of it.
    bool isInHomeland() const;

    // Condition and upkeep (unit_condition.cpp).
    int getMorale() const;
    // "Tireless", "Fully Rested", "Rested", "Tired", "Very Tired" or "Exhausted".
    std::string getFatigueName() const;
    // Upkeep due this payday: none while serving for an idea, one less for a regular soldier
    // in garrison (not below 0). Gold, or mana for a race with isManaCost.
    int getUpkeep() const;
    // Paydays. Unpaid wages take half the upkeep from the savings and mark the unit unpaid
    // (level 2 once the savings ran out); paid wages are kept as the unit's wage.
    void receiveWages(bool unpaid, int amount);
    void receiveManaUpkeep(bool unpaid, int amount);
    // A hungry natural unit eats its ration when it carries enough food.
    void eat();
    // Takes food, eats when hungry, keeps at most maxFood.
    void addFood(int amount);
    // Hunger, disease, lost energy and hit points by the turns starved; may delete the unit
    // (real_del_unit): the caller must not touch it afterwards unless it is still in use.
    void starve();
    // A fed unit may shake off disease, then poison (35% each).
    void recover();
    // Heals by the race's regeneration.
    void regenerate();
    // The new turn's moves and energy: less after a bad rest (a flier over water, swamp or
    // mountains, a swimmer in water, both off roads, unless aboard), less when diseased or
    // poisoned; poison costs hit points and may delete the unit.
    void restoreMovesAndEnergy(const Army* holder);
    // Adds up to amount hit points, none while diseased, poisoned or healed; the amount added.
    int heal(int amount);
    bool canBeHealed() const;
    // The unit's own mount left behind for a battle, and taken back after it.
    void dismount();
    void remount();
    // Mode 0 records the state at battle start, mode 1 the end; returns the hit points in
    // percent of the maximum (0 for a maximum of 0).
    int recordBattleState(int mode);

    // Equipment (unit_equipment.cpp). A piece is an armour record; null stands for none.
    // Points the unit's part values lack of the piece's protection.
    int getMissingPoints(const ArmourData* piece) const;
    int getMissingArmourPoints() const;
    // The full protection of the worn pieces.
    int getMaxArmourTotal() const;
    // Every part the piece protects is at 0, and the piece lacks points.
    bool isPieceDestroyed(const ArmourData* piece) const;
    // Missing points of the worn pieces that are not destroyed.
    int getRepairablePoints() const;
    // Raise part values to the piece's protection; the points added.
    int repairPiece(const ArmourData* piece);
    int repairAllArmour();
    int repairArmourPieces();
    // Adds up to points to the piece's parts, part 1 first.
    void repairArmour(const ArmourData* piece, int points);
    // No present piece or a destroyed one; else the heavier piece, or at equal weight the
    // better protection.
    bool isArmourUpgrade(const ArmourData* candidate, const ArmourData* current) const;
    // Wears the piece when the armour skill allows its weight and it improves on the slot's
    // piece; heavy mail costs the unit its light-footed skills and may raise its upkeep.
    bool equipArmour(const ArmourData* piece, bool raiseUpkeep);
    // equipArmour against the owner's gold; the gold spent.
    int buyArmour(const ArmourData* piece, bool raiseUpkeep);
    int replaceDestroyedArmour();
    int buyShield(const ShieldData* offered);
    // Arrows refilled, armour repaired at price per point, a broken weapon replaced at price;
    // the gold spent.
    int resupply(int price);

    // --- Equipment records (unit.cpp) --------------------------------------------------------
    // The records of the first weapon and the shield; null for an id without one.
    const WeaponData* getWeaponRecord() const;
    const ShieldData* getShieldRecord() const;
    // The worn helmet, mail and boots; null for an empty slot.
    const ArmourData* getArmourRecord1() const;
    const ArmourData* getArmourRecord2() const;
    const ArmourData* getArmourRecord3() const;
    // The piece covering body part 1-2 (boots), 3-5 (mail) or 6 (helmet); null for an empty
    // slot or another part.
    const ArmourData* getArmourRecordForPart(int part) const;
    // The first weapon's chance to push a climber off a wall; 0 without a weapon record.
    int getPushOffChance() const;
    // The first weapon shoots (bows, crossbows, slings).
    bool weaponShoots() const;

    // --- Battle picture (unit.cpp) -------------------------------------------------------------
    // The template's battle picture from the front or the rear, on foot when dismounted; null
    // without a template or a picture of that name.
    std::shared_ptr<alw::albitmap> getBattlePicture(bool front, bool dismounted) const;

    // Description (unit_description.cpp): the rows of page 0 (main), 1 (experience),
    // 2 (skills), 3 (effects) or 4 (spell caster); other pages add nothing.
    void describe(InfoTable& table, int page) const;

    // Skill and effect wrappers over the unit's own sets (unit_skill_wrappers.cpp).
    bool addSkill(int skillId, int level, bool forced, const std::string& text);
    bool removeSkill(int skillId);
    bool addEffect(int effectId, int level);
    void removeEffect(int effectId);
    void applyEffectSet(const qvx::EffectStateList& list);

    // --- Battle reactions (unit_battle_reactions.cpp) ------------------------------------------
    // The strike told the struck unit what happened: it was hit, hurt (after the damage, also
    // of 0), or dealt a death blow. Each lets the striker's skills of that moment act, then the
    // struck unit's own. `self` is this unit's battle unit (the unit it wraps).
    void onHit(battle::BattleUnit* self, battle::BattleUnit* striker, battle::Battle* battle);
    void onHurt(battle::BattleUnit* self, battle::BattleUnit* striker, battle::Battle* battle);
    void onDeathWound(battle::BattleUnit* self, battle::BattleUnit* killer, battle::Battle* battle);
    // Wounded at its battle position: a hero of men or dwarves may let out a battle cry that
    // terrifies natural enemies within 40 pixels who fail their fear roll.
    void onWound(const zul::Point& position, battle::BattleUnit* striker, battle::Battle* battle);

    // --- Fear and destruction -----------------------------------------------------------------
    // The fear roll: experience, heavy armour, an own mount, being a hero and the morale
    // resistance raise the chance to stand firm.
    bool resistsFear() const;
    // Run by the pool when the unit is deleted: a dark lord's death takes his side's dark
    // creatures and mana (unless a battle keeps that for its end, darkLordDeathKept), the
    // KillUnit hook is posted, the spell caster, skills, effects and mount relation are
    // released.
    void onDestruction() override;

    // Creation and growth (unit_creation.cpp, unit_growth.cpp, unit_power.cpp).
    // Base hit points rolled from the race (with its mount and heavy armour bonuses).
    void rollHitPoints();
    int getBaseMoves() const;
    int getBaseEnergy() const;
    // The race's training bonus to the hit points, unless the first weapon is thrown.
    void train();
    // All bits of the mask are set in the first weapon's type bits.
    bool weaponHasType(int mask) const;
    // Adds the skill one level above the held one (level 1 when not held).
    bool raiseSkill(int skillId);
    // Maxima, kill levels, combat values and new skills; refill also fills hit points, moves
    // and energy. A wolf with kills may become a wolf leader.
    void recalculate(bool refill);
    void updateMovesAndEnergy();
    // baseHitPoints and the kills' levels, and the dark domain's bonus while its effect holds.
    void updateMaxHitPoints();
    // The hit points a dark creature gains inside its owner's dark domain: its race's training,
    // armour and super bonuses (0 without a race).
    int darkDomainBonus() const;
    void updateCombatValues();
    void clampCombatValues();
    // Before a battle: the morale's bonus (or malus) on the combat values and accuracy.
    void applyMoraleToCombatValues();
    // Skills, armour class, veteran rank and sight that training, battles and age bring; the
    // owner hears of them while it is the current player.
    void learnNewSkills(bool refill);
    // After age rose by one at the owner's new turn.
    void applyAgeBonuses();
    int getWeaponScore() const;
    // How strong the unit is as it stands: wounds, tiredness, missing arrows and morale count.
    int getStrengthScore() const;
    // The experience a blow against this unit is worth.
    int getExperienceFactor() const;

    std::int32_t mountRelation = -1;
    std::int32_t upkeep = 0;
    std::int32_t type = 0;  // unit template id
    std::int32_t race = 0;
    std::int32_t skin = 0;
    bool summoned = false;
    std::int32_t veteran = 0;
    std::int32_t age = 0;
    std::int32_t size = 0;  // 0 small, 1 normal, 2 big, 3 army
    std::int32_t hitPoints = 0;
    std::int32_t maxHitPoints = 0;
    std::int32_t baseHitPoints = 0;
    std::int32_t food = 0;
    std::int32_t ration = 0;
    std::int32_t maxFood = 0;
    std::int32_t fedState = 1;  // 1 fed, 0 hungry, below 0 turns of starvation
    std::int32_t poison = 0;
    std::int32_t range = 3;
    std::int32_t detect = 1;
    std::int32_t attackExp = 0;
    std::int32_t weaponDefenceExp = 0;
    std::int32_t shieldDefenceExp = 0;
    std::int32_t kills = 0;
    std::int32_t battles = 0;
    std::int32_t accuracy = 0;
    std::int32_t secondAttack = 0;
    std::int32_t secondWeaponDefence = 0;
    std::int32_t secondShieldDefence = 0;
    std::int32_t doubleDamage = 0;
    std::int32_t stun = 0;
    std::int32_t criticalHit = 0;
    std::int32_t spearWontBreak = 0;
    std::int32_t bearShield = 0;
    std::int32_t trample = 0;
    std::int32_t energy = 0;
    std::int32_t maxEnergy = 0;
    std::int32_t maxMoves = 0;
    std::int32_t weapon = 0;
    std::int32_t secondWeapon = 0;
    std::int32_t shield = 0;
    std::int32_t arrows = 0;
    std::int32_t maxArrows = 0;
    std::int32_t mount = 0;
    std::int32_t helmet = 0;
    std::int32_t mail = 0;
    std::int32_t boots = 0;
    std::int32_t moves = 0;
    float wage = 0.0f;
    float savings = 0.0f;
    std::array<std::int32_t, 7> armour{};  // body parts 1..6; element 0 stays 0
    bool hero = false;
    bool racist = false;
    zul::Point birthplace{-1, -1};
    qvx::SkillSet skills;
    qvx::EffectSet effects;
    // magic, fire, poison, disease, crHit, stun, morale, slavery, weapon
    std::array<std::int32_t, 9> resistances{};
    std::int32_t spellCaster = -1;
    std::int32_t lifeType = 0;  // 0 natural, 1 dead, 2 undead, 3 high undead
    std::string name;
    const UnitTemplate* templateRecord = nullptr;
    const RaceData* raceRecord = nullptr;
    const WeaponSkillData* weaponSkillRecord = nullptr;
    std::int32_t pictureIndex = 0;
    // hit points, energy and trample at battle start; hit points in percent at start and end
    std::array<std::int32_t, 5> battleStart{};
    Army* army = nullptr;
    // Set by a battle that deletes a fallen dark lord: the death's consequences for his side
    // wait for the battle's end (carry_out_dark_lord_death). Not saved.
    bool darkLordDeathKept = false;

    // The saved fields (army/army_archive.h). Reading a unit also relinks its records.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

#endif
