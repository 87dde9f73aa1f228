# Shared steps of the qv_turnsim checks (the steps named "turnsim" play every slot human with
# one option): source it after setting sim and root (and seed, 5 by default); it makes a work
# folder (removed at exit) and defines fail and the steps below.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# turnsim MAP ROUNDS [ARGS...]: one seeded game of every slot human.
turnsim() {
    local map=$1 rounds=$2
    shift 2
    timeout 120 "$sim" "$root" --map "maps/$map.map" --control human,human,human,human \
        --rounds "$rounds" --seed "${seed:-5}" "$@"
}

# ended_cleanly NAME RC OUT LOG: the game that printed OUT and logged LOG exited with RC 0,
# printed no exception and logged no Error line.
ended_cleanly() {
    local name=$1 rc=$2 out=$3 log=$4
    [ "$rc" -eq 0 ] || { cat "$out"; fail "$name: exit code $rc"; }
    grep -q "exception" "$out" && fail "$name: an exception was printed"
    grep -q "\[Error\]" "$log" && { grep "\[Error\]" "$log" | head; fail "$name: an Error line was logged"; }
    return 0
}

# clean_run MAP OUT LOG ARGS...: the game exits 0, prints no exception and logs no Error line.
clean_run() {
    local map=$1 out=$2 log=$3
    shift 3
    turnsim "$map" 10 "$@" --log "$log" > "$out"
    ended_cleanly "$map" $? "$out" "$log"
}

# repeats MAP OUT ARGS...: the same seeded game prints the same, byte for byte.
repeats() {
    local map=$1 out=$2
    shift 2
    turnsim "$map" 10 "$@" > "$work/$map.again"
    cmp -s "$out" "$work/$map.again" || fail "$map: the seeded run does not repeat itself"
}

# absent_without MAP PATTERN: a short game without the option prints nothing matching.
absent_without() {
    local map=$1 pattern=$2
    turnsim "$map" 3 > "$work/$map.plain"
    grep -q "$pattern" "$work/$map.plain" && fail "$map: '$pattern' without the option"
    return 0
}
