#!/usr/bin/env bash
# Takes the README's pictures of the text browser: the example project with a
# few French texts missing, opened on a private display, French as the edited
# language; F8 reaches a text with a problem (text-browser-warning.png), F8
# again the first missing one, which gets a few characters (text-browser.png).
# Needs Xvfb, xdotool and ImageMagick (scripts/setup-deps.sh).
# Usage: scripts/screenshot-browser.sh [OUTPUT_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshots}"
work="$(mktemp -d)"
display=":$((90 + RANDOM % 9))"
app_pid=""
xvfb_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -r examples/Demo.ini examples/Demo "$work/"
# Two French texts still to translate, and one that lost its line break.
sed -i -e '/^HUD_TIME,/d' -e '/^HUD_LIVES,/d' -e '/^GEN_LOAD_FAILED,/s/\\n/ /' \
  "$work/Demo/French.ini"

# The layout the browser remembers: a roomier window, French edited below.
mkdir -p "$work/config"
cat >"$work/config/Quillary.conf" <<'EOF'
[Persistent_Options/Window/TextBrowser]
x=0
y=0
w=760
h=480
Maximized=0
Iconized=0
[Persistent_Options/Book/TextBrowserLower]
Selection=1
EOF

Xvfb "$display" -screen 0 800x500x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
DISPLAY="$display" XDG_CONFIG_HOME="$work/config" HOME="$work" ./build/scrivane "$work/Demo.ini" &
app_pid=$!
window=""
for _ in $(seq 40); do
  window="$(DISPLAY="$display" xdotool search --name 'Scrivane - Demo.ini' 2>/dev/null | head -1 || true)"
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { echo "the browser did not open" >&2; exit 1; }
sleep 1
DISPLAY="$display" xdotool windowfocus --sync "$window"
# F8 stops at the text with the problem, then at the first missing one,
# which gets its first characters.
DISPLAY="$display" xdotool key F8
sleep 1
DISPLAY="$display" import -window "$window" "$out/text-browser-warning.png"
DISPLAY="$display" xdotool key F8
sleep 0.5
DISPLAY="$display" xdotool mousemove --window "$window" 500 330 click 1
DISPLAY="$display" xdotool key End
DISPLAY="$display" xdotool type --delay 50 "Vies"
sleep 1
DISPLAY="$display" import -window "$window" "$out/text-browser.png"
echo "wrote $out/text-browser.png and $out/text-browser-warning.png"
