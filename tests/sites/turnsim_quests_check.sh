#!/bin/bash
# Ruins, spider webs, sea ports and quests in qv_turnsim on every shipped map, 20 seeded rounds
# with one human slot: exit 0 and no Error line in the log; every ruin of the map (qv_mapinfo)
# holds creatures at the start; a map's sea port belongs to a player (its castle's owner) and
# its stock has grown to 50 slaves and 3 extra by the end; a map with a portal gives its quest
# (the sacrifice ritual, hook 14) to a hero of the dark player; a seeded run repeats itself byte
# for byte.
# Usage: turnsim_quests_check.sh <qv_turnsim> <qv_mapinfo> <source folder>
set -u
sim=$1
mapinfo=$2
root=$3
source "$root/tests/support/turnsim_checks.sh"

# The map's own sites of a kind word in qv_mapinfo's report.
own() { awk -v word="$2" -F': ' '$1 ~ "^  "word"$" { n += $2 } END { print n + 0 }' "$1"; }

for file in "$root"/maps/*.map; do
    map=$(basename "$file" .map)
    run() { timeout 120 "$sim" "$root" --map "maps/$map.map" --control human,ai --rounds 20 --seed 11 "$@"; }
    run --log "$work/$map.log" > "$work/$map.out"
    ended_cleanly "$map" $? "$work/$map.out" "$work/$map.log"
    "$mapinfo" "$file" > "$work/$map.info" || fail "$map: qv_mapinfo failed"

    first=$(grep -m1 '^  ruins ' "$work/$map.out")
    last=$(grep '^  ruins ' "$work/$map.out" | tail -1)
    [ "$(grep -c '^  ruins ' "$work/$map.out")" -eq 21 ] || fail "$map: not one ruins line a round"
    ruins=$(own "$work/$map.info" ruin)
    echo "$first" | grep -q "^  ruins $ruins ($ruins guarded by [0-9]* creatures, 0 abandoned)" ||
        fail "$map: the map's $ruins ruins are not all guarded at the start: $first"
    if [ "$ruins" -gt 0 ]; then
        echo "$first" | grep -q "guarded by 0 creatures" && fail "$map: ruins without creatures"
    fi
    if [ "$(own "$work/$map.info" 'sea port')" -gt 0 ]; then
        echo "$first" | grep -qE "ports: \([0-9]+,[0-9]+\) of player [1-4] slaves 0 extra 0" ||
            fail "$map: the port is no player's: $first"
        echo "$last" | grep -qE "of player [1-4] slaves 50 extra 3" || fail "$map: the port's stock: $last"
    fi
    if [ "$(own "$work/$map.info" portal)" -gt 0 ]; then
        grep -qE '^quest trial at portal \([0-9]+,[0-9]+\): "Blood Demon for Trial" id [0-9]+ for unit [0-9]+, hook 14' \
            "$work/$map.out" || fail "$map: no portal quest"
    fi

    run > "$work/$map.again" || fail "$map: the second run"
    cmp -s "$work/$map.out" "$work/$map.again" || fail "$map: a seeded run does not repeat itself"
    echo "$map: $(grep -m1 '^quest trial at portal' "$work/$map.out" | cut -c1-60); $last"
done
