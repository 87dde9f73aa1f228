#!/bin/bash
# The sites in qv_turnsim on each of our maps, 20 rounds with one human slot: the map's grid is
# logged as read ("Map...", "...OK") before its cities; the new game's random sites are placed
# once, so each deployed kind starts with the map's own sites (qv_mapinfo) plus at most what
# its "Deploying" line asked; each ghost ambush of the start holds the neutral player's ghost
# (the neutral units rise by their number and by the 3 bandits of each lair placed) and keeps it, so the top-up adds none where enough
# were placed (great_expanse asks 10 and gets 10); the register's turn runs once per player
# turn and the evolution once per neutral turn; the production queue is counted (and emptied) at
# the end, holding at most the villages' militia posted in the last evolution for the players
# after the human one; a
# seeded run repeats itself byte for byte.
# Usage: turnsim_sites_check.sh <qv_turnsim> <qv_mapinfo> <source folder>
set -u
sim=$1
mapinfo=$2
root=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The number on the log line "Deploying N <what>" of the new game (the first such line).
asked() { grep -m1 "Deploying [0-9]* $2" "$1" | sed -E 's/.*Deploying ([0-9]+) .*/\1/'; }
# The map's own sites of a kind word in qv_mapinfo's report (summed over lines ending in it).
own() { awk -v word="$2" -F': ' '$1 ~ word"$" { n += $2 } END { print n + 0 }' "$1"; }
# The count of a class on the "sites at start" (or "sites at end") line.
started() { grep '^sites at start:' "$1" | grep -oE "[ ,]$2 [0-9]+" | grep -oE '[0-9]+$' || echo 0; }
ended() { grep '^sites at end:' "$1" | grep -oE "[ ,]$2 [0-9]+" | grep -oE '[0-9]+$' || echo 0; }
# The neutral player's units on its first (or last) printed line.
neutral_units() { grep '^  player 0 (neutral' "$1" | "$2" -1 | sed -E 's/.*units ([0-9]+),.*/\1/'; }

for map in two_fords four_realms great_expanse; do
    out="$work/$map.out"
    log="$work/$map.log"
    timeout 120 "$sim" "$root" --map "maps/$map.map" --control human,ai --rounds 20 --seed 11 \
        --log "$log" > "$out"
    rc=$?
    [ $rc -eq 0 ] || { cat "$out"; fail "$map: exit code $rc"; }
    grep -q "exception" "$out" && fail "$map: an exception was printed"

    first=$(grep -n '\[load_map_pos\] Map\.\.\.$' "$log" | head -1 | cut -d: -f1)
    done=$(grep -n '\[load_map_pos\] \.\.\.OK$' "$log" | head -1 | cut -d: -f1)
    cities=$(grep -n 'Cities\.\.\. (' "$log" | head -1 | cut -d: -f1)
    [ -n "$first" ] && [ -n "$done" ] && [ -n "$cities" ] || fail "$map: the map's lines are missing"
    [ "$first" -lt "$done" ] && [ "$done" -lt "$cities" ] || fail "$map: Map... / ...OK not before Cities..."

    "$mapinfo" "$root/maps/$map.map" > "$work/$map.info" || fail "$map: qv_mapinfo failed"
    for pair in "Mine:gold mine:mines." "Mill:mill:mills." "Plant:plant:plants." \
                "BanditLair:bandit lair:bandit lairs." "HalflingHome:halfling home:halfling homes." \
                "Ambush:ambush:ambushes."; do
        IFS=: read -r class word what <<< "$pair"
        n=$(asked "$log" "$what")
        [ -n "$n" ] || fail "$map: no Deploying line for $what"
        mine=$(own "$work/$map.info" "$word")
        start=$(started "$out" "$class")
        [ "$start" -ge "$mine" ] && [ "$start" -le $((mine + n)) ] ||
            fail "$map: $class starts at $start, the map has $mine and $n were asked"
    done
    [ "$(grep -c 'Deploying [0-9]* mines\.' "$log")" -eq 1 ] || fail "$map: mines deployed more than once"

    # Ghost ambushes: one ghost of the neutral player each, placed with its ambush.
    ambushes=$(started "$out" Ambush)
    placed=$(sed '/NEUTRAL TURN -> /q' "$log" | grep -c 'Deploying ambush complete at x = [0-9]*,y = [0-9]*$')
    [ "$placed" -eq "$ambushes" ] || fail "$map: $placed ghosts placed for $ambushes ambushes"
    before=$(grep '^neutral units before the random sites: ' "$out" | grep -oE '[0-9]+$')
    # Each bandit lair placed raises its first 3 bandits.
    raised=$((3 * ($(started "$out" BanditLair) - $(own "$work/$map.info" "bandit lair"))))
    [ "$(neutral_units "$out" head)" -eq $((before + ambushes + raised)) ] ||
        fail "$map: the neutral units did not rise by the $ambushes ghosts and $raised bandits"
    if [ "$(grep -c 'Deploying 1 ambushes\.' "$log")" -eq 0 ]; then
        [ "$(ended "$out" Ambush)" -eq "$ambushes" ] || fail "$map: ambushes changed without a top-up"
        # The neutral castles' and huts' garrisons and leaders come on top.
        [ "$(neutral_units "$out" tail)" -ge $((before + ambushes + raised)) ] || fail "$map: a ghost was lost"
    fi
    left=$(grep '^production events at end: ' "$out" | grep -oE '[0-9]+$')
    [ -n "$left" ] || fail "$map: the production queue was not counted at the end"
    [ "$left" -le "$(own "$work/$map.info" village)" ] || fail "$map: $left production events left at the end"

    turns=$(grep -c 'Player::onNewTurn() - BEGIN' "$log")
    ticks=$(grep -c '\[StaticMapObjectRegister::nextTurn\] StaticMapObjectRegister::nextTurn()$' "$log")
    [ "$turns" -gt 20 ] && [ "$turns" -eq "$ticks" ] || fail "$map: $ticks site turns for $turns player turns"
    neutral=$(grep -c 'NEUTRAL TURN -> ' "$log")
    evolved=$(grep -c 'EVOLVE all static objects at turn' "$log")
    [ "$neutral" -eq 21 ] && [ "$neutral" -eq "$evolved" ] || fail "$map: $evolved evolutions for $neutral neutral turns"
    grep -q '^sites at end:' "$out" || fail "$map: no site counts at the end"
done

timeout 120 "$sim" "$root" --map maps/four_realms.map --control human,ai --rounds 20 --seed 11 \
    --log "$work/again.log" > "$work/again.out"
cmp -s "$work/four_realms.out" "$work/again.out" || fail "a seeded run did not repeat itself"
sed -E 's/^[0-9]{4}-[A-Za-z]{3}-[0-9]{2} [0-9:.]+ \[[0-9]+\] //' "$work/four_realms.log" > "$work/a"
sed -E 's/^[0-9]{4}-[A-Za-z]{3}-[0-9]{2} [0-9:.]+ \[[0-9]+\] //' "$work/again.log" > "$work/b"
cmp -s "$work/a" "$work/b" || fail "a seeded run logged other lines"
# great_expanse's swamps take the ten ghost ambushes that creatures 1 asks for: the top-up
# never adds one.
[ "$(started "$work/great_expanse.out" Ambush)" -eq 10 ] || fail "great_expanse: not 10 ghost ambushes"
grep -q 'Deploying 1 ambushes\.' "$work/great_expanse.log" && fail "great_expanse: the top-up added an ambush"
echo "qv_turnsim site checks passed"
