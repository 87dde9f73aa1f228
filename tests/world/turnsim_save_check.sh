#!/bin/bash
# qv_turnsim's saved games on every shipped map: with --seed, 10 rounds saved and then 10 more
# played by a fresh process from the save print the same rounds as one 20-round game. Every
# slot is human: the computer players' agents keep their plans only while the game runs (a
# saved game holds none), so their play after a load starts afresh.
# Usage: turnsim_save_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The output through the n-th round's last line (its sight line), and what follows it.
head_rounds() { awk -v n="$2" '{ print } /^  sight of player/ { if (++k == n) exit }' "$1"; }
tail_rounds() { awk -v n="$2" 'k >= n { print } /^  sight of player/ { ++k }' "$1"; }
# Round numbers count from the run's start: only the turn is compared.
plain() { sed -E 's/^round [0-9]+, /round, /'; }

for file in "$root"/maps/*.map; do
    name=$(basename "$file" .map)
    map=maps/$name.map
    run() { timeout 120 "$sim" "$root" --control human,human,human,human --seed 5 "$@"; }
    run --map "$map" --rounds 20 > "$work/$name.whole" || fail "$name: the 20-round game"
    run --map "$map" --rounds 10 --save "$work/$name.sav" > "$work/$name.first" ||
        fail "$name: the first 10 rounds"
    [ -s "$work/$name.sav" ] || fail "$name: no save"
    run --load "$work/$name.sav" --rounds 10 > "$work/$name.second" || fail "$name: the loaded 10 rounds"
    grep -q "exception" "$work/$name".* && fail "$name: an exception was printed"
    [ "$(grep -c '^round ' "$work/$name.whole")" -eq 20 ] || fail "$name: not 20 rounds"

    # The first process: the whole game's first 10 rounds, then its sites and the save.
    diff <(head_rounds "$work/$name.whole" 10) <(head_rounds "$work/$name.first" 10) ||
        fail "$name: the first 10 rounds differ"
    grep -q "^saved .*: turn $(grep -c '^round ' "$work/$name.first" | awk '{ print $1 + 1 }')\$" \
        "$work/$name.first" || fail "$name: the save's turn"
    # The second process: the loaded game's header (the save's turn, its sites and players),
    # then the whole game's last 10 rounds and its sites at the end.
    head -1 "$work/$name.second" | grep -q '^loaded .*: turn 11, player 1$' || fail "$name: loaded header"
    diff <(grep '^sites at end' "$work/$name.first" | sed 's/ at end/ at start/') \
         <(grep '^sites at start' "$work/$name.second") || fail "$name: the loaded sites"
    diff <(tail_rounds "$work/$name.whole" 10 | plain) \
         <(awk 'NR > 2 && !(started == 0 && /^  player /) { started = 1; print }' "$work/$name.second" | plain) ||
        fail "$name: the rounds after the load differ from the whole game's"
    echo "$name: 10 + 10 rounds equal 20 ($(grep -c '^  dialog' "$work/$name.second") dialogs after the load)"
done
