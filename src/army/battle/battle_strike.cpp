// One blow or shot of a battle, settled in a fixed order: ammunition or mana, reload, trample,
// energy, accuracy, the hit zone, the defender's shield and weapon parry, double damage,
// penetration or a straight hit, stun, experience, critical hit, armour wear, poison, disease,
// magic, the damage and death. Each step may end the strike; most write a message line.
#include <algorithm>
#include <vector>

#include "abilities/weapon_handlers.h"
#include "app/common/battle_screen.h"
#include "army/battle/battle.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/effect_state.h"
#include "rules/effect_template.h"
#include "rules/equipment_data.h"
#include "rules/rules_enums.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/random.h"

namespace battle {

namespace {

using namespace unit_kinds;

// Hit-zone number of the head on the d6 zone roll. In zone_factor, zones 1 and 2 count as legs and
// the remaining zones count as body.
constexpr int kHead = 6;
// Armour-part value that marks heavy armour. Heavy armour halves the penetration and wear chances,
// and a blow of 20 or more breaks one of its levels with no roll.
constexpr int kHeavyArmour = 2;
// Size value that marks a whole army. Such a target gets no head bonus and cannot be stunned,
// poisoned or diseased.
constexpr int kArmySize = 3;
// Mana that a lightning strike takes from its owner's player before anything else is rolled.
constexpr float kLightningMana = 5.0f;
// Percent chance that a shot at a size-0 unit is evaded, rolled only after the accuracy roll has
// passed.
constexpr int kEvasionChance = 25;

// Only these four weapons draw on the unit's arrows, both for the out-of-arrows check and for
// spending.
bool uses_ammunition(int weaponId) {
    return weaponId == kSling || weaponId == kBow || weaponId == kCrossbow ||
           weaponId == kGreatCrossbow;
}

// The chance that a unit short of energy skips its blow grows with its debt; deep in debt it
// may also drop its guard (the round's first shield die, then the first weapon die).
int tired_skip_chance(BattleUnit& striker) {
    // The caller reaches this only when energy is below the blow's cost. The thresholds are
    // multiples of the maximum below zero: with maxEnergy 10, energy -12 lies between -10 and -15
    // and gives 33%, while any energy above -10 (including a small positive store) gives 25%.
    const double energy = striker.unit->energy;
    const double maximum = striker.unit->maxEnergy;
    if (energy > -maximum)
        return 25;
    if (energy > -1.5 * maximum)
        return 33;
    if (energy > -1.8 * maximum)
        return 50;
    if (energy > -2.1 * maximum) {
        // Losing the first shield die weakens the striker's own shield parries against later
        // blows, since the defence reads these dice.
        if (zul::rand15() % 3 == 0)
            striker.shieldDice[0] = 0;
        return 60;
    }
    if (energy > -2.4 * maximum) {
        if (zul::rand15() % 2 == 0)
            striker.shieldDice[0] = 0;
        return 65;
    }
    // Beyond 2.4 times the maximum in debt, the shield die is always lost and the weapon die is
    // lost on an even roll.
    striker.shieldDice[0] = 0;
    if (zul::rand15() % 2 == 0)
        striker.weaponDice[0] = 0;
    return 70;
}

// The energy one blow costs: the weapon's, one more in heavy mail that is still whole; none
// with the empty hand.
int strike_energy_cost(const Unit& unit, const WeaponData& weapon) {
    // The empty hand is free, so an unarmed unit never tires from striking.
    if (weapon.id == kNothing)
        return 0;
    int cost = weapon.strikeEpCost;
    // The extra point applies only to a unit that can wear heavy armour, whose body mail is
    // present, not destroyed and not of weight 1.
    const ArmourData* mail = unit.getArmourRecord2();
    if (unit.canWearHeavyArmour() && mail != nullptr && !unit.isPieceDestroyed(mail) &&
        mail->weight != 1)
        ++cost;
    return cost;
}

// "body damage k" of the zone: legs 0.5, body 1.0, head 2.0, with the exceptions for bare
// fists, unliving targets, short blows against bigger units and whole armies.
float zone_factor(const Unit& a, const Unit& b, const WeaponData& weapon, int mode, int zone) {
    float legs = 0.5f;
    float body = 1.0f;
    // Bare fists get no head bonus; any other weapon doubles damage on the head.
    float head = weapon.id == kNoWeapon ? 1.0f : 2.0f;
    // Against unliving targets every zone takes 1.0 in melee and 0.5 from shots. The head override
    // below can still raise a shot's head factor to 1.0.
    if (b.isUnliving())
        legs = body = head = mode == Battle::kMelee ? 1.0f : 0.5f;
    // A short blow is a melee weapon of length under 3 that is not a flail. Such a blow against a
    // bigger unit cannot reach the head for double damage.
    const bool shortBlow = weapon.shoot == 0 && weapon.length < 3 && weapon.id != kFlail;
    if ((a.size < b.size && shortBlow) || b.size == kArmySize)
        head = 1.0f;
    // Zones 1 and 2 are legs, zone 6 is the head and zones 3 to 5 are body.
    if (zone <= 2)
        return legs;
    return zone == kHead ? head : body;
}

// The name the strike announces: a hero's own name, else the template's.
std::string striker_name(const Unit& unit) {
    if (unit.hero)
        return unit.name;
    // A non-hero with no template announces an empty name.
    return unit.getTemplate() != nullptr ? unit.getTemplate()->typeName : std::string();
}

}  // namespace

// Runs one strike, then flushes the output. In detailed mode it first waits for a key, unless
// skipMinor is set and the strike was minor: parried (result[1] == 1) or doing no damage
// (result[2] == 0).
void Battle::doStrike(BattleUnit* striker, int mode) {
    StrikeResult result{};
    // The result starts zeroed. strike fills slot 0 (penetration), slot 1 (parry outcome), slot 2
    // (damage class), slot 3 (zone) and slot 4 (damage dealt).
    strike(striker, mode, result);
    if (settings.detailed) {
        const bool minor = result[2] == 0 || result[1] == 1;
        if (!settings.skipMinor || !minor)
            readKey();
    }
    outputb();
}

void Battle::strike(BattleUnit* A, int mode, StrikeResult& result) {
    BattleUnit* B = A->target;
    // With no target the result stays zeroed, which doStrike treats as a minor strike.
    if (B == nullptr)
        return;
    Unit* a = A->unit;
    Unit* b = B->unit;
    const WeaponData* W = A->weaponRecord;
    const WeaponData* Wd = B->weaponRecord;
    // Strikes by the fortification skip the energy and accuracy steps and earn no attack
    // experience.
    const bool byWalls = A == fortification;

    // Each strike begins a fresh set of message lines.
    messages.restart();
    if (settings.detailed) {
        if (!byWalls)
            drawCircleAround(A, 15, qvx::BattleScreenService::kWhite);
        drawCircleAround(B, 4, qvx::BattleScreenService::kRed);
    }

    // Ammunition and mana.
    if (uses_ammunition(W->id) && a->arrows < 1) {
        messages.print("Out of arrows - switching weapon.");
        // Running dry costs the whole call; reload, accuracy and the rest are not reached.
        A->switchToSecondWeapon();
        return;
    }
    if (W->id == kLightning) {
        Player* player = PlayerUtil::getPlayerById(a->owner);
        if (player == nullptr || player->getMana() < kLightningMana) {
            messages.print("Out of mana - switching weapon.");
            A->switchToSecondWeapon();
            return;
        }
        // The mana is paid before the reload check, so a call that is still reloading or that
        // misses has already spent it.
        player->setMana(player->getMana() - kLightningMana);
    }

    // Base damage D. Berserk rage doubles it unless the weapon is of the throwing type.
    int D = W->based;
    if (a->effects.has(eBerserkRageEffect) && !a->weaponHasType(eThrowing))
        D *= 2;

    // Reload.
    --A->waitCounter;
    if (A->waitCounter > 0) {
        messages.printLine("Reloading (%d turn(s) left)", A->waitCounter);
        return;
    }

    // Trample: a charge of 40 pixels or more by a unit at least as big as its target.
    int T = a->trample;
    // runUp is in pixels and charge counts steps of 20, so a run of 40 to 59 pixels gives 2 and
    // halves the chance below.
    const int charge = A->runUp / 20;
    bool tramples = false;
    // Example: trample 80 against an equal-size target holding a weapon of length 3 or more drops
    // to 30 and then to 0. With trample 120 it becomes 70, then 20, then 10 on a charge of 2.
    if (T != 0 && a->size >= b->size && charge >= 2) {
        if (B->getWeaponRecord()->length >= 3)
            T = std::max(T - 50, 0);
        if (a->size == b->size)
            T = std::max(T - 50, 0);
        if (charge < 3)
            T /= 2;
        // A trample skips energy and accuracy entirely. T then adds to double damage, penetration,
        // wear, stun, critical chance and shield smashing.
        if (percent_roll(T)) {
            tramples = true;
            messages.printLine("Trample mode! (distance moved: %d, chance %d%%)", A->runUp, T);
            A->waitCounter = W->rrate;
        }
    }
    if (!tramples)
        T = 0;

    float F = 1.0f;
    if (!tramples && !byWalls) {
        // Energy.
        int Y = strike_energy_cost(*a, *W);
        const int morale = a->getMorale();
        // Morale may make the blow free: morale 1 gives 25%, morale 2 gives 50%, and 3 or more
        // gives the 75% cap.
        if (morale > 0 && percent_roll(std::min(25 * morale, 75)))
            Y = 0;
        if (!a->isTireless() && a->energy < Y) {
            const int S = tired_skip_chance(*A);
            if (percent_roll(S)) {
                messages.printLine("low energy, skip turn (chance - %d%%)", S);
                return;
            }
        }
        // Energy may go below zero. That debt is what tired_skip_chance scales against on later
        // blows.
        if (!a->isTireless())
            a->energy -= Y;

        // Accuracy: shots at walled defenders from below count half.
        if (mode == kShot && defenses.wallLevel > 0 && isAttacker(A))
            F = 0.5f;
        // Reload and an arrow are spent before the hit roll, so a miss still costs both.
        A->waitCounter = W->rrate;
        A->spendArrow();
        // Example: accuracy bonus 10 plus weapon accuracy 60 gives 70%, or 35% when shooting up at
        // a walled defender.
        const int P = static_cast<int>((A->getAccuracyBonus() + W->accuracy) * F);
        if (zul::rand15() % 100 >= P) {
            messages.printLine("missed (accuracy - %d%%, arrows - %d)", P, a->arrows);
            return;
        }
        // Small (size 0) targets get a second chance to avoid a shot that already hit.
        if (mode == kShot && b->size == 0 && percent_roll(kEvasionChance)) {
            messages.printLine("missed (accuracy - %d, arrows - %d, unit evaded - %d chance!)", P,
                               a->arrows, kEvasionChance);
            return;
        }
    }

    // The hit zone and its factor.
    const int Z = zul::random_d6();
    // The zone is stored in the result, and the damage slot is cleared until damage is actually
    // dealt.
    result[3] = Z;
    result[4] = 0;
    const float K = zone_factor(*a, *b, *W, mode, Z);

    // Defence dice.
    const std::array<std::int32_t, 2> shieldDice = B->shieldDice;
    std::array<std::int32_t, 2> weaponDice{0, 0};
    // Weapon dice count only when the attacking weapon's wparried is neither 0 nor 2, or when it
    // is 0 and the defender's weapon has parry 2 or 3. Otherwise the weapon parry sees zero dice.
    if ((W->wparried != 0 && W->wparried != 2) ||
        (W->wparried == 0 && (Wd->parry == 2 || Wd->parry == 3)))
        weaponDice = B->weaponDice;

    // Announcement.
    const int P = static_cast<int>((A->getAccuracyBonus() + W->accuracy) * F);
    const std::string name = settings.detailed ? striker_name(*a) : std::string();
    if (mode == kShot && byWalls)
        messages.printLine("%s attack: strike at %d (accuracy - %d%%) / defense: shield - %d(+%d)",
                           name.c_str(), Z, P, shieldDice[0], shieldDice[1]);
    else if (mode == kShot)
        messages.printLine(
            "%s attack: strike (with %s) at %d (accuracy - %d%%, arrows - %d) / defense: shield - "
            "%d(+%d)",
            name.c_str(), W->name.c_str(), Z, P, a->arrows, shieldDice[0], shieldDice[1]);
    else
        messages.printLine(
            "%s attack: strike (with %s) at %d / defense: shield - %d(+%d), weapon(%s) - %d(+%d)",
            name.c_str(), W->name.c_str(), Z, shieldDice[0], shieldDice[1], Wd->name.c_str(),
            weaponDice[0], weaponDice[1]);

    // The reactions run skills: touch the two units only while they are in the battle.
    const std::size_t fighting = fighters.size();
    // If no unit left or joined the list, both units are taken as still present; otherwise each is
    // checked.
    const auto bothStay = [&] {
        return fighters.size() == fighting || (isInBattle(A) && isInBattle(B));
    };
    // Hit reactions may run skills that remove either unit, so the strike stops if one is gone.
    b->onHit(B, A, this);
    if (!bothStay())
        return;

    // Shield parry; the blow may break the weapon or smash the shield.
    const ShieldData* shieldRecord = b->getShieldRecord();
    // A shield parry needs a shield, its record, and that record's judgement for this weapon, zone
    // and shield dice.
    if (b->shield != 0 && shieldRecord != nullptr &&
        shieldRecord->canParry(*W, Z, {shieldDice[0], shieldDice[1]})) {
        result[1] = 1;
        result[2] = 0;
        b->shieldDefenceExp += a->getParryExperience();
        messages.print("strike was parried by shield");
        // Example: breaksh 30 plus trample 40 against shield strength 2 gives 35%. A weapon with
        // breaksh 0 never gains the trample bonus.
        double G = W->breaksh;
        if (tramples && G != 0)
            G += T;
        G /= shieldRecord->strength;
        // The weapon breaks on its own chance unless spearWontBreak is set. Only if it survives is
        // the shield smash rolled.
        if (percent_roll(W->broken) && a->spearWontBreak == 0) {
            a->weapon = a->secondWeapon;
            A->switchToSecondWeapon();
            messages.printLine("weapon was broken against the shield (chance - %d%%)", W->broken);
        } else if (percent_roll(static_cast<int>(G))) {
            // A smashed shield loses both dice and its slot, so it cannot parry again.
            B->shieldDice = {0, 0};
            b->shield = 0;
            messages.printLine("weapon has smashed the shield (chance - %f%%)", G);
        }
        return;
    }

    // Weapon parry; a trampling charge may break through it.
    if (Wd->canParry(*W, Z, {weaponDice[0], weaponDice[1]})) {
        b->weaponDefenceExp += a->getParryExperience();
        // Half the trample chance breaks through the weapon parry; result[1] == 2 marks this
        // override.
        if (tramples && percent_roll(T / 2)) {
            messages.printLine("strike was parried by weapon, but trample overrides! (chance - %d%%)",
                               T / 2);
            result[1] = 2;
        } else {
            result[1] = 1;
            result[2] = 0;
            messages.print("strike was parried by weapon");
            return;
        }
    } else {
        // Value 3 marks a blow that neither shield nor weapon stopped.
        result[1] = 3;
    }

    // Double damage.
    if (W->id == kNoWeapon)
        D = W->based;
    // Double damage sets D to twice the base, replacing the berserk doubling rather than stacking
    // with it.
    if (!b->isUnliving() && percent_roll(W->ddam + A->getDoubleDamageBonus() + T))
        D = 2 * W->based;

    // Penetration or a straight hit.
    const int V = b->getArmourPart(Z);
    if (V != 0 && percent_roll(W->penetr)) {
        result[0] = 1;
        // Example: penetrk 60 on heavy armour gives 30, plus any trample.
        const int Q = static_cast<int>(W->penetrk * (V == kHeavyArmour ? 0.5 : 1.0)) + T;
        if (!percent_roll(Q)) {
            result[2] = 0;
            messages.printLine("failed to penetrate armour (penetration k - %d%%)", Q);
            return;
        }
        // Damage classes: 0 none, 1 straight on a bare part, 2 straight on armour (raised to 4
        // once it does damage), 3 penetrating.
        result[2] = 3;
        messages.printLine("penatrative strike: damage k - %d, body damage k - %1.1f, skin - %d", D,
                           K, b->skin);
    } else {
        result[0] = 0;
        messages.printLine("straight strike: damage k - %d, body damage k - %1.1f, skin - %d", D, K,
                           b->skin);
        result[2] = V == 0 ? 1 : 2;
    }

    // Stun.
    int U = A->getStunBonus() + W->stun + T / 2;
    if (b->effects.has(eBerserkRageEffect))
        U = 0;
    if (!b->isUnliving() && percent_roll(U) && b->size != kArmySize) {
        const ArmourData* piece = b->getArmourRecordForPart(Z);
        // Armour resistance to bashing adds to the innate stun resistance only when the zone is
        // armoured.
        const int R = piece != nullptr && V != 0 ? piece->fromBashingWeapons : 0;
        const int stunResistance = b->resistances[5];
        if (percent_roll(stunResistance + R)) {
            messages.printLine("resisted stun! (resistance (inate + armour)  - %d / %d)",
                               stunResistance, R);
        } else {
            messages.printLine("stuned (chance - %d%%)", U);
            // A stun costs the defender one extra round of waiting.
            ++B->waitCounter;
        }
    }

    // Experience.
    if (!byWalls)
        a->attackExp += b->getExperienceFactor() * (a->race == kTroll ? 2 : 1);

    // Example: a penetrating D of 20 with pqk 2 leaves 10, and the armour is not worn.
    if (result[0] == 1) {
        // A penetrating blow loses by the weapon's penetration factor and skips the armour.
        if (W->pqk > 0.0f)
            D = static_cast<int>(D / W->pqk);
    } else {
        // Critical hit, on an unarmoured part only.
        const int X = A->getCriticalBonus() + W->crhit + T / 3;
        // A critical hit triples damage, but only on a straight blow to an unarmoured part of a
        // living target.
        if (!b->isUnliving() && percent_roll(X) && D != 0 && V == 0) {
            const int criticalResistance = b->resistances[4];
            messages.printLine("received critical hit (chance - %d%%, resistance -  %d%%)", X,
                               criticalResistance);
            if (percent_roll(criticalResistance))
                messages.printLine("but resisted! (resistance - %d%%)", criticalResistance);
            else
                D *= 3;
        }

        // Armour wear: the blow spends itself breaking levels of the zone's armour.
        if (V != 0) {
            // Each worn level costs 10 damage on a successful roll, or 20 with no roll on heavy
            // armour. The loop ends when the armour is gone or the blow is spent.
            int broken = 0;
            std::int32_t& armour = b->armour[Z];
            while (armour != 0) {
                // Example: D 25 against two light levels with both rolls won goes 25, 15, 5. The
                // armour is then gone and 5 passes on. With a third level left, the 5 would be
                // spent.
                if (D < 10) {
                    if (broken == 0) {
                        result[2] = 0;
                        messages.print("blow is too weak to break the armour (dk must be >=10)");
                        return;
                    }
                    D = 0;
                    break;
                }
                const int H = W->rubk + T;
                const bool heavy = armour == kHeavyArmour;
                const int chance = heavy ? H / 2 : H;
                if (heavy && D >= 20) {
                    --armour;
                    ++broken;
                    D -= 20;
                } else if (percent_roll(chance)) {
                    --armour;
                    ++broken;
                    D -= 10;
                } else if (broken == 0) {
                    if (heavy)
                        messages.printLine("heavy armour resists (rub k - %d%%)", chance);
                    else
                        messages.printLine("armour resists (rub k - %d%%)", chance);
                    result[2] = 0;
                    return;
                } else if (chance <= 0) {
                    // No roll could ever wear the armour further: the rest of the blow is
                    // spent, as with a blow too weak to go on.
                    D = 0;
                    break;
                }
            }
            if (broken != 0)
                messages.printLine("armour broken - %d", broken);
        }
    }

    // Poison and disease see the damage after armour wear but before the zone factor and skin.
    tryPoison(a, b, D, Z, result);
    tryDisease(a, b, D, Z, result);

    // Damage.
    int E = static_cast<int>(D * K);
    if (result[2] == 2 && E > 0)
        result[2] = 4;
    if (E > 0)
        E = std::max(E - b->skin, 1);

    // Magic.
    bool goesOn = true;
    // Throwing or magic weapons with a handler run it first with E before resistance. A false
    // return skips damage and onHurt, and resistances[0] then reduces E by that percent.
    if ((W->type & (eThrowing | eMagic)) != 0 && W->magicHandler != nullptr) {
        goesOn = W->magicHandler(b, a, this, E);
        E = static_cast<int>(reduce_by_percent(static_cast<std::uint32_t>(E),
                                               static_cast<std::uint32_t>(b->resistances[0])));
    }
    if (goesOn) {
        // The slayer bonus may change E before it is applied.
        yb::slayer_bonus(B, A, this, E);
        if (E > 0) {
            result[4] = E;
            messages.printLine("inflicted damage - %d", E);
            b->hitPoints -= E;
        }
        // onHurt runs even when no damage was dealt, and may remove either unit.
        b->onHurt(B, A, this);
        if (!bothStay())
            return;
    }

    // Death.
    if (b->hitPoints < 1) {
        messages.newLine();
        messages.print("Killed!");
        killUnit(A, B);
        return;
    }
    // Only survivors get the wound reaction, followed by a line with hit points and the armour of
    // zones 1 to 6.
    b->onWound(zul::Point(B->x, B->y), A, this);
    const std::array<std::int32_t, 7>& armour = b->armour;
    messages.printLine("after strike: hp - %d, armour - %d%d%d%d%d%d", b->hitPoints, armour[1],
                       armour[2], armour[3], armour[4], armour[5], armour[6]);
}

void Battle::tryPoison(Unit* a, Unit* b, int damage, int zone, const StrikeResult& result) {
    // Blessed or unliving targets are never poisoned.
    if (b->effects.has(eBlessed) || b->isUnliving())
        return;
    // An armoured zone stops poison unless the blow penetrated.
    if (b->getArmourPart(zone) != 0 && result[0] != 1)
        return;
    if (damage == 0 || b->size == kArmySize)
        return;
    // The striker's poison value is the percent chance to poison; 0 never poisons.
    if (!percent_roll(a->poison))
        return;
    const int resistance = b->resistances[2];
    if (!percent_roll(resistance)) {
        // The format shows the poison chance and the resistance, each followed by a percent sign.
        messages.printFormat(zul::Format("poisoned (chance - %1%%%, resistance -  %2%%%)") %
                             a->poison % resistance);
        b->addEffect(ePoisoned, 1);
    } else {
        messages.printFormat(zul::Format("resisted poison! (resistance - %1%%%)") % resistance);
    }
}

void Battle::tryDisease(Unit* a, Unit* b, int damage, int zone, const StrikeResult& result) {
    if (damage == 0 || b->isUnliving())
        return;
    if (b->getArmourPart(zone) != 0 && result[0] != 1)
        return;
    if (b->size == kArmySize)
        return;
    // Each level of the disease-carrier skill gives 10%, so level 3 gives 30%. Without the skill,
    // no disease is rolled.
    const int chance = 10 * a->skills.getLevel(eDiseaseCarrier);
    if (chance == 0 || !percent_roll(chance))
        return;
    const int resistance = b->resistances[3];
    // Resistance 100 always resists, and 0 never does.
    if (!percent_roll(resistance)) {
        messages.printFormat(zul::Format("diseased (chance - %1%%%, resistance -  %2%%%)") % chance %
                             resistance);
        b->addEffect(eDiseased, 1);
    } else {
        messages.printFormat(zul::Format("resisted disease! (chance - %1%%%, resistance -  %2%%%)") %
                             chance % resistance);
    }
}

}  // namespace battle
