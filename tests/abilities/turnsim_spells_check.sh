#!/bin/bash
# The spells in qv_turnsim on each of our maps, every slot human, with --spells: every side
# gets its casters, casts every turn and some casts take effect, nothing is logged as an error,
# and a seeded run repeats itself byte for byte. Without --spells nothing is cast.
# Usage: turnsim_spells_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
source "$root/tests/support/turnsim_checks.sh"

for map in two_fords four_realms great_expanse; do
    out="$work/$map.out"
    log="$work/$map.log"
    clean_run "$map" "$out" "$log" --spells

    casters=$(grep '^casters:' "$out")
    [ -n "$casters" ] || fail "$map: no casters line"
    echo "$casters" | grep -qE 'player [0-9]+ 0(,|$)' && fail "$map: a side without casters: $casters"
    [ "$(grep -c '^  spells of player ' "$out")" -ge 10 ] || fail "$map: fewer than 10 turns with spells"
    grep -qE '^  spells of player [0-9]+: [0-9]+ cast, [1-9][0-9]* took effect$' "$out" ||
        fail "$map: no cast took effect"
    grep -q "is chanting " "$log" || fail "$map: no chanting in the log"

    repeats "$map" "$out" --spells
    absent_without "$map" "spells of player\|^casters:"
done
echo "qv_turnsim spell checks passed"
