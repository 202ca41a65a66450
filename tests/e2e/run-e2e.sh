#!/usr/bin/env bash
# Runs one e2e test executable under Wine against the program it drives, in a session of its own:
# the build tree's private Wine prefix, an X server started here, a fixed locale (ANSI code page
# 1252) and 96 DPI. Leaves no Wine process or X server behind.
#
#   run-e2e.sh --prefix DIR TEST_EXE PROGRAM_EXE [gtest options...]
set -euo pipefail

prefix=
while [ $# -gt 0 ]; do
  case $1 in
    --prefix) prefix=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ -z "$prefix" ] || [ $# -lt 2 ]; then
  echo "usage: $0 --prefix DIR TEST_EXE PROGRAM_EXE [gtest options...]" >&2
  exit 2
fi
test_exe=$(realpath "$1")
program=$(realpath "$2")
shift 2

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

mkdir -p "$(dirname "$prefix")"
export WINEPREFIX=$(realpath -m "$prefix")
export WINEDEBUG=-all
# No Mono or Gecko download prompts when the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine derives the ANSI code page from the locale: English gives 1252.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

started=$SECONDS
tmp=$(mktemp -d)
xvfb_pid=

cleanup() {
  local rc=$?
  trap - EXIT
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
  echo "e2e session: $(basename "$test_exe") took $((SECONDS - started)) s, exit code $rc"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# An X server of our own on a free display, without a window manager: the prefix makes Wine
# draw the frames itself.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    cat "$tmp/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.1
done
[ -s "$tmp/display" ] || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$tmp/display")

# The prefix is made once per build tree and reused: making one takes several seconds.
if [ ! -f "$WINEPREFIX/.e2e-ready" ]; then
  echo "e2e session: making the Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  "$wine" wineboot --init >"$tmp/wineboot.log" 2>&1 || { cat "$tmp/wineboot.log" >&2; exit 1; }
  # Unmanaged windows: without a window manager, managed ones stall on every hide.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null
  # wineserver keeps the registry in memory; let it write it out and stop.
  "$wineserver" -w
  touch "$WINEPREFIX/.e2e-ready"
fi

# Root's file capabilities would let a read-only file be written; the session runs without them,
# wineserver included, as it is the one that opens files.
drop=()
if [ "$(id -u)" -eq 0 ]; then
  drop=(setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search --)
fi

windows_path() { local p=$1; echo "Z:${p//\//\\}"; }

rc=0
"${drop[@]}" timeout -k 10 420 "$wine" "$test_exe" --gtest_color=no "--program=$(windows_path "$program")" "$@" || rc=$?
exit "$rc"
