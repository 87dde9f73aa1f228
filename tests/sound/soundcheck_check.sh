#!/usr/bin/env bash
# soundcheck_check.sh <qv_soundcheck> <data root>
# Runs qv_soundcheck without a display (so without a sound device) and checks its log: the
# sound system's start-up lines, the one Warning of the silent layer, every sound played.
set -euo pipefail
tool=$1
root=$2
out=$(env -u DISPLAY "$tool" "$root" 2>&1) || { echo "$out"; echo "FAIL: qv_soundcheck exited $?"; exit 1; }
echo "$out"
expect() { grep -qF -- "$1" <<<"$out" || { echo "FAIL: no line with: $1"; exit 1; }; }
expect "[Info] [FModSoundPlayer::init] Initializing FMOD system..."
expect "[Info] [fmod_startup] FMOD VERSION: 44010"
expect "[Warning] [qvsound::AllegroSoundLayer::createSystem] No sound device, the game plays silently: "
expect "[Debug] [fmod_startup] FMOD Result: 0"
expect "[Info] [FModSoundPlayer::init] ...FMOD system created."
expect "ok   assets/music/QuorvaneMainTheme.ogg: looping"
expect "ok   assets/sounds/battle.ogg: looping, then stopped"
expect "5 sounds played, 0 failed"
[ "$(grep -c '\[Warning\]' <<<"$out")" = 1 ] || { echo "FAIL: more than one Warning"; exit 1; }
! grep -q '\[Error\]' <<<"$out" || { echo "FAIL: an Error line"; exit 1; }
