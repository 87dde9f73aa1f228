#!/bin/bash
# The settlements in qv_turnsim on each of our maps, 10 rounds with one human slot and the
# computers beside it: every men's and dwarven player's gold moves from round to round by its
# turn's income less the wages it paid and what its production pass charged; their castles'
# batches cost something and their units grow with them; the Dark Castle gains its guards; the
# game logs no Error line and a seeded run repeats itself byte for byte.
# Usage: turnsim_settlements_check.sh <qv_turnsim> <source folder>
set -u
sim=$1
root=$2
source "$root/tests/support/turnsim_checks.sh"

play() {
    timeout 120 "$sim" "$root" --map "maps/$1.map" --control human,ai,ai,ai --rounds 10 --seed 11 "${@:2}"
}

for map in two_fords four_realms great_expanse; do
    out="$work/$map.out"
    log="$work/$map.log"
    play "$map" --log "$log" > "$out"
    ended_cleanly "$map" $? "$out" "$log"

    # Per round (from the second: the first round holds two turns of the human player) and per
    # men's or dwarven player: gold now = gold before + income - wages - production.
    awk -v map="$map" '
        /^round / { round = $2 + 0; next }
        /^  player [0-9]+ \((men|dwarves), / {
            id = $2; gsub(/[^0-9.]/, "", $6); gold[round, id] = $6 + 0; players[id] = 1
            units[round, id] = $10 + 0; split($0, p, "production "); production[round, id] = p[2] + 0
        }
        /^  gold of player [0-9]+.s turn: / {
            id = $4; sub(/.s$/, "", id)
            income[round, id] = $7 + 0; wages[round, id] = $9 + 0; charged[round, id] = $11 + 0
        }
        END {
            for (id in players) {
                paid = 0
                for (r = 2; r <= round; r++) {
                    want = gold[r - 1, id] + income[r, id] - wages[r, id] - charged[r, id]
                    if (gold[r, id] != want) {
                        printf "FAIL: %s: player %s has %s gold in round %d, not %s + %s - %s - %s\n", \
                               map, id, gold[r, id], r, gold[r - 1, id], income[r, id], wages[r, id], charged[r, id]
                        exit 1
                    }
                    paid += charged[r, id]
                }
                if (paid <= 0) { printf "FAIL: %s: player %s paid for no batch\n", map, id; exit 1 }
                if (production[round, id] <= 0) { printf "FAIL: %s: player %s has no production\n", map, id; exit 1 }
                if (units[round, id] <= units[1, id]) { printf "FAIL: %s: the units of player %s did not grow\n", map, id; exit 1 }
            }
            if (length(players) == 0) { printf "FAIL: %s: no men or dwarves\n", map; exit 1 }
        }' "$out" || exit 1

    # The Dark Castle's guards: a troll and three uruk pikemen, made once while they stand.
    [ "$(grep -c 'DarkCastleGuardsFormEvent()' "$log")" -ge 1 ] || fail "$map: the Dark Castle formed no guards"
    dark=$(grep '^  player [0-9]* (dark, ' "$out" | tail -1 | sed -E 's/.*units ([0-9]+),.*/\1/')
    [ "$dark" -ge 4 ] || fail "$map: the dark side holds $dark units"
    grep -q "dwarves" "$out" || [ "$map" = two_fords ] || fail "$map: no dwarven player"

    play "$map" > "$work/$map.again"
    cmp -s "$out" "$work/$map.again" || fail "$map: the seeded run does not repeat itself"
done
echo "qv_turnsim settlement checks passed"
