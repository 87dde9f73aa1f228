#!/bin/bash
# qv_turnsim with computer players, one part of the check a run, so that the parts run side by
# side and each has its own time:
#   four_realms [ROUNDS]   four computers play ROUNDS rounds (300), one end of turn a round, and
#                          the seeded game repeats itself byte for byte; its castles' names as
#                          on the other maps;
#   map NAME [ROUNDS]      the same on another shipped map for ROUNDS rounds (100), no Error line;
#                          the castles' names and how many differ are shown, and no two
#                          castles of one people share a name on the map's seed;
#                          on every map what the computers took in each ten rounds up to the
#                          fiftieth is shown, and on two_fords and border_clash they take sites
#                          near their villages in the first ten rounds;
#   battles                on border_clash the two computers fight battles and a site changes hands;
#   human                  with a human slot every computer turn hands the play back to the human,
#                          and on border_clash the computer takes the human's village in reach.
# Sanitizer builds pass fewer rounds.
# Usage: turnsim_computers_check.sh <qv_turnsim> <source folder> <part> [arguments of the part]
set -u
sim=$1
root=$2
part=$3
shift 3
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

# all_computers NAME ROUNDS [SEED]: four computers on the map, no Error line, the army AI at
# work, and the seeded game (seed 7 unless named) repeats itself. What the computers took in
# each ten rounds up to the fiftieth is shown.
all_computers() {
    local name=$1 rounds=$2 seed=${3:-7}
    run "$work/$name.out" --map "maps/$name.map" --control ai,ai,ai,ai --rounds "$rounds" --seed "$seed" --log "$work/$name.log"
    [ "$(grep -c '^round ' "$work/$name.out")" -ge 1 ] || fail "$name: no round was played"
    grep -q "\[Error\]" "$work/$name.log" && { grep "\[Error\]" "$work/$name.log" | head; fail "$name: an Error line"; }
    grep -q "^AI DefendObjectsThatNeedProtection" "$work/$name.out" || fail "$name: no army AI"
    grep -q "^hit points above the maximum: none$" "$work/$name.out" ||
        fail "$name: $(grep '^hit points above the maximum' "$work/$name.out" || echo 'no line of hit points above the maximum')"
    local played blocks
    played=$(grep -c '^round ' "$work/$name.out")
    blocks=$(( (played < 50 ? played : 50) / 10 ))
    grep '^taken by computer players in rounds ' "$work/$name.out" | head -5 | sed "s/^/$name: /"
    for ((b = 0; b < blocks; b++)); do
        grep -q "^taken by computer players in rounds $((10 * b + 1)) to $((10 * b + 10)): sites [0-9]* ([0-9]* neutral), castles [0-9]* ([0-9]* neutral)\$" \
            "$work/$name.out" || fail "$name: no line of what the computers took in rounds $((10 * b + 1)) to $((10 * b + 10))"
    done
    run "$work/$name.again" --map "maps/$name.map" --control ai,ai,ai,ai --rounds "$rounds" --seed "$seed"
    cmp -s "$work/$name.out" "$work/$name.again" || fail "$name: the seeded game does not repeat itself"
}

# distinct_castle_names NAME SEED: the castles are named from the name lists and no two castles of
# a people share a name (a castle draws again while its name is taken).
distinct_castle_names() {
    local name=$1 seed=$2
    grep -q '^castle names: men [0-9]* castles [0-9]* names, dwarves [0-9]* castles [0-9]* names$' "$work/$name.out" ||
        fail "$name: no line of the castles' names"
    sed -n 's/^castle names: men \([0-9]*\) castles \([0-9]*\) names, dwarves \([0-9]*\) castles \([0-9]*\) names$/\1 \2 \3 \4/p' \
        "$work/$name.out" | while read -r men menNames dwarves dwarfNames; do
        echo "$name: castles of men $men with $menNames names, of dwarves $dwarves with $dwarfNames names"
        [ "$menNames" -eq "$men" ] || fail "$name seed $seed: two castles of men share a name"
        [ "$dwarfNames" -eq "$dwarves" ] || fail "$name seed $seed: two castles of dwarves share a name"
    done || exit 1
}

case $part in
four_realms)
    rounds=${1:-300}
    all_computers four_realms "$rounds"
    distinct_castle_names four_realms 7
    out=$work/four_realms.out
    log=$work/four_realms.log
    grep -q "^game over" "$out" && fail "four_realms: the game ended early"
    [ "$(grep -c '^round ' "$out")" -eq "$rounds" ] || fail "four_realms: not $rounds rounds"
    # The start's end of turn and one a round.
    [ "$(grep -c 'end_turn() - BEGIN' "$log")" -eq $((rounds + 1)) ] || fail "four_realms: not one end of turn a round"
    [ "$(grep -c 'COMPUTER TURN -> ' "$log")" -eq $((4 * (rounds + 1))) ] || fail "four_realms: not four computer turns a round"
    grep -q "^King thinks -> " "$out" || fail "four_realms: the agents said nothing"
    ;;
map)
    [ $# -ge 1 ] || fail "map: no map named"
    # Where a computer's villages stand near sites of others, it takes them in the first ten
    # rounds: on two_fords a neutral mill near the men's castle, on border_clash a site of the
    # other side. Whether a mill of two_fords is taken that soon depends on the random world
    # (about half the seeds); in seed 5's world the men take the water mill by the pond at 7,4.
    seed=7
    [ "$1" = two_fords ] && seed=5
    all_computers "$1" "${2:-100}" "$seed"
    distinct_castle_names "$1" "$seed"
    case $1 in
    two_fords) taken='sites [1-9][0-9]* ([1-9][0-9]* neutral)' ;;
    border_clash) taken='sites [1-9][0-9]* ' ;;
    *) taken='' ;;
    esac
    if [ -n "$taken" ]; then
        grep -q "^taken by computer players in rounds 1 to 10: $taken" "$work/$1.out" ||
            fail "$1: the computers took no site in the first ten rounds"
    fi
    ;;
battles)
    run "$work/clash.out" --map maps/border_clash.map --control ai,ai --rounds 40 --seed 7 --log "$work/clash.log"
    grep -q "Battle::run_battle(defArmy=" "$work/clash.log" || fail "border_clash: no battle was fought"
    grep -q "^AI targetScore: " "$work/clash.out" || fail "border_clash: no target was scored"
    grep -q " taken: player [0-9] -> player [0-9]\$" "$work/clash.out" || fail "border_clash: no site changed hands"
    ;;
human)
    run "$work/human.out" --map maps/two_fords.map --control human,ai --rounds 10 --seed 7 --log "$work/human.log"
    [ "$(grep -c '^  sight of player 1: ' "$work/human.out")" -eq 10 ] || fail "one human: the play did not come back each round"
    [ "$(grep -c 'COMPUTER TURN -> ' "$work/human.log")" -eq 10 ] || fail "one human: not one computer turn a round"
    [ "$(grep -c 'end_turn() - END' "$work/human.log")" -eq 11 ] || fail "one human: an end of turn did not end"
    # On border_clash the computer attacks the human's village within its reach and takes it.
    run "$work/clash.out" --map maps/border_clash.map --control ai,human --rounds 20 --seed 7 --log "$work/clash.log"
    grep -q "Battle::run_battle(defArmy=" "$work/clash.log" || fail "border_clash: the computer fought no battle"
    grep -q "^  village at ([0-9]*,[0-9]*) taken: player 2 -> player 1\$" "$work/clash.out" ||
        fail "border_clash: the computer took no village of the human's"
    ;;
*)
    fail "unknown part: $part"
    ;;
esac
echo "qv_turnsim computer players check passed: $part"
