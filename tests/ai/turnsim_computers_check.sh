#!/bin/bash
# qv_turnsim with computer players: four computers on four_realms play 300 rounds, one end of
# turn a round, and the seeded game repeats itself byte for byte, as do 100 rounds on every
# other shipped map (sanitizer builds pass fewer rounds for both); on border_clash the two
# computers fight battles and a village changes hands; with a human slot every computer turn
# hands the play back to the human.
# Usage: turnsim_computers_check.sh <qv_turnsim> <source folder> [<four_realms rounds> <other rounds>]
set -u
sim=$1
root=$2
realms_rounds=${3:-300}
other_rounds=${4:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {
    local out=$1
    shift
    timeout 600 "$sim" "$root" "$@" > "$out"
    local rc=$?
    [ $rc -eq 0 ] || { tail -20 "$out"; fail "$*: exit code $rc"; }
    grep -q "exception" "$out" && fail "$*: an exception was printed"
    return 0
}

run "$work/realms.out" --map maps/four_realms.map --control ai,ai,ai,ai --rounds "$realms_rounds" --seed 7 \
    --log "$work/realms.log"
grep -q "^game over" "$work/realms.out" && fail "four_realms: the game ended early"
[ "$(grep -c '^round ' "$work/realms.out")" -eq "$realms_rounds" ] || fail "four_realms: not $realms_rounds rounds"
# The start's end of turn and one a round.
[ "$(grep -c 'end_turn() - BEGIN' "$work/realms.log")" -eq $((realms_rounds + 1)) ] || fail "four_realms: not one end of turn a round"
[ "$(grep -c 'COMPUTER TURN -> ' "$work/realms.log")" -eq $((4 * (realms_rounds + 1))) ] || fail "four_realms: not four computer turns a round"
grep -q "\[Error\]" "$work/realms.log" && { grep "\[Error\]" "$work/realms.log" | head; fail "four_realms: an Error line"; }
grep -q "^King thinks -> " "$work/realms.out" || fail "four_realms: the agents said nothing"
grep -q "^AI DefendObjectsThatNeedProtection" "$work/realms.out" || fail "four_realms: no army AI"
run "$work/realms.again" --map maps/four_realms.map --control ai,ai,ai,ai --rounds "$realms_rounds" --seed 7
cmp -s "$work/realms.out" "$work/realms.again" || fail "four_realms: the seeded game does not repeat itself"

# Every other shipped map with computers in every slot: 100 rounds without an Error line, and
# the seeded game repeats itself.
for file in "$root"/maps/*.map; do
    name=$(basename "$file" .map)
    [ "$name" = four_realms ] && continue
    run "$work/$name.out" --map "maps/$name.map" --control ai,ai,ai,ai --rounds "$other_rounds" --seed 7 --log "$work/$name.log"
    [ "$(grep -c '^round ' "$work/$name.out")" -ge 1 ] || fail "$name: no round was played"
    grep -q "\[Error\]" "$work/$name.log" && { grep "\[Error\]" "$work/$name.log" | head; fail "$name: an Error line"; }
    grep -q "^AI DefendObjectsThatNeedProtection" "$work/$name.out" || fail "$name: no army AI"
    run "$work/$name.again" --map "maps/$name.map" --control ai,ai,ai,ai --rounds "$other_rounds" --seed 7
    cmp -s "$work/$name.out" "$work/$name.again" || fail "$name: the seeded game does not repeat itself"
done

run "$work/clash.out" --map maps/border_clash.map --control ai,ai --rounds 40 --seed 7 --log "$work/clash.log"
grep -q "Battle::run_battle(defArmy=" "$work/clash.log" || fail "border_clash: no battle was fought"
grep -q "^AI targetScore: " "$work/clash.out" || fail "border_clash: no target was scored"
grep -q " taken: player [0-9] -> player [0-9]\$" "$work/clash.out" || fail "border_clash: no site changed hands"

run "$work/human.out" --map maps/two_fords.map --control human,ai --rounds 10 --seed 7 --log "$work/human.log"
[ "$(grep -c '^  sight of player 1: ' "$work/human.out")" -eq 10 ] || fail "one human: the play did not come back each round"
[ "$(grep -c 'COMPUTER TURN -> ' "$work/human.log")" -eq 10 ] || fail "one human: not one computer turn a round"
[ "$(grep -c 'end_turn() - END' "$work/human.log")" -eq 11 ] || fail "one human: an end of turn did not end"
echo "qv_turnsim computer players checks passed"
