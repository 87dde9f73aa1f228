// The weapon, shield and armour ids, races and unit types that the rules test by number (the
// ids of the balance files), and the maximum energy from which a unit is tireless.
#ifndef QV_ARMY_UNIT_KINDS_H
#define QV_ARMY_UNIT_KINDS_H

namespace unit_kinds {

constexpr int kTirelessEnergy = 65535;

enum WeaponId : int {
    kNoWeapon = 0,  // NONE: bare fists
    kAxe = 1,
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
    kLance = 29,
    kSling = 30,
};

enum ShieldId : int {
    kNoShield = 0,
    kDwarfBuckler = 3,
    kDwarfStrongShield = 4,
    kHumanBuckler = 5,
    kHumanStrongShield = 6,
};

// Helmets, mail and boots share one table.
enum ArmourId : int {
    kNoArmour = 0,
    kHumanHelmet = 1,
    kKnightHelmet = 2,
    kHumanHauberk = 4,
    kHumanHauberkPlusPlate = 5,
    kKnightPlateArmour = 6,
    kHumanBoots = 8,
    kHumanLegArmour = 9,
    kDwarfHelmet = 13,
    kChampionHelmet = 14,
    kLeatherArmour = 15,
    kDwarfLamellarArmour = 17,
    kDwarfLamellarPlate = 18,
    kDwarfLeatherArmour = 19,
    kHumanHelmet2 = 24,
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
    kTrollUnit = 1,  // TROLL
    kHealer = 6,
    kDragon = 7,
    kGargoyleUnit = 8,
    kPeasant = 9,
    kHouseGuard = 10,
    kKneht = 11,
    kChampion = 12,
    kWolf = 13,
    kBloodGuard = 14,
    kOrcUnit = 15,  // ORC
    kOrcPikeman = 16,
    kOrcArcher = 17,
    kUrukUnit = 18,  // URUK
    kUrukSh = 19,
    kUrukPikeman = 20,
    kWolfRider = 21,
    kZomby = 22,
    kGhost = 24,
    kHumanHero2 = 26,
    kDwarfHero2 = 28,
    kDarkHero = 29,
    kGriffon = 30,
    kGrimGuard = 31,
    kPikeman = 34,
    kCrossbowman = 38,
    kDarkKnight = 40,
    kDarkMage = 41,
    kOrcCommander = 42,
    kShelob = 43,
    kShelobSibling = 44,
    kPikemanLight = 45,
    kPikemanHeavy = 46,
    kPikeDwarfLight = 51,
    kWolfLeader = 55,
    kCastleCrossbowOperator = 56,  // the fortification's wall crossbow
    kBanditPikeman = 58,
    kLightCavalry = 60,
    kDog = 61,
    kPegasus = 62,
    kHawk = 63,
    kDwarvenShaman = 64,
    kHalflingSlinger = 65,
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
