#!/bin/bash
# qv_turnsim's skirmish on each of our maps: ten swordsmen (template 32) of player 1 against
# ten orc warriors (template 15) of player 2 at player 2's castle: the advisor's ten silent
# runs, then the battle from the map, fought to an end and printed once; the same seed prints
# the same game byte for byte. Against a human player 2 the battle leaves him a report. Two
# sides of white mages (template 78), who cannot hurt each other: the castle's walls shoot the
# attackers down before the round limit, the defender holding the field unhurt.
# Usage: turnsim_skirmish_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for map in "$root"/maps/*.map; do
    name=$(basename "$map" .map)
    for run in first second; do
        timeout 120 "$sim" "$root" --map "maps/$name.map" --control human,ai --rounds 3 \
            --seed 11 --skirmish 32,15 > "$work/$name.$run.out"
        rc=$?
        [ $rc -eq 0 ] || { cat "$work/$name.$run.out"; fail "$name: exit code $rc"; }
    done
    cmp -s "$work/$name.first.out" "$work/$name.second.out" || fail "$name: the same seed printed another game"
    lines=$(grep -c '^  skirmish at ' "$work/$name.first.out")
    [ "$lines" -eq 1 ] || fail "$name: $lines skirmish lines"
    grep -Eq '^  skirmish at \([0-9]+,[0-9]+\) \(castle\): 10 Swordsman of player 1 against 10 Orc warrior of player 2: the advisor.s attacker wins ([0-9]|10) of 10$' \
        "$work/$name.first.out" || { grep skirmish "$work/$name.first.out"; fail "$name: no advisor"; }
    grep -Eq '^  skirmish fought: [0-9]+ rounds; player (1 has won; left [0-9]+ with [0-9]+ hp against 0 with 0 hp|2 has won; left 0 with 0 hp against [0-9]+ with [0-9]+ hp); 0 report\(s\)$' \
        "$work/$name.first.out" || { grep skirmish "$work/$name.first.out"; fail "$name: no side fell"; }
    grep -q '^round 3, turn 4$' "$work/$name.first.out" || fail "$name: the game did not go on"
done

timeout 120 "$sim" "$root" --map maps/two_fords.map --control human,human --rounds 1 --seed 11 \
    --skirmish 32,15 > "$work/humans.out" || fail "two humans: exit code $?"
grep -q '^  skirmish fought: .*; 1 report(s)$' "$work/humans.out" ||
    { grep skirmish "$work/humans.out"; fail "two humans: no report for the defender"; }

timeout 120 "$sim" "$root" --map maps/two_fords.map --control human,ai --rounds 1 --seed 11 \
    --skirmish 78,78 > "$work/mages.out" || fail "white mages: exit code $?"
grep -q 'White mage of player 2: the advisor.s attacker wins 0 of 10$' "$work/mages.out" ||
    { grep skirmish "$work/mages.out"; fail "white mages: the advisor saw a win"; }
grep -Eq '^  skirmish fought: [0-9]+ rounds; player 2 has won; left 0 with 0 hp against 10 with [0-9]+ hp' "$work/mages.out" ||
    { grep skirmish "$work/mages.out"; fail "white mages: the walls did not hold the castle"; }

timeout 10 "$sim" "$root" --skirmish 32 > /dev/null 2>&1
[ $? -eq 2 ] || fail "a skirmish of one template is a bad command line"
echo "qv_turnsim skirmish checks passed"
