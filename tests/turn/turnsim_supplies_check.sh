#!/bin/bash
# Starting supplies in qv_turnsim. On every map we ship, with the new game's own settings (every
# level "Some", each slot as the map offers it first), with every slot human and with every slot
# a computer, and in every mission we ship at each difficulty: no side leaves a unit unpaid or
# hungry, and no unit deserts or leaves the service, in the side's first five turns. In a
# mission, every human player goes on paying all its units in the two turns that follow the turn
# of an objective's reward, and keeps them.
# Usage: turnsim_supplies_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
source "$root/tests/support/turnsim_checks.sh"
cd "$root" || fail "no source folder $root"

# play NAME ARGS...: one game; it ends well and prints each player's upkeep lines.
play() {
    local name=$1
    shift
    timeout 120 "$sim" . "$@" > "$work/out"
    local rc=$?
    [ $rc -eq 0 ] || { tail -5 "$work/out"; fail "$name: exit code $rc"; }
    grep -q '^  upkeep of player 1.s turn 1: ' "$work/out" || fail "$name: no upkeep line for player 1's first turn"
}

# well_kept NAME: no upkeep line of a turn up to the fifth shows a unit unpaid, hungry,
# deserted or disbanded ("  upkeep of player 2's turn 3: unpaid 0, hungry 0, deserted 0,
# disbanded 0").
well_kept() {
    awk -v name="$1" '
        /^  upkeep of player / {
            turn = $6; sub(/:$/, "", turn)
            if (turn + 0 <= 5 && ($8 != "0," || $10 != "0," || $12 != "0," || $14 != "0")) {
                print "FAIL: " name ":" $0; bad = 1
            }
        }
        END { exit bad }' "$work/out" || exit 1
}

for map in maps/*.map; do
    name=$(basename "$map" .map)
    for control in map,map,map,map human,human,human,human ai,ai,ai,ai; do
        play "$name $control" --map "$map" --control "$control" --rounds 5 --seed 5
        well_kept "$name $control"
    done
done

rewards=0
for file in $(find campaign -name '*.xml' | sort); do
    head -c 10 "$file" | grep -q '^<Campaign>' || continue
    for difficulty in 0 1 2; do
        name="$file at difficulty $difficulty"
        play "$name" --mission "$file" --difficulty "$difficulty" --rounds 8 --seed 7
        well_kept "$name"
        # After a success line, the next three upkeep lines of each human player: the turn of the
        # reward (a reward comes in the hook step after a new turn began) and the two after it.
        awk -v name="$name" '
            /^  player [1-4] \(.*, human\)/ { human[$2] = 1 }
            /^  objective: .* succeeded!/ { for (p in human) left[p] = 3; rewarded = 1 }
            /^  upkeep of player / {
                p = $4; sub(/.s$/, "", p)
                if (left[p] > 0) {
                    left[p]--
                    if ($8 != "0," || $12 != "0," || $14 != "0") { print "FAIL: " name " after a reward:" $0; bad = 1 }
                }
            }
            END { if (bad) exit 1; exit rewarded ? 2 : 0 }' "$work/out"
        case $? in
        1) exit 1 ;;
        2) rewards=$((rewards + 1)) ;;
        esac
    done
done
# Border Wars' third mission gives the sellswords of Highwatch at every difficulty.
[ $rewards -ge 3 ] || fail "only $rewards missions reached a reward"
echo "qv_turnsim supplies check passed"
