#!/usr/bin/env bash
# The test command: installs what is missing, then builds and runs the unit tests (Linux, with
# AddressSanitizer and UndefinedBehaviorSanitizer) and the end-to-end tests (the Windows build,
# run under Wine). Runs both suites whatever the first gives; exits non-zero on any failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh || { echo "test.sh: installing the dependencies failed" >&2; exit 1; }

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
failed=()

# suite NAME PRESET: configure, build and run one preset's tests; ctest's output goes to the log too.
suite() {
  local name=$1 preset=$2
  echo "==== $name: preset $preset"
  if ! cmake --preset "$preset" >"$logs/$preset.configure" 2>&1; then
    cat "$logs/$preset.configure"
    echo "$name: configuring failed" | tee "$logs/$preset.ctest"
    failed+=("$name")
    return
  fi
  if ! cmake --build --preset "$preset"; then
    echo "$name: building failed" | tee "$logs/$preset.ctest"
    failed+=("$name")
    return
  fi
  ctest --preset "$preset" 2>&1 | tee "$logs/$preset.ctest"
  [ "${PIPESTATUS[0]}" -eq 0 ] || failed+=("$name")
}

suite "unit tests" native-asan
suite "end-to-end tests" windows

echo "==== summary"
for preset in native-asan windows; do
  echo "-- $preset"
  grep -E 'tests passed|Total Test time|The following tests|No tests were found|Error running test executable|Errors while running CTest|failed$|\((Failed|Timeout|SEGFAULT|Not Run|Exception|Subprocess aborted|ILLEGAL|BAD_COMMAND)\)' \
    "$logs/$preset.ctest" || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all tests passed"
