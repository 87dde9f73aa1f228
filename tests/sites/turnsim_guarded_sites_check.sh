#!/bin/bash
# Temples, portals, towers and the castles' buildings in qv_turnsim on each of our maps, 20 seeded
# rounds with one human slot: the game ends cleanly (exit 0, no exception, no Error line); every
# portal is the dark player's, starts at level 0 paying 20 mana and grows to level 9 paying 55;
# the map's temples are the neutral player's and stay at level 0; the map's battlefields hold 10
# to 14 warriors each and rot away; Four Realms' towers bear their castles' names; Great
# Expanse's stables breed up to 6 horses beside its training ground; a seeded run repeats itself.
# Usage: turnsim_guarded_sites_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
source "$root/tests/support/turnsim_checks.sh"

# The number after a word on the "guarded sites at start/end:" line.
figure() { grep "^guarded sites at $2:" "$1" | grep -oE "$3 [0-9]+" | head -1 | grep -oE '[0-9]+$'; }
# The levels ("low-high", "-" for none) after a kind on that line.
levels() { grep "^guarded sites at $2:" "$1" | grep -oE "$3 [0-9]+ [a-z ]*[0-9]* ?levels [0-9-]+" | grep -oE '[0-9-]+$'; }

run() {
    timeout 120 "$sim" "$root" --map "maps/$1.map" --control human,ai --rounds 20 --seed 11 --log "$3" > "$2"
}

for map in two_fords four_realms border_clash great_expanse; do
    out="$work/$map.out"
    log="$work/$map.log"
    run "$map" "$out" "$log"
    ended_cleanly "$map" $? "$out" "$log"
    for when in start end; do
        grep -q "^guarded sites at $when:" "$out" || fail "$map: no guarded sites at $when"
        portals=$(figure "$out" $when portals)
        [ "$(figure "$out" $when dark)" -eq "$portals" ] || fail "$map: a portal not the dark player's at $when"
        [ "$(figure "$out" $when owned)" -eq 0 ] || fail "$map: a temple of a player at $when"
    done
    portals=$(figure "$out" start portals)
    if [ "$portals" -gt 0 ]; then
        [ "$(levels "$out" start portals)" = "0-0" ] || fail "$map: portals do not start at level 0"
        [ "$(levels "$out" end portals)" = "9-9" ] || fail "$map: portals did not reach level 9"
        [ "$(grep '^guarded sites at start:' "$out" | sed -E 's/.*portals .* mana ([0-9]+), watch.*/\1/')" \
            -eq $((20 * portals)) ] || fail "$map: portals do not pay 20 at level 0"
        [ "$(grep '^guarded sites at end:' "$out" | sed -E 's/.*portals .* mana ([0-9]+), watch.*/\1/')" \
            -eq $((55 * portals)) ] || fail "$map: portals do not pay 55 at level 9"
    fi
    temples=$(figure "$out" start temples)
    [ "$temples" -eq 0 ] || [ "$(levels "$out" end temples)" = "0-0" ] || fail "$map: a neutral temple grew"
    fields=$(figure "$out" start battlefields)
    warriors=$(figure "$out" start warriors)
    [ "$warriors" -ge $((10 * fields)) ] && [ "$warriors" -le $((14 * fields)) ] ||
        fail "$map: $fields battlefields hold $warriors warriors"
    [ "$(figure "$out" end battlefields)" -eq 0 ] || fail "$map: a battlefield did not rot away"
done

[ "$(figure "$work/four_realms.out" start portals)" -eq 1 ] || fail "four_realms: no portal by the dark castle"
[ "$(figure "$work/four_realms.out" start named)" -ge 1 ] || fail "four_realms: no tower bears a castle's name"
[ "$(figure "$work/great_expanse.out" end stables)" -eq 1 ] || fail "great_expanse: no stables"
[ "$(figure "$work/great_expanse.out" end horses)" -eq 6 ] || fail "great_expanse: the stables did not breed 6"
[ "$(figure "$work/great_expanse.out" end 'training grounds')" -eq 1 ] || fail "great_expanse: no training ground"

run four_realms "$work/again.out" "$work/again.log"
cmp -s "$work/four_realms.out" "$work/again.out" || fail "a seeded run did not repeat itself"
echo "qv_turnsim guarded site checks passed"
