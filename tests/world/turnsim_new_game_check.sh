#!/bin/bash
# A new game in qv_turnsim on each of our maps, every slot human: the map's army template file
# (maps/<name>.wat) is read after the map, and each player in the game starts with its army of
# six units (a hero, or the dark side's orc chieftain, and five soldiers) as its only army; the
# game logs no Error line.
# Usage: turnsim_new_game_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
source "$root/tests/support/turnsim_checks.sh"

for map in border_clash four_realms great_expanse two_fords; do
    out="$work/$map.out"
    log="$work/$map.log"
    turnsim "$map" 1 --log "$log" > "$out"
    ended_cleanly "$map" $? "$out" "$log"
    grep -q "RunParser() with: maps/$map.wat" "$log" || fail "$map: its armies were not read"
    # The players printed at the start, before the first round.
    start=$(sed -n '/^round /q; /^  player [1-4] /p' "$out")
    [ -n "$start" ] || fail "$map: no player at the start"
    bad=$(printf '%s\n' "$start" | grep -v 'units 6, armies 1,')
    [ -z "$bad" ] || fail "$map: a player starts without its army alone: $bad"
done
echo "qv_turnsim new game checks passed"
