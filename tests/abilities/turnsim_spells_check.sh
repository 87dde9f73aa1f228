#!/bin/bash
# The spells in qv_turnsim on each of our maps, every slot human, with --spells: every side
# gets its casters, casts every turn and some casts take effect, nothing is logged as an error,
# and a seeded run repeats itself byte for byte. Without --spells nothing is cast.
# Usage: turnsim_spells_check.sh <qv_turnsim> <source folder>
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
            --rounds 10 --seed 5 --spells "$@"
    }
    run --log "$log" > "$out"
    rc=$?
    [ $rc -eq 0 ] || { cat "$out"; fail "$map: exit code $rc"; }
    grep -q "exception" "$out" && fail "$map: an exception was printed"
    grep -q "\[Error\]" "$log" && { grep "\[Error\]" "$log" | head; fail "$map: an Error line was logged"; }

    casters=$(grep '^casters:' "$out")
    [ -n "$casters" ] || fail "$map: no casters line"
    echo "$casters" | grep -qE 'player [0-9]+ 0(,|$)' && fail "$map: a side without casters: $casters"
    [ "$(grep -c '^  spells of player ' "$out")" -ge 10 ] || fail "$map: fewer than 10 turns with spells"
    grep -qE '^  spells of player [0-9]+: [0-9]+ cast, [1-9][0-9]* took effect$' "$out" ||
        fail "$map: no cast took effect"
    grep -q "is chanting " "$log" || fail "$map: no chanting in the log"

    run > "$work/$map.again"
    cmp -s "$out" "$work/$map.again" || fail "$map: the seeded run does not repeat itself"

    timeout 120 "$sim" "$root" --map "maps/$map.map" --control human,human,human,human \
        --rounds 3 --seed 5 > "$work/$map.plain"
    grep -q "spells of player\|^casters:" "$work/$map.plain" && fail "$map: spells without --spells"
done
echo "qv_turnsim spell checks passed"
