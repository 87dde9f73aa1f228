#!/usr/bin/env bash
# Checks qv_rulescheck: our balance data loads with the table sizes the game needs, no
# converter ERROR line and exit 0, from the working directory and from a folder given; an edit
# that breaks a cross-reference or an unknown word makes it exit 1 naming the file and record.
# Usage: rulescheck_check.sh <qv_rulescheck> <source dir>
set -euo pipefail
check=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

out=$(cd "$root" && "$check") || fail "our data: exit $? from the working directory"
[ "$out" = "$("$check" "$root")" ] || fail "the folder argument gives another report"
for line in \
  "assets/balance/weapons.xml: 33 weapon records" \
  "assets/balance/shields.xml: 11 shield records" \
  "assets/balance/armour.xml: 29 armour records" \
  "assets/balance/skills.xml: 33 skill records" \
  "assets/balance/race_stats.xml: 22 race records" \
  "assets/balance/unit_templates.xml: 79 UnitTemplate records" \
  "assets/balance/skills/unit_skills.xml: 102 skills" \
  "race 21 (Lich): " \
  "template 78 (White mage): race 0, offw 26"; do
  grep -qF "$line" <<<"$out" || fail "our data: no line '$line'"
done
! grep -q "ERROR:" <<<"$out" || fail "our data: converter ERROR lines"
[ "$(grep -c '^template ' <<<"$out")" = 79 ] || fail "our data: not one line per template"

# A copy of our data with one edit; expects exit 1 and the text in the report.
broken() {
  local what=$1 file=$2 from=$3 to=$4 expected=$5
  rm -rf "$work/data" && mkdir -p "$work/data/assets" && cp -r "$root/assets/balance" "$work/data/assets/"
  python3 - "$work/data/assets/balance/$file" "$from" "$to" <<'PY'
import sys
path, old, new = sys.argv[1:]
text = open(path).read()
assert old in text, old
open(path, "w").write(text.replace(old, new, 1))
PY
  local report code=0
  report=$("$check" "$work/data") || code=$?
  [ "$code" = 1 ] || fail "$what: exit $code, not 1"
  grep -qF "$expected" <<<"$report" || fail "$what: no '$expected' in: $report"
}
broken "a race's weapon" race_stats.xml "<weapon>16</weapon>" "<weapon>99</weapon>" \
  "assets/balance/race_stats.xml, <race> record 6 (Wolf): weapon 99 names no record"
broken "an undefined set" unit_templates.xml "<skillset>knight</skillset>" "<skillset>knights</skillset>" \
  "the skill set \"knights\" is not defined in assets/balance/skillsets.xml"
broken "an unknown word" unit_templates.xml "<alignment>good</alignment>" "<alignment>Good</alignment>" \
  "ERROR: const qvx::Alignment* StringToAlignment(const std::string& val_) - unknown value!"
broken "an incomplete template" unit_templates.xml "<race>TROLL_RACE</race>" "" \
  "start-up stops here: Error initializing unit..."

code=0
"$check" "$work/nowhere" > /dev/null 2>&1 || code=$?
[ "$code" = 2 ] || fail "a missing folder: exit $code, not 2"
exit $status
