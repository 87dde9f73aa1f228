#!/bin/bash
# The unit skills in qv_turnsim on each of our maps, every slot human, with --skills: every side
# gets its skilled party, the party's new-turn skills act by themselves (medics heal, herbalists
# cure, bards sing, renown calls heroes, patriots take heart), its units use their user skills
# (fletchers, quartermasters' dumps, trappers' traps, trap breakers; scouts, falconers, venom
# blades, thieves, marauders), the dumps and traps stand on the map at the end, nothing is
# logged as an error, and a seeded run repeats itself byte for byte. Without --skills no party
# is given.
# Usage: turnsim_skills_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
seed=4
source "$root/tests/support/turnsim_checks.sh"

for map in two_fords four_realms great_expanse; do
    out="$work/$map.out"
    log="$work/$map.log"
    clean_run "$map" "$out" "$log" --skills

    parties=$(grep '^skilled parties:' "$out")
    [ -n "$parties" ] || fail "$map: no parties line"
    echo "$parties" | grep -qE 'player [0-9]+ 0(,|$)' && fail "$map: a side without a party: $parties"
    [ "$(grep -c '^  skills of player ' "$out")" -ge 10 ] || fail "$map: fewer than 10 turns with skills"
    grep -qE '^  skills of player [0-9]+: [0-9]+ used, [1-9][0-9]* done' "$out" || fail "$map: no use was done"

    for said in "Field Medic\]: Healed [0-9]+ units\.$" "Herb Lore\]: Cured [0-9]+/[0-9]+ units" \
                "Bard\]: .* (melody|poem|ballad)\.\.\.$" "Renown\]: Hero come chance : [0-9]+$" \
                "Patriot\]: Morale increased!$" "Fletcher\]: Made some arrows$" \
                "Quartermaster\]: New dump at \([0-9]+,[0-9]+\)$" "Trapper\]: Trap is set at \([0-9]+,[0-9]+\)$" \
                "Trap Breaker\]: (Trap disarmed|Could not disarm)!$" \
                "Scout\]: [0-9]+ part(y|ies) scouted!$" "Falconer\]: Hawks? released!$" \
                "Venom Blades\]: Poisoned the blades!$" "Thief\]: Nothing to steal here\.\.\.$" \
                "Marauder\]: No corpses around to loot!$"; do
        grep -qE "SkillUseInfo \[$said" "$log" || fail "$map: nothing like \"$said\" in the log"
    done
    grep -qE '^sites at end:.* Dump [1-9]' "$out" || fail "$map: no dump at the end"
    # The dark party stands in its portals' domain: the bonus stays within the maximum.
    grep -q '^hit points above the maximum: none$' "$out" || fail "$map: $(grep '^hit points above the maximum' "$out")"
    grep -qE '^sites at end:.* Trap [1-9]' "$out" || fail "$map: no trap at the end"

    repeats "$map" "$out" --skills
    absent_without "$map" "skills of player\|^skilled parties:"
done
echo "qv_turnsim skill checks passed"
