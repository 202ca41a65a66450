#!/usr/bin/env bash
# Start-up of wordpick.exe, until its window is visible and until it is idle after its first paint,
# against a bare program that makes only the calls the registry requires and paints the same
# photograph once; under Wine, at several registry sizes. Prints a few lines of figures per size:
# minimum, median and maximum over the runs (5, or 1 from 100,000 subkeys on; REPS overrides).
#
#   benchmarks/run-wordpick-bench.sh [SUBKEYS...]      (default: 0 2000 20000 200000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(0 2000 20000 200000)

bash "$root/scripts/install-deps.sh"
build=${BUILD_DIR:-$root/build/windows}
cmake --preset windows -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target wordpick wordpick_startup_bench wordpick_bare >/dev/null

source "$root/scripts/wine-env.sh"
export WINEPREFIX=$build/bench-wineprefix

tmp=$(mktemp -d)
cleanup() {
  km_stop_session
  rm -rf "$tmp"
}
trap cleanup EXIT
km_start_xvfb "$tmp"

# A fresh prefix each time: the "0" size measures what a new installation of Windows pays.
rm -rf "$WINEPREFIX"
km_make_prefix

bench=$build/benchmarks/wordpick_startup_bench.exe
exe="Z:${build//\//\\}\\wordpick\\wordpick.exe"
for n in "${sizes[@]}"; do
  reps=${REPS:-5}
  [ -n "${REPS:-}" ] || [ "$n" -lt 100000 ] || reps=1
  "$wine" "$bench" "$exe" "$n" $((n / 5)) "$reps"
done
