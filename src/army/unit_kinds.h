// The weapon ids, races and unit types that the unit rules test by number,
// and the maximum energy from which a unit is tireless.
#ifndef QV_ARMY_UNIT_KINDS_H
#define QV_ARMY_UNIT_KINDS_H

namespace unit_kinds {

constexpr int kTirelessEnergy = 65535;

enum WeaponId : int {
    kNoWeapon = 0,  // NONE: bare fists
    kPike = 2,
    kBow = 3,
    kSword = 4,
    kYataghan = 5,
    kFlail = 7,
    kCrossbow = 8,
    kClub = 10,
    kLightning = 14,
    kCastleCrossbow = 15,
    kNothing = 22,
    kGreatCrossbow = 28,
    kSling = 30,
};

enum RaceId : int {
    kHuman = 0,
    kDwarf = 1,
    kOrc = 3,
    kTroll = 4,
    kUruk = 5,
    kWolfRace = 6,
    kGargoyle = 9,
    kGriffonRace = 11,
    kGhostRace = 13,
    kDarkServant = 14,
    kArachnid = 15,
    kDogRace = 16,
    kHawkRace = 18,
    kHalfling = 19,
    kCrowRace = 20,
};

enum UnitType : int {
    kKnight = 0,
    kHealer = 6,
    kDragon = 7,
    kGargoyleUnit = 8,
    kPeasant = 9,
    kHouseGuard = 10,
    kKneht = 11,
    kChampion = 12,
    kWolf = 13,
    kBloodGuard = 14,
    kZomby = 22,
    kGhost = 24,
    kHumanHero2 = 26,
    kDwarfHero2 = 28,
    kDarkHero = 29,
    kGriffon = 30,
    kGrimGuard = 31,
    kCrossbowman = 38,
    kDarkKnight = 40,
    kDarkMage = 41,
    kOrcCommander = 42,
    kShelob = 43,
    kWolfLeader = 55,
    kCastleCrossbowOperator = 56,  // the fortification's wall crossbow
    kLightCavalry = 60,
    kPegasus = 62,
    kHawk = 63,
    kDwarvenShaman = 64,
    kCrow = 66,
    kHumanSlave = 67,
    kDwarvenSlave = 68,
    kKnightErrant = 69,
    kDwarvenElder = 70,
    kNecromancer = 71,
    kLich = 72,
    kNoneUnit = 76,
    kRoyalGriffon = 77,
    kWhiteMage = 78,
};

}  // namespace unit_kinds

#endif
