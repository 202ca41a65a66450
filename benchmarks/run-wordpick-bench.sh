#!/usr/bin/env bash
# Start-up of wordpick.exe against the bare discovery calls, under Wine, at several registry
# sizes. Prints one line of figures per size.
#
#   benchmarks/run-wordpick-bench.sh [SUBKEYS...]      (default: 0 2000 20000 200000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(0 2000 20000 200000)

bash "$root/scripts/install-deps.sh"
build=${BUILD_DIR:-$root/build/windows}
cmake --preset windows -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target wordpick wordpick_startup_bench >/dev/null

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX=$build/bench-wineprefix
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 LC_ALL=C.UTF-8

tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$tmp/display")

# A fresh prefix each time: the "0" size measures what a new installation of Windows pays.
rm -rf "$WINEPREFIX"
"$wine" wineboot --init >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
"$wineserver" -w

bench=$build/benchmarks/wordpick_startup_bench.exe
exe="Z:${build//\//\\}\\wordpick\\wordpick.exe"
for n in "${sizes[@]}"; do
  reps=3
  [ "$n" -lt 100000 ] || reps=1
  "$wine" "$bench" "$exe" "$n" $((n / 5)) "$reps"
done
