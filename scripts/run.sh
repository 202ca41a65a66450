#!/usr/bin/env bash
# Builds the Windows programs and starts one under Wine:   scripts/run.sh wordpick|yearcopy
# With a DISPLAY the program runs there until the user leaves it. Without one it runs on an X
# server of its own: the script waits for the window, saves a screenshot, prints its path and
# stops the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

program=${1:-}
case $program in
  wordpick) caption="Kestrelmark - Printing and Viewing - Select a word processor" ;;
  yearcopy) caption="Copy Client Files - 2021 Kestrelmark" ;;
  *) echo "usage: $0 wordpick|yearcopy" >&2; exit 2 ;;
esac

bash "$root/scripts/install-deps.sh"
cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows --target "$program"
exe="$root/build/windows/$program/$program.exe"

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

# A prefix of its own, apart from the tests' one; made on first use.
export WINEPREFIX=${WINEPREFIX:-$root/build/windows/run-wineprefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# English locale: ANSI code page 1252, as the programs' texts expect.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

make_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "making the Wine prefix $WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1
  fi
}

if [ -n "${DISPLAY:-}" ]; then
  make_prefix
  # A desktop has a window manager: let it manage the window.
  "$wine" reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1 || true
  cd "$(dirname "$exe")"
  exec "$wine" "$exe"
fi

tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  sleep 0.1
done
[ -s "$tmp/display" ] || { cat "$tmp/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$tmp/display")

make_prefix
# No window manager here: Wine draws the frames itself.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null

(cd "$(dirname "$exe")" && exec "$wine" "$exe") >"$tmp/program.log" 2>&1 &
for _ in $(seq 300); do
  xwininfo -root -tree 2>/dev/null | grep -qF "\"$caption\"" && break
  sleep 0.1
done
if ! xwininfo -root -tree 2>/dev/null | grep -qF "\"$caption\""; then
  cat "$tmp/program.log" >&2
  echo "no window \"$caption\" within 30 s" >&2
  exit 1
fi
sleep 1  # let it paint
shot="$root/build/windows/$program-screenshot.png"
import -window root "$shot"
echo "$shot"
