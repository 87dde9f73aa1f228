#!/usr/bin/env bash
# make_sounds.sh <data root> [record file]
#
# Makes the game's sound effects and its main theme with sox and writes them under the data
# root at the paths the game plays them from:
#   assets/sounds/button_focus.ogg   a soft 60 ms tick
#   assets/sounds/button_press.ogg   a 120 ms click
#   assets/sounds/army_step.ogg      a 300 ms footfall
#   assets/sounds/battle.ogg         a 4 s loop of drums and clashes
#   assets/music/QuorvaneMainTheme.ogg  a 24 s loop: a simple tune over a drone
# All are Ogg Vorbis, mono, 44,100 Hz. The two loops begin and end with short fades, so that
# their seam does not click.
#
# sox runs with -R (its noise and the Ogg stream's serial number repeat from run to run), so
# the same script makes the same bytes. A file whose bytes would not change is left untouched;
# a new one is written beside its target and renamed over it, so builds sharing one data root
# never see half a file. The record file lists the files made.
# Exit codes: 0 done, 1 sox failed, 2 a bad command line.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: make_sounds.sh <data root> [record file]" >&2
  exit 2
fi
root=$1
record=${2:-}
command -v sox >/dev/null || { echo "make_sounds.sh: sox is missing (run scripts/install-deps)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
RATE=44100
# Every intermediate piece: 32-bit float WAV at the final rate, one channel.
gen() { sox -R -n -r $RATE -c 1 -b 32 -e floating-point "$@"; }
fx() { sox -R "$@"; }

# The tick: a high sine that dies away at once.
gen "$work/focus.wav" synth 0.06 sine 2400 fade q 0.002 0.06 0.055 gain -14
# The click: a plucked string's attack with a little noise on top.
gen "$work/press_a.wav" synth 0.12 pluck 880 fade q 0.001 0.12 0.11
gen "$work/press_b.wav" synth 0.12 whitenoise fade q 0.001 0.02 0.018 gain -12
fx -m "$work/press_a.wav" "$work/press_b.wav" -b 32 -e floating-point "$work/press.wav" gain -n -9
# The footfall: low brown noise, a thump that fades over the step.
gen "$work/step.wav" synth 0.3 brownnoise lowpass 300 fade q 0.004 0.3 0.27 gain -n -6

# One sound placed at a time (seconds) in a silence of a given length.
place() {  # place <in> <start> <total> <out>
  local len
  len=$(soxi -D "$1")
  fx "$1" -b 32 -e floating-point "$4" pad "$2" "$(awk -v t="$3" -v s="$2" -v l="$len" \
    'BEGIN { printf "%.6f", t - s - l }')"
}

# The battle: a drum beat at 120 beats a minute (a deep drum on the beat, a lighter one off
# it) with clashes of metal here and there; 4 s, so 8 beats.
gen "$work/drum_low.wav" synth 0.35 sine 95:40 fade q 0.002 0.35 0.3
gen "$work/drum_high.wav" synth 0.2 sine 180:90 fade q 0.002 0.2 0.18 gain -4
gen "$work/clash_a.wav" synth 0.3 whitenoise gain -8 highpass 3000 fade q 0.001 0.3 0.28
gen "$work/clash_b.wav" synth 0.3 square 2637 sine 3520 fade q 0.001 0.3 0.28 gain -18
fx -m "$work/clash_a.wav" "$work/clash_b.wav" -b 32 -e floating-point "$work/clash.wav"
parts=()
n=0
add() {  # add <in> <start>
  n=$((n + 1))
  place "$1" "$2" 4 "$work/battle_$n.wav"
  parts+=("$work/battle_$n.wav")
}
for beat in 0.05 0.55 1.05 1.55 2.05 2.55 3.05 3.55; do add "$work/drum_low.wav" "$beat"; done
for beat in 0.3 1.3 2.3 3.3; do add "$work/drum_high.wav" "$beat"; done
for at in 0.8 1.9 2.7 3.2; do add "$work/clash.wav" "$at"; done
fx -m "${parts[@]}" -b 32 -e floating-point "$work/battle.wav" trim 0 4 gain -n -3 \
  fade q 0.03 4 0.03

# The theme: a drone on A and E that swells a little, under a slow tune in A minor, 48 notes
# of half a second (24 s); the tune ends on the tonic and the loop fades at its seam.
THEME=24
gen "$work/drone_a.wav" synth $THEME sine 110 tremolo 0.25 30 gain -6
gen "$work/drone_e.wav" synth $THEME sine 164.81 tremolo 0.2 40 gain -10
gen "$work/drone_a2.wav" synth $THEME triangle 55 gain -12
fx -m "$work/drone_a.wav" "$work/drone_e.wav" "$work/drone_a2.wav" -b 32 -e floating-point \
  "$work/drone.wav"
declare -A hz=([A3]=220.00 [B3]=246.94 [C4]=261.63 [D4]=293.66 [E4]=329.63 [F4]=349.23
               [G4]=392.00 [A4]=440.00 [B4]=493.88 [C5]=523.25 [D5]=587.33 [E5]=659.25 [R]=0)
tune=(A4 C5 E5 D5 C5 B4 A4 R  E4 A4 C5 B4 A4 G4 E4 R
      F4 A4 C5 D5 C5 A4 F4 R  G4 B4 D5 C5 B4 G4 E4 R
      A4 E5 D5 C5 B4 C5 D5 E5 D5 C5 B4 G4 A4 E4 A3 R)
notes=()
i=0
for note in "${tune[@]}"; do
  i=$((i + 1))
  if [ "$note" = R ]; then
    gen "$work/note_$i.wav" trim 0 0.5
  else
    gen "$work/note_$i.wav" synth 0.5 pluck "${hz[$note]}" fade q 0.005 0.5 0.2 gain -3
  fi
  notes+=("$work/note_$i.wav")
done
fx "${notes[@]}" -b 32 -e floating-point "$work/tune.wav"
fx -m "$work/drone.wav" "$work/tune.wav" -b 32 -e floating-point "$work/theme.wav" \
  trim 0 $THEME gain -n -3 fade q 0.05 $THEME 0.05

made=()
# Encodes a piece and moves it into place unless the target holds the same bytes.
publish() {  # publish <piece> <relative target>
  local target=$root/$2
  mkdir -p "$(dirname "$target")"
  fx "$1" -r $RATE -c 1 -C 4 "$work/out.ogg"
  if ! cmp -s "$work/out.ogg" "$target"; then
    cp "$work/out.ogg" "$target.new.$$"
    mv -f "$target.new.$$" "$target"
    echo "make_sounds.sh: wrote $2"
  fi
  made+=("$2")
}
publish "$work/focus.wav" assets/sounds/button_focus.ogg
publish "$work/press.wav" assets/sounds/button_press.ogg
publish "$work/step.wav" assets/sounds/army_step.ogg
publish "$work/battle.wav" assets/sounds/battle.ogg
publish "$work/theme.wav" assets/music/QuorvaneMainTheme.ogg

if [ -n "$record" ]; then
  mkdir -p "$(dirname "$record")"
  printf '%s\n' "${made[@]}" > "$record.new.$$"
  mv -f "$record.new.$$" "$record"
fi
