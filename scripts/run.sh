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

source "$root/scripts/wine-env.sh"
# A prefix of its own, apart from the tests' one; made on first use.
export WINEPREFIX=${WINEPREFIX:-$root/build/windows/run-wineprefix}
km_make_prefix

if [ -n "${DISPLAY:-}" ]; then
  # A desktop has a window manager: let it manage the window.
  "$wine" reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1 || true
  cd "$(dirname "$exe")"
  exec "$wine" "$exe"
fi

tmp=$(mktemp -d)
cleanup() {
  km_stop_session
  rm -rf "$tmp"
}
trap cleanup EXIT
km_start_xvfb "$tmp"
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
