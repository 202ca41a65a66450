#!/usr/bin/env bash
# Runs one e2e test executable under Wine against the program it drives, in a session of its own:
# the build tree's private Wine prefix, an X server started here, a fixed locale (ANSI code page
# 1252) and 96 DPI. Leaves no Wine process or X server behind. Its own messages go to stderr, so
# that stdout is the test executable's alone (CTest reads the list of cases from it).
#
#   run-e2e.sh --prefix DIR TEST_EXE PROGRAM_EXE [gtest options...]
#   run-e2e.sh --prefix DIR --program PROGRAM_EXE TEST_EXE [gtest options...]   (CTest's form)
set -euo pipefail

prefix=
program=
while [ $# -gt 0 ]; do
  case $1 in
    --prefix) prefix=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ -z "$program" ] && [ $# -ge 2 ]; then
  program=$2
  set -- "$1" "${@:3}"
fi
if [ -z "$prefix" ] || [ -z "$program" ] || [ $# -lt 1 ]; then
  echo "usage: $0 --prefix DIR TEST_EXE PROGRAM_EXE [gtest options...]" >&2
  echo "       $0 --prefix DIR --program PROGRAM_EXE TEST_EXE [gtest options...]" >&2
  exit 2
fi
test_exe=$(realpath "$1")
program=$(realpath "$program")
shift

source "$(dirname "$0")/../../scripts/wine-env.sh"
export WINEPREFIX=$(realpath -m "$prefix")

started=$SECONDS
tmp=$(mktemp -d)

cleanup() {
  local rc=$?
  trap - EXIT
  km_stop_session
  rm -rf "$tmp"
  echo "e2e session: $(basename "$test_exe") took $((SECONDS - started)) s, exit code $rc" >&2
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# An X server of our own on a free display, without a window manager: the prefix makes Wine
# draw the frames itself.
km_start_xvfb "$tmp" >&2
# Made once per build tree and reused: making one takes several seconds.
km_make_prefix >&2

# Root's file capabilities would let a read-only file be written; the session runs without them,
# wineserver included, as it is the one that opens files.
drop=()
if [ "$(id -u)" -eq 0 ]; then
  drop=(setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search --)
fi

windows_path() { local p=$1; echo "Z:${p//\//\\}"; }

rc=0
"${drop[@]}" timeout -k 10 300 "$wine" "$test_exe" --gtest_color=no "--program=$(windows_path "$program")" "$@" || rc=$?
exit "$rc"
