#!/usr/bin/env bash
# scripts/run on a machine without a display: it must say so and how to run the program
# there, and exit with a failure, instead of Qt's abort; with another platform chosen, or
# a display it can reach, it lets the program start.
set -uo pipefail
check="$1"
failed=0
expect() {   # expect NAME WANTED_RC PATTERN -- ENV...
  local name="$1" want="$2" pattern="$3"; shift 4
  local out rc
  out="$(env -u DISPLAY -u QT_QPA_PLATFORM "$@" "$check" /opt/tarvelo 2>&1)"; rc=$?
  if [ "$rc" -ne "$want" ] || ! grep -q -- "$pattern" <<<"$out"; then
    echo "FAIL $name: exit $rc (wanted $want), said: $out"; failed=1
  else
    echo "ok   $name"
  fi
}
expect "no display set" 1 'xvfb-run -a -s "-screen 0 1280x1024x24" /opt/tarvelo' -- \
  QT_QPA_PLATFORM=
expect "a display nobody serves" 1 "the display :4243 cannot be reached" -- DISPLAY=:4243
expect "the offscreen platform" 0 "" -- QT_QPA_PLATFORM=offscreen
if command -v Xvfb >/dev/null; then
  # A display number nobody uses: the server writes the one it took.
  numfile="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 800x600x24 3>"$numfile" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$numfile" ] && break; sleep 0.1; done
  expect "a display that answers" 0 "" -- DISPLAY=":$(tr -d '\n' <"$numfile")"
  kill "$xvfb"; wait "$xvfb" 2>/dev/null; rm -f "$numfile"
fi
exit "$failed"
