#!/bin/bash
# The neutral player's units in qv_turnsim on great_expanse, 100 seeded rounds with the map's
# own players: the game ends cleanly; the neutral castles hold no unit of a hero template they
# did not start with (the neutral side has none of its own, so a castle's leader event brings
# no hero), and no more knights errant and champions in one castle than the leader event's one
# beside those they started with.
# The count at the start is taken before the neutral player's first turn, when no castle, hut,
# village, mill or mine holds its garrison yet; the first turns fill them up to what each site
# keeps (a neutral castle 17 or 14 units, a bandit lair 20, a village a quarter of its people,
# ...), about seventeen times the start on this map, and from then on the neutral side stays
# as it is: the units at round 100 are no more than at round 50 and a few, where a unit a castle
# a turn would add several hundred.
# Usage: turnsim_neutral_units_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
source "$root/tests/support/turnsim_checks.sh"

timeout 600 "$sim" "$root" --map maps/great_expanse.map --rounds 100 --seed 3 --log "$work/log" \
    > "$work/out"
ended_cleanly great_expanse $? "$work/out" "$work/log"
start=$(grep '^neutral units at start: ' "$work/out")
end=$(grep '^neutral units at end: ' "$work/out")
[ -n "$start" ] && [ -n "$end" ] || fail "no neutral units lines"
grep -q '^round 100, ' "$work/out" || fail "the game did not play 100 rounds"
echo "$start"
echo "$end"

# field LINE WORDS: the number after the words.
field() { echo "$1" | sed -n "s/.*$2 \([0-9]*\).*/\1/p"; }
total() { echo "$1" | sed -n 's/^neutral units at [a-z]*: \([0-9]*\) .*/\1/p'; }
# at_round N: the neutral player's units in the report of round N.
at_round() {
    awk -v round="round $1," '$0 ~ "^"round { on = 1; next }
        on && /^  player 0 \(neutral/ { sub(/.* units /, ""); sub(/,.*/, ""); print; exit }' "$work/out"
}

first=$(total "$start")
last=$(total "$end")
middle=$(at_round 50)
echo "neutral units at round 50: $middle"
[ "$first" -gt 0 ] || fail "no neutral units at the start"
[ -n "$middle" ] || fail "no neutral units in round 50"
[ "$last" -le $((middle + middle / 20)) ] ||
    fail "the neutral units still grow: $middle at round 50, $last at round 100"
[ "$last" -le $((25 * first)) ] || fail "the neutral units grew from $first to $last"
[ "$(field "$end" "in castles: heroes")" -le "$(field "$start" "in castles: heroes")" ] ||
    fail "neutral castles hold heroes they did not start with"
[ "$(field "$end" "most in one castle")" -le $(($(field "$start" "most in one castle") + 1)) ] ||
    fail "a neutral castle holds more than one knight errant or champion of its leader event"
exit 0
