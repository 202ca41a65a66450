#!/usr/bin/env bash
# The copy run of yearcopy.exe against the bare probe + CopyFileA loop, under Wine, on 2,000
# files of 64 KiB and on 4 files of 256 MiB. Prints two lines of figures per data set.
#
#   benchmarks/run-yearcopy-bench.sh [REPETITIONS [small|large|both]]     (default: 5 both)
#
# BENCH_BUILD_DIR overrides the build tree (default build/windows, made with the windows preset).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
reps=${1:-5}
sets=${2:-both}
build=${BENCH_BUILD_DIR:-$root/build/windows}

bash "$root/scripts/install-deps.sh"
cmake --preset windows -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target yearcopy yearcopy_copy_bench >/dev/null

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export WINEPREFIX=$build/yearcopy-bench-wineprefix
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 LC_ALL=C.UTF-8

tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  # The benchmark removes its folders itself; this is for a run cut short (over 1 GiB of data).
  rm -rf "$WINEPREFIX/drive_c/2020 Kestrelmark" "$WINEPREFIX/drive_c/Kestrelmark 2021" "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { cat "$tmp/xvfb.log" >&2; echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$tmp/display")

# The prefix is made once per build tree: making one takes several seconds.
if [ ! -f "$WINEPREFIX/.bench-ready" ]; then
  rm -rf "$WINEPREFIX"
  "$wine" wineboot --init >"$tmp/wineboot.log" 2>&1 || { cat "$tmp/wineboot.log" >&2; exit 1; }
  # Unmanaged windows: without a window manager, managed ones stall on every hide.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
  "$wineserver" -w
  touch "$WINEPREFIX/.bench-ready"
fi

program="Z:${build//\//\\}\\yearcopy\\yearcopy.exe"
# Wine tells of every drive list's look at Z:, whose label it may not read; that is not a figure.
"$wine" "$build/benchmarks/yearcopy_copy_bench.exe" "$program" "$reps" "$sets" 2> >(grep -v "FS volume label and serial" >&2)
