#!/bin/bash
# The wild map's sites in qv_turnsim on each shipped map, 20 seeded rounds with one human slot:
# the game ends cleanly (exit 0, no exception, no Error line); every mill's cell shows a mill's
# code and its income follows it (10 a water mill, 30 a wind mill); mines pay 9 to 11 a mine
# without slaves; plants start with one portion and grow one a cycle (22 after 21 neutral
# turns); halfling homes start empty and reach 12 people and 200 food; every ghost ambush lies
# in wait armed to strike every enemy (Four Realms and Great Expanse have some); Four Realms'
# two abatis stand the game through, and so do Two Fords' four bridge cells, whole; the map's
# empty lairs crumble; bandit lairs' bands grow to at most 20 and their stashes stay under the
# limit; a seeded run repeats itself.
# Usage: turnsim_wild_sites_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
source "$root/tests/support/turnsim_checks.sh"

# The number after a word on the "wild sites at start/end:" line.
figure() { grep "^wild sites at $2:" "$1" | grep -oE "$3 [0-9]+" | head -1 | grep -oE '[0-9]+$'; }

run() {
    timeout 120 "$sim" "$root" --map "maps/$1.map" --control human,ai --rounds 20 --seed 11 --log "$3" > "$2"
}

for file in "$root"/maps/*.map; do
    map=$(basename "$file" .map)
    out="$work/$map.out"
    log="$work/$map.log"
    run "$map" "$out" "$log"
    ended_cleanly "$map" $? "$out" "$log"
    for when in start end; do
        grep -q "^wild sites at $when:" "$out" || fail "$map: no wild sites at $when"
        mills=$(figure "$out" $when mills)
        water=$(figure "$out" $when water)
        wind=$(figure "$out" $when wind)
        [ "$mills" -eq $((water + wind)) ] || fail "$map: $mills mills at $when, $water water and $wind wind"
        income=$(grep "^wild sites at $when:" "$out" | sed -E 's/.*wind [0-9]+\) income ([0-9]+).*/\1/')
        [ "$income" -eq $((10 * water + 30 * wind)) ] || fail "$map: mills pay $income at $when"
        mines=$(figure "$out" $when mines)
        paid=$(figure "$out" $when income)
        [ "$paid" -ge $((9 * mines)) ] && [ "$paid" -le $((11 * mines)) ] || fail "$map: $mines mines pay $paid"
        ambushes=$(figure "$out" $when ambushes)
        [ "$(figure "$out" $when armed)" -eq "$ambushes" ] || fail "$map: an ambush not armed at $when"
        [ "$(figure "$out" $when 'mode 1')" -eq "$ambushes" ] || fail "$map: an ambush not striking all at $when"
    done
    plants=$(figure "$out" start plants)
    [ "$(figure "$out" start portions)" -eq "$plants" ] || fail "$map: new plants hold more than a portion"
    [ "$plants" -eq 0 ] || [ "$(figure "$out" end most)" -eq 22 ] || fail "$map: plants did not grow to 22"
    homes=$(figure "$out" end homes)
    [ "$(figure "$out" start people)" -eq 0 ] || fail "$map: halfling homes start peopled"
    [ "$(figure "$out" end people)" -eq $((12 * homes)) ] || fail "$map: halfling homes not full"
    [ "$(figure "$out" end food)" -eq $((200 * homes)) ] || fail "$map: halfling food not at 200"
    [ "$(figure "$out" end lairs)" -eq 0 ] || fail "$map: an empty lair did not crumble"
    # Bandit lairs: bands of at most 20 that grow, stashes under their limit (360).
    blairs=$(grep "^wild sites at end:" "$out" | grep -oE "bandit lairs [0-9]+" | grep -oE "[0-9]+$")
    bandits=$(figure "$out" end bandits)
    stash=$(figure "$out" end stash)
    if [ "$blairs" -gt 0 ]; then
        [ "$bandits" -gt "$(figure "$out" start bandits)" ] || fail "$map: the bands did not grow"
        [ "$bandits" -le $((20 * blairs)) ] || fail "$map: $bandits bandits in $blairs lairs"
        [ "$stash" -gt 0 ] && [ "$stash" -le $((360 * blairs)) ] || fail "$map: a stash of $stash in $blairs lairs"
    fi
done

[ "$(figure "$work/four_realms.out" start ambushes)" -gt 0 ] || fail "four_realms: no ghost ambush"
[ "$(figure "$work/great_expanse.out" start ambushes)" -gt 0 ] || fail "great_expanse: no ghost ambush"
[ "$(figure "$work/four_realms.out" start abatis)" -eq 2 ] || fail "four_realms: not 2 abatis"
[ "$(figure "$work/four_realms.out" end abatis)" -eq 2 ] || fail "four_realms: an abatis went"
[ "$(figure "$work/four_realms.out" start wind)" -ge 3 ] || fail "four_realms: its three wind mills"
[ "$(figure "$work/two_fords.out" end bridges)" -eq 4 ] || fail "two_fords: not 4 bridge cells"
[ "$(figure "$work/two_fords.out" end razed)" -eq 0 ] || fail "two_fords: a bridge broken"

run four_realms "$work/again.out" "$work/again.log"
cmp -s "$work/four_realms.out" "$work/again.out" || fail "a seeded run did not repeat itself"
echo "qv_turnsim wild site checks passed"
