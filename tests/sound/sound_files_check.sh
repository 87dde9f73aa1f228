#!/usr/bin/env bash
# sound_files_check.sh <make_sounds.sh> <data root>
# Checks the sound files that the build made under the data root: each passes ogginfo without
# a warning or an error, is mono at 44,100 Hz and as long as designed; the two loops start and
# end in silence; and the generator, run again into a fresh folder and over the data root,
# makes the same bytes and touches no file.
set -euo pipefail
gen=$1
root=$2
fail() { echo "FAIL: $*"; exit 1; }

declare -A length=(
  [assets/sounds/button_focus.ogg]=0.060000
  [assets/sounds/button_press.ogg]=0.120000
  [assets/sounds/army_step.ogg]=0.300000
  [assets/sounds/battle.ogg]=4.000000
  [assets/music/QuorvaneMainTheme.ogg]=24.000000
)
for f in "${!length[@]}"; do
  p=$root/$f
  [ -f "$p" ] || fail "$f is missing"
  report=$(ogginfo "$p" 2>&1) || fail "ogginfo refuses $f: $report"
  if grep -qiE 'warning|error' <<<"$report"; then fail "ogginfo on $f: $report"; fi
  [ "$(soxi -D "$p")" = "${length[$f]}" ] || fail "$f lasts $(soxi -D "$p") s, not ${length[$f]}"
  [ "$(soxi -c "$p")" = 1 ] || fail "$f is not mono"
  [ "$(soxi -r "$p")" = 44100 ] || fail "$f is not at 44100 Hz"
  echo "ok $f: $(soxi -D "$p") s"
done
for f in assets/sounds/battle.ogg assets/music/QuorvaneMainTheme.ogg; do
  for part in "trim 0 0.002" "trim -0.002"; do
    peak=$(sox "$root/$f" -n $part stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
    awk -v p="$peak" 'BEGIN { exit !(p < 0.02) }' || fail "$f ($part) peaks at $peak, not silent"
  done
  echo "ok $f: silent seam"
done

fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
bash "$gen" "$fresh" >/dev/null
for f in "${!length[@]}"; do
  cmp -s "$fresh/$f" "$root/$f" || fail "a second run makes other bytes for $f"
done
before=$(cd "$root" && stat -c '%n %Y %i' "${!length[@]}" | sort)
out=$(bash "$gen" "$root")
after=$(cd "$root" && stat -c '%n %Y %i' "${!length[@]}" | sort)
[ -z "$out" ] || fail "a second run over the data root wrote: $out"
[ "$before" = "$after" ] || fail "a second run over the data root touched files"
echo "ok: a second run makes the same bytes and leaves the files alone"
