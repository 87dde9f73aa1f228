#!/bin/bash
# The neutral player's units in qv_turnsim on great_expanse, 100 seeded rounds with the map's
# own players: the game ends cleanly; the neutral castles hold no unit of a hero template they
# did not start with (the neutral side has none of its own, so a castle's leader event brings
# no hero), and no more knights errant and champions in one castle than the leader event's one
# beside those they started with; the neutral units at the end are a small multiple of those at
# the start (not a hero a castle a turn).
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

[ "$(total "$start")" -gt 0 ] || fail "no neutral units at the start"
[ "$(total "$end")" -le $((3 * $(total "$start"))) ] ||
    fail "the neutral units grew from $(total "$start") to $(total "$end")"
[ "$(field "$end" "in castles: heroes")" -le "$(field "$start" "in castles: heroes")" ] ||
    fail "neutral castles hold heroes they did not start with"
[ "$(field "$end" "most in one castle")" -le $(($(field "$start" "most in one castle") + 1)) ] ||
    fail "a neutral castle holds more than one knight errant or champion of its leader event"
exit 0
