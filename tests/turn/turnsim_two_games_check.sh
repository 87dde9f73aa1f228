#!/bin/bash
# Two games in one process equal two processes: 10 seeded rounds on four_realms, then 10 on
# two_fords in the same qv_turnsim run, against two_fords played alone in a fresh process.
# The second game's printed rounds and its log lines (without time and thread id) must be the
# same. The register of site kinds is built once per process, so its one construction line
# is only in the first game's part and is left out of the comparison.
# Usage: turnsim_two_games_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {
    local name=$1
    shift
    timeout 120 "$sim" "$root" "$@" --control human,ai --rounds 10 --seed 5 \
        --log "$work/$name.log" > "$work/$name.out"
    local rc=$?
    [ $rc -eq 0 ] || { cat "$work/$name.out"; fail "$name: exit code $rc"; }
}
run both --map maps/four_realms.map --map maps/two_fords.map
run alone --map maps/two_fords.map

# The log lines of the game on the map, from its "game on" line to the end.
game_log() {
    sed -E 's/^[0-9]{4}-[A-Za-z]{3}-[0-9]{2} [0-9:.]+ \[[0-9]+\] //' "$1" |
        awk -v map="$2" 'index($0, "[turnsim::run] game on " map) { on = 1 } on' |
        grep -v '\[StaticMapObjectRegister::StaticMapObjectRegister\]'
}

grep -q '^game 1: maps/four_realms.map$' "$work/both.out" || fail "no first game"
[ "$(grep -c '^round ' "$work/both.out")" -eq 20 ] || fail "not 10 rounds in each game"
sed -n '/^game 2: /,$p' "$work/both.out" | tail -n +2 > "$work/second.out"
diff "$work/second.out" "$work/alone.out" > "$work/out.diff" || { head -20 "$work/out.diff"; fail "the second game printed other rounds"; }

game_log "$work/both.log" maps/two_fords.map > "$work/second.log"
game_log "$work/alone.log" maps/two_fords.map > "$work/alone-game.log"
[ -s "$work/alone-game.log" ] || fail "the game alone logged nothing"
diff "$work/second.log" "$work/alone-game.log" > "$work/log.diff" || { head -20 "$work/log.diff"; fail "the second game logged other lines"; }
echo "two games in one process equal two processes"
