#!/bin/bash
# qv_turnsim plays every mission we ship (each file under campaign/ whose root is "Campaign")
# at Normal, seeded, twice:
# - it ends well, with no Error line in the log and no broken XML on the output;
# - at round 0 only the mission's own armies stand for players 1 to 4 (the map's starting
#   armies are not placed), as many as its army file gives them;
# - no hook is left waiting after a hand-off;
# - the first box of the game is the mission's welcome under its title (the welcome's Title, else
#   the mission's Name), and a mission that lets no units emerge offers no hero or mercenaries;
# - the second run prints the same bytes as the first.
# Then what the missions themselves must show: Border Wars' first mission drops its
# "easyAndNormal" objective at Hard, and its third one holds the player's castle four turns and moves on
# to its second phase.
# Usage: turnsim_missions_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cd "$root" || fail "no source folder $root"
missions=0
for file in $(find campaign -name '*.xml' | sort); do
    head -c 10 "$file" | grep -q '^<Campaign>' || continue
    missions=$((missions + 1))
    name=$(echo "$file" | tr '/' '_')
    for run in 1 2; do
        timeout 300 "$sim" --mission "$file" --seed 7 --rounds 6 --log "$work/$name.$run.log" \
            > "$work/$name.$run.out"
        rc=$?
        [ $rc -eq 0 ] || { tail -5 "$work/$name.$run.out"; fail "$file: exit code $rc"; }
    done
    cmp -s "$work/$name.1.out" "$work/$name.2.out" || fail "$file: a seeded run does not repeat itself"
    grep -q '\[Error\]' "$work/$name.1.log" && { grep '\[Error\]' "$work/$name.1.log" | head -3; fail "$file: Error lines"; }
    grep -q 'Error! parsing' "$work/$name.1.out" && fail "$file: broken XML"
    grep -q 'left waiting' "$work/$name.1.out" && fail "$file: hooks left waiting after a hand-off"
    grep -q '^mission: ' "$work/$name.1.out" || fail "$file: the mission was not started"
    title=$(sed -n 's/.*<Title>\(.*\)<\/Title>.*/\1/p' "$file" | head -1)
    [ -n "$title" ] || title=$(sed -n 's/^<Name>\(.*\)<\/Name>$/\1/p' "$file" | head -1)
    first=$(grep -m1 '^  dialog: ' "$work/$name.1.out")
    case "$first" in
        "  dialog: $title: "*) ;;
        *) fail "$file: the game opens with \"$first\", not the welcome \"$title\"" ;;
    esac
    if grep -q '<Emerge>0</Emerge>' "$file"; then
        grep -q 'dialog: \(A Hero\|Mercenaries\) emerge' "$work/$name.1.out" && fail "$file: units emerge"
    fi
    armies=$(grep '<Armies>' "$file" | sed 's/.*<Armies>\(.*\)<\/Armies>.*/\1/')
    wanted=$(grep -o '<army><player>[1-4]</player>' "$armies" | wc -l)
    placed=$(grep -c '^army at round 0: player [1-4] ' "$work/$name.1.out")
    [ "$wanted" -eq "$placed" ] || fail "$file: $placed armies of players 1 to 4 at round 0, the mission gives $wanted"
    echo "$file: $placed armies at round 0, $(grep -c '^round ' "$work/$name.1.out") rounds"
done
[ $missions -eq 6 ] || fail "$missions missions found, 6 shipped"

"$sim" --mission campaign/border_wars/m1.xml --difficulty 2 --rounds 1 > "$work/hard.out" || fail "m1 at Hard"
grep -q '^objectives kept: 3$' "$work/hard.out" || fail "m1 at Hard keeps its easyAndNormal objective"
"$sim" --mission campaign/border_wars/m1.xml --rounds 1 > "$work/normal.out" || fail "m1 at Normal"
grep -q '^objectives kept: 4$' "$work/normal.out" || fail "m1 at Normal drops an objective"
grep -q 'player 1 (men, human): gold 500.0, mana 20.0' "$work/normal.out" || fail "m1: player 1's gold and mana"
grep -q 'player 2 (dark, computer): gold 300.0' "$work/normal.out" || fail "m1: player 2's gold"

"$sim" --mission campaign/border_wars/m3.xml --seed 7 --rounds 6 --log "$work/m3.log" > "$work/m3.out" || fail "m3"
grep -q 'objective: Hold your castle succeeded!' "$work/m3.out" || fail "m3: the castle held four turns does not succeed"
grep -q 'Phase 0 completed for player' "$work/m3.log" || fail "m3: the second phase does not begin"
grep -q 'marker 3 at (11,16) for player 1: Take the free city' "$work/m3.out" || fail "m3: no marker on the free city"
echo "qv_turnsim mission checks passed"
