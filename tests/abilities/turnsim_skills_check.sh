#!/bin/bash
# The unit skills in qv_turnsim on each of our maps, every slot human, with --skills: every side
# gets its skilled party, the party's new-turn skills act by themselves (medics heal, herbalists
# cure, bards sing, renown calls heroes, patriots take heart), its units use their user skills
# (fletchers, quartermasters' dumps, trappers' traps, trap breakers), the dumps and traps stand
# on the map at the end, nothing is logged as an error, and a seeded run repeats itself byte for
# byte. Without --skills no party is given.
# Usage: turnsim_skills_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for map in two_fords four_realms great_expanse; do
    out="$work/$map.out"
    log="$work/$map.log"
    run() {
        timeout 120 "$sim" "$root" --map "maps/$map.map" --control human,human,human,human \
            --rounds 10 --seed 4 --skills "$@"
    }
    run --log "$log" > "$out"
    rc=$?
    [ $rc -eq 0 ] || { cat "$out"; fail "$map: exit code $rc"; }
    grep -q "exception" "$out" && fail "$map: an exception was printed"
    grep -q "\[Error\]" "$log" && { grep "\[Error\]" "$log" | head; fail "$map: an Error line was logged"; }

    parties=$(grep '^skilled parties:' "$out")
    [ -n "$parties" ] || fail "$map: no parties line"
    echo "$parties" | grep -qE 'player [0-9]+ 0(,|$)' && fail "$map: a side without a party: $parties"
    [ "$(grep -c '^  skills of player ' "$out")" -ge 10 ] || fail "$map: fewer than 10 turns with skills"
    grep -qE '^  skills of player [0-9]+: [0-9]+ used, [1-9][0-9]* done' "$out" || fail "$map: no use was done"

    for said in "Field Medic\]: Healed [0-9]+ units\.$" "Herb Lore\]: Cured [0-9]+/[0-9]+ units" \
                "Bard\]: .* (melody|poem|ballad)\.\.\.$" "Renown\]: Hero come chance : [0-9]+$" \
                "Patriot\]: Morale increased!$" "Fletcher\]: Made some arrows$" \
                "Quartermaster\]: New dump at \([0-9]+,[0-9]+\)$" "Trapper\]: Trap is set at \([0-9]+,[0-9]+\)$" \
                "Trap Breaker\]: (Trap disarmed|Could not disarm)!$"; do
        grep -qE "SkillUseInfo \[$said" "$log" || fail "$map: nothing like \"$said\" in the log"
    done
    grep -qE '^sites at end:.* Dump [1-9]' "$out" || fail "$map: no dump at the end"
    grep -qE '^sites at end:.* Trap [1-9]' "$out" || fail "$map: no trap at the end"

    run > "$work/$map.again"
    cmp -s "$out" "$work/$map.again" || fail "$map: the seeded run does not repeat itself"

    timeout 120 "$sim" "$root" --map "maps/$map.map" --control human,human,human,human \
        --rounds 3 --seed 4 > "$work/$map.plain"
    grep -q "skills of player\|^skilled parties:" "$work/$map.plain" && fail "$map: a party without --skills"
done
echo "qv_turnsim skill checks passed"
