#!/usr/bin/env bash
# Checks qv_mapinfo on the maps made from maps/*.txt: its report equals the reviewed report in
# tests/world/data/<map>.info, a broken file is refused with a non-zero exit, and the minimap
# PNG of the 100 x 100 map is 100 x 100 with every pixel the minimap colour of the terrain its
# description gives the cell.
# Usage: mapinfo_check.sh <qv_mapinfo> <source dir>
set -euo pipefail
mapinfo=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

for map in two_fords four_realms great_expanse; do
  if ! diff -u "$root/tests/world/data/$map.info" <("$mapinfo" "$root/maps/$map.map"); then
    echo "FAIL: qv_mapinfo $map.map differs from its reviewed report"
    status=1
  fi
done

head -c 40 "$root/maps/two_fords.map" > "$work/cut.map"
if "$mapinfo" "$work/cut.map" > /dev/null 2> "$work/err.txt"; then
  echo "FAIL: a cut map file was not refused"
  status=1
elif ! grep -q "refused" "$work/err.txt"; then
  echo "FAIL: no refusal message: $(cat "$work/err.txt")"
  status=1
fi

"$mapinfo" "$root/maps/great_expanse.map" --png "$work/mini.png" > /dev/null
size=$(identify -format '%w x %h' "$work/mini.png")
if [ "$size" != "100 x 100" ]; then
  echo "FAIL: the minimap is $size"
  status=1
fi

# Expected colour of each cell from the description's terrain grid and legend.
awk '
  BEGIN {
    colour["plains"] = "0,160,0"; colour["shallow"] = "0,0,150"; colour["deep"] = "0,0,90"
    colour["forest"] = "0,60,0"; colour["hills"] = "100,50,50"; colour["swamp"] = "85,107,47"
    colour["mountains"] = "108,123,139"
  }
  function family(code) {
    if (code >= 1 && code <= 25) return "plains"
    if (code == 35 || (code >= 45 && code <= 48)) return "deep"
    if (code == 0 || (code >= 26 && code <= 57)) return "shallow"
    if (code >= 58 && code <= 89) return "forest"
    if (code >= 90 && code <= 121) return "hills"
    if ((code >= 122 && code <= 136) || (code >= 167 && code <= 179)) return "swamp"
    if ((code >= 152 && code <= 166) || (code >= 180 && code <= 190)) return "mountains"
    return "none"
  }
  /^\[/ { section = $0; next }
  section == "[terrain legend]" && length($0) > 0 { legend[substr($0, 1, 1)] = substr($0, 2) + 0; next }
  section == "[overlay legend]" && length($0) > 0 { olegend[substr($0, 1, 1)] = substr($0, 2) + 0; next }
  section == "[terrain]" && length($0) > 0 {
    for (x = 1; x <= length($0); ++x) terrain[x - 1, trow + 0] = legend[substr($0, x, 1)]
    width = length($0); ++trow
  }
  section == "[overlay]" && length($0) > 0 {
    for (x = 1; x <= length($0); ++x) overlay[x - 1, orow + 0] = olegend[substr($0, x, 1)]
    ++orow
  }
  END {
    # A road turns water into plains (and swamp into marsh, which has the swamp colour).
    for (y = 0; y < trow; ++y)
      for (x = 0; x < width; ++x) {
        f = family(terrain[x, y])
        road = overlay[x, y] >= 56 && overlay[x, y] <= 77
        if (road && (f == "shallow" || f == "deep")) f = "plains"
        print x "," y ": " colour[f]
      }
  }
' "$root/maps/great_expanse.txt" | sort > "$work/expected.txt"

convert "$work/mini.png" txt:- | awk 'NR > 1 {
  split($1, p, ":"); gsub(/[()]/, "", $2); split($2, c, ",")
  print p[1] ": " int(c[1]) "," int(c[2]) "," int(c[3])
}' | sort > "$work/actual.txt"

if ! diff -q "$work/expected.txt" "$work/actual.txt" > /dev/null; then
  echo "FAIL: minimap pixels differ from the terrain colours:"
  diff "$work/expected.txt" "$work/actual.txt" | head -20
  status=1
fi
[ "$status" -eq 0 ] && echo "qv_mapinfo: reports, refusal and minimap as expected"
exit $status
