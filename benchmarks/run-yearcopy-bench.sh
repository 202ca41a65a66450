#!/usr/bin/env bash
# The copy run of yearcopy.exe against the bare probe + CopyFileA loop, under Wine, on 2,000
# files of 64 KiB and on 4 files of 256 MiB, on a first run and replacing. Prints min, median and
# max of each over the repetitions, their ratio, and the program's peak memory.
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

source "$root/scripts/wine-env.sh"
export WINEPREFIX=$build/yearcopy-bench-wineprefix

tmp=$(mktemp -d)
cleanup() {
  km_stop_session
  # The benchmark removes its folders itself; this is for a run cut short (over 1 GiB of data).
  rm -rf "$WINEPREFIX/drive_c/2020 Kestrelmark" "$WINEPREFIX/drive_c/Kestrelmark 2021" "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

km_start_xvfb "$tmp"
# Made once per build tree: making one takes several seconds.
km_make_prefix

program="Z:${build//\//\\}\\yearcopy\\yearcopy.exe"
# Wine tells of every drive list's look at Z:, whose label it may not read; that is not a figure.
"$wine" "$build/benchmarks/yearcopy_copy_bench.exe" "$program" "$reps" "$sets" 2> >(grep -v "FS volume label and serial" >&2)
