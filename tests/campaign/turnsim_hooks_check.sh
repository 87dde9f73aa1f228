#!/bin/bash
# qv_turnsim's action hooks on every shipped map (one human slot, one computer slot, the others
# as the map has them), checked in the game's log:
# - every player's new turn, neutral and computer included, runs the hook tracker's new turn
#   ("ActionHookListener::onNewTurn()" once inside each Player::onNewTurn);
# - NewTurn (hook id 1) and then ActivePlayers (17) are posted at each human turn start and at
#   no other time;
# - after each hand-off the play state's hook step leaves no posted hook waiting.
# Usage: turnsim_hooks_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for map in "$root"/maps/*.map; do
    name=$(basename "$map" .map)
    timeout 120 "$sim" "$root" --map "maps/$name.map" --control human,ai --rounds 10 \
        --log "$work/$name.log" > "$work/$name.out"
    rc=$?
    [ $rc -eq 0 ] || { cat "$work/$name.out"; fail "$name: exit code $rc"; }
    grep -q "left waiting" "$work/$name.out" && fail "$name: hooks left waiting after a hand-off"
    awk -v map="$name" '
        function bad(what) { print map ": " what; failed = 1 }
        /Player::onNewTurn\(\) - BEGIN/ { inTurn = 1; trackerTurns = 0; newTurns++; next }
        /ActionHookListener::onNewTurn\(\)/ { trackerTurns++; next }
        /Player::onNewTurn\(\) - END/ {
            if (trackerTurns != 1) bad("a new turn ran the tracker " trackerTurns " times")
            inTurn = 0; next
        }
        /\[Player::onNewTurn\] New turn for / {
            human = ($0 !~ /\[AI\]/); posted = ""
            if (human) humanTurns++
            next
        }
        /\[qvx::ActionHookTracker::queueAction\] Hook id = / {
            type = $NF
            if (type == 1) {
                if (!human || posted != "") bad("NewTurn posted outside a human turn start")
                newTurnHooks++
            }
            if (type == 17 && posted != "1") bad("ActivePlayers not right after NewTurn")
            if (type == 1 || type == 17) posted = type
            else if (posted == "1") bad("hook " type " between NewTurn and ActivePlayers")
            next
        }
        /\[turnsim::hook_step\] hooks waiting after the hook step: / {
            steps++
            if ($NF != 0) bad("hooks waiting after a hand-off")
            if (posted != "17") bad("a human turn began without NewTurn and ActivePlayers")
            posted = "done"
        }
        END {
            if (newTurns == 0 || humanTurns == 0) bad("no new turns in the log")
            if (newTurnHooks != humanTurns) bad(newTurnHooks " NewTurn hooks for " humanTurns " human turns")
            if (steps != humanTurns) bad(steps " hook steps for " humanTurns " human turns")
            exit failed
        }
    ' "$work/$name.log" || fail "$name: hooks in the log"
    echo "$name: $(grep -c 'Player::onNewTurn() - BEGIN' "$work/$name.log") new turns, $(grep -c 'queueAction\] Hook id = 1$' "$work/$name.log") human turn starts"
done
echo "qv_turnsim hook checks passed"
