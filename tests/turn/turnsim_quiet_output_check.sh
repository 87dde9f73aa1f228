#!/bin/bash
# What qv_turnsim prints is its own report: on every shipped map and seeds 1 to 5 (10 rounds,
# the quest trials at the start included) no line of the XML parser ("Error! parsing...") and
# none of the map cells ("Invalid state of army index") reaches standard output, and the games
# end cleanly.
# Usage: turnsim_quiet_output_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
source "$root/tests/support/turnsim_checks.sh"

for file in "$root"/maps/*.map; do
    map=$(basename "$file" .map)
    for seed in 1 2 3 4 5; do
        timeout 300 "$sim" "$root" --map "maps/$map.map" --rounds 10 --seed "$seed" \
            --log "$work/log" > "$work/out" 2>&1
        ended_cleanly "$map seed $seed" $? "$work/out" "$work/log"
        grep -q '^quest trial at ' "$work/out" || fail "$map seed $seed: no quest trial"
        grep -E 'Error! parsing|Invalid state of army index' "$work/out" &&
            fail "$map seed $seed: a stray line on standard output"
    done
done
exit 0
