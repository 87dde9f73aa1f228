#!/bin/bash
# The army menu in qv_turnsim on each of our maps, every slot human, with --spells (casters
# beside every capital) and --orders: every human turn lists its armies' menus, each menu the
# four stack orders, the separator, then the others; "Move army" never; casters offer "Cast
# spell"; food is shared somewhere; nothing is logged as an error; a seeded run repeats itself
# byte for byte. Without --orders no menu is printed.
# Usage: turnsim_orders_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
stack='Select/Unselect all, Apply auto formation, Shift selected, Select row'

for map in two_fords four_realms great_expanse; do
    out="$work/$map.out"
    log="$work/$map.log"
    run() {
        timeout 120 "$sim" "$root" --map "maps/$map.map" --control human,human,human,human \
            --rounds 5 --seed 7 --spells --orders "$@"
    }
    run --log "$log" > "$out"
    rc=$?
    [ $rc -eq 0 ] || { cat "$out"; fail "$map: exit code $rc"; }
    grep -q "exception" "$out" && fail "$map: an exception was printed"
    grep -q "\[Error\]" "$log" && { grep "\[Error\]" "$log" | head; fail "$map: an Error line was logged"; }

    menus="$work/$map.menus"
    grep '^  orders of army ' "$out" > "$menus"
    [ "$(wc -l < "$menus")" -ge 10 ] || fail "$map: fewer than 10 army menus"
    grep -v "^  orders of army [0-9]*: $stack |" "$menus" | head -3 | grep -q . &&
        fail "$map: a menu does not open with the stack orders and the separator"
    grep -q 'Move army' "$menus" && fail "$map: Move army was offered"
    grep -q '| .*|' "$menus" && fail "$map: a menu with two separators"
    grep -q 'Cast spell' "$menus" || fail "$map: no caster offered Cast spell"
    [ "$(grep -c '^  orders of player ' "$out")" -ge 5 ] || fail "$map: fewer than 5 turns with orders"
    grep -q "Food is distributed!" "$log" || fail "$map: no food was shared"

    run > "$work/$map.again"
    cmp -s "$out" "$work/$map.again" || fail "$map: the seeded run does not repeat itself"

    timeout 120 "$sim" "$root" --map "maps/$map.map" --control human,human,human,human \
        --rounds 2 --seed 7 --spells > "$work/$map.plain"
    grep -q "orders of " "$work/$map.plain" && fail "$map: menus without --orders"
done
echo "qv_turnsim order checks passed"
