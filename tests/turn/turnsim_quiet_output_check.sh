#!/bin/bash
# What qv_turnsim prints is its own report: on every shipped map and seeds 1 to 5 (10 rounds,
# the quest trials at the start included: a map without a temple or a portal says so) no line
# of the XML parser ("Error! parsing...") and none of the map cells ("Invalid state of army
# index") reaches standard output, and the games end cleanly; the quests given at temples and
# portals over all of them are read from their templates.
# Usage: turnsim_quiet_output_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
source "$root/tests/support/turnsim_checks.sh"

quests=0

for file in "$root"/maps/*.map; do
    map=$(basename "$file" .map)
    for seed in 1 2 3 4 5; do
        timeout 300 "$sim" "$root" --map "maps/$map.map" --rounds 10 --seed "$seed" \
            --log "$work/log" > "$work/out" 2>&1
        ended_cleanly "$map seed $seed" $? "$work/out" "$work/log"
        [ "$(grep -c '^quest trial' "$work/out")" -eq 2 ] || fail "$map seed $seed: no quest trials"
        quests=$((quests + $(grep -c '^quest trial at .*" id [0-9]* for unit' "$work/out")))
        grep -E 'Error! parsing|Invalid state of army index' "$work/out" &&
            fail "$map seed $seed: a stray line on standard output"
    done
done
[ "$quests" -gt 0 ] || fail "no quest was given at a temple or a portal"
echo "$quests quests given, none printed a parser's or a map cell's line"
exit 0
