#!/bin/bash
# qv_turnsim on our two-player map: 20 rounds with one human slot hand the turn on in order
# (the computer, then the neutral player, back to the human) with the turn counter rising by
# one a round; with computers only each round is one end of turn that plays them all. With two
# humans before two computers the end-turn board names the turn the next human plays. A human
# left without a castle is defeated at his turn and the board comes for the next human.
# Usage: turnsim_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

timeout 60 "$sim" "$root" --map maps/two_fords.map --control human,ai --rounds 20 \
    --log "$work/human.log" > "$work/human.out"
rc=$?
[ $rc -eq 0 ] || { cat "$work/human.out"; fail "one human: exit code $rc"; }
grep -q "exception" "$work/human.out" && fail "one human: an exception was printed"
[ "$(grep -c '^round ' "$work/human.out")" -eq 20 ] || fail "one human: not 20 rounds"
# The fog of war of each human turn: the cells the player's armies and sites see.
[ "$(grep -c '^  sight of player 1: [1-9][0-9]* cells, ' "$work/human.out")" -eq 20 ] ||
    fail "one human: no sight line with seen cells after every round"
for k in $(seq 1 20); do
    grep -q "^round $k, turn $((k + 1))\$" "$work/human.out" || fail "round $k is not turn $((k + 1))"
done

# The hand-off in the log: the first end_turn (from the start's neutral turn) reaches the human
# at once; every later one plays the computer (player 2) and the neutral player (turn + 1).
awk '
    /end_turn\(\) - BEGIN/ { if (open) { print "BEGIN inside a block"; bad = 1 } open = 1; seq = ""; blocks++; next }
    /COMPUTER TURN -> / { n = $NF; seq = seq " computer" n; turn = $(NF - 3); next }
    /NEUTRAL TURN -> / { if (open) { seq = seq " neutral" $NF; split($0, a, "-> "); split(a[2], b, ","); nt = b[1] } next }
    /end_turn\(\) - END/ {
        if (!open) { print "END without BEGIN"; bad = 1 }
        open = 0
        if (blocks == 1) { if (seq != "") { print "first block:" seq; bad = 1 } }
        else {
            if (seq != " computer2 neutral0") { print "block " blocks ":" seq; bad = 1 }
            if (nt != blocks) { print "block " blocks ": neutral turn " nt; bad = 1 }
        }
    }
    END { if (blocks != 21 || open) { print "blocks: " blocks; bad = 1 } exit bad }
' "$work/human.log" || fail "one human: hand-off order in the log"

# Two humans before two computers: the board after the first human names this round, the board
# after the second the next one, which the first human plays after the computers.
timeout 60 "$sim" "$root" --map maps/four_realms.map --control human,human,ai,ai --rounds 5 \
    --log "$work/two.log" > "$work/two.out"
rc=$?
[ $rc -eq 0 ] || { cat "$work/two.out"; fail "two humans: exit code $rc"; }
expected=$(for k in $(seq 1 5); do echo "1: Turn $k"; echo "2: Turn $((k + 1))"; done)
boards=$(sed -n 's/^  end-turn board after player //p' "$work/two.out")
[ "$boards" = "$expected" ] || fail "two humans: the boards read" $boards

# A human player whose castles were all taken is defeated when his turn comes, on every map:
# the board comes again after the defeat, for the next human, and he is never stopped at
# again. The run repeats itself byte for byte.
for map in "$root"/maps/*.map; do
    name=maps/$(basename "$map")
    for attempt in 1 2; do
        timeout 60 "$sim" "$root" --map "$name" --control human,human --rounds 3 --seed 7 --storm 1 \
            > "$work/storm$attempt.out"
        rc=$?
        [ $rc -eq 0 ] || { cat "$work/storm$attempt.out"; fail "$name stormed: exit code $rc"; }
    done
    cmp -s "$work/storm1.out" "$work/storm2.out" || fail "$name stormed: two runs differ"
    seen=$(grep -E '^  (dialog: defeat|end-turn board)' "$work/storm1.out" | sed -n '3,4p')
    expected=$(printf '  dialog: defeat of Player 1 (Men)\n  end-turn board after the defeat of player 1: Turn 2')
    [ "$seen" = "$expected" ] || fail "$name stormed: after player 2's board:" "$seen"
    after=$(sed -n '/dialog: defeat/,$p' "$work/storm1.out")
    grep -q '^  end-turn board after player 1:' <<< "$after" && fail "$name stormed: player 1 stopped at again"
    [ "$(grep -c '^  end-turn board after player 2:' <<< "$after")" -eq 2 ] ||
        fail "$name stormed: not one board a round for player 2"
done

# One human and computers, on every map: each computer's turn takes the view to its capital
# once, as it begins; the boards of its turn (the first turn's hire offers among them) move
# nothing. The run repeats itself byte for byte.
for map in "$root"/maps/*.map; do
    name=maps/$(basename "$map")
    for attempt in 1 2; do
        timeout 60 "$sim" "$root" --map "$name" --control human,ai,ai,ai --rounds 4 --seed 7 \
            --log "$work/view$attempt.log" > "$work/view$attempt.out"
        rc=$?
        [ $rc -eq 0 ] || { cat "$work/view$attempt.out"; fail "$name with computers: exit code $rc"; }
    done
    cmp -s "$work/view1.out" "$work/view2.out" || fail "$name with computers: two runs differ"
    for id in 2 3 4; do
        turns=$(grep -c "COMPUTER TURN -> .*player id $id\$" "$work/view1.log")
        views=$(grep -c "^  view centred on .* in player $id's turn\$" "$work/view1.out")
        [ "$views" -eq "$turns" ] || fail "$name: player $id's view centred $views times in $turns turns"
    done
done

timeout 60 "$sim" "$root" --map maps/two_fords.map --control ai,ai --rounds 20 \
    --log "$work/computers.log" > "$work/computers.out"
rc=$?
[ $rc -eq 0 ] || { cat "$work/computers.out"; fail "computers only: exit code $rc"; }
grep -q "^game over" "$work/computers.out" && fail "computers only: the game ended"
[ "$(grep -c '^round ' "$work/computers.out")" -eq 20 ] || fail "computers only: not 20 rounds"
[ "$(grep -c 'end_turn() - BEGIN' "$work/computers.log")" -eq 21 ] || fail "computers only: not one end_turn a round"
[ "$(grep -c 'COMPUTER TURN -> ' "$work/computers.log")" -eq 42 ] || fail "computers only: not two computer turns a round"
echo "qv_turnsim checks passed"
