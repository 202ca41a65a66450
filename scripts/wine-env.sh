# Sourced by the scripts that run the programs under Wine: the Wine commands, a fixed locale
# (ANSI code page 1252), the prefix recipe and an X server of their own.

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export WINEDEBUG=-all
# No Mono or Gecko download prompts when a prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine derives the ANSI code page from the locale: English gives 1252.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# Bump when the recipe below changes, so that prefixes made by an older one are made anew.
km_prefix_recipe=2

# km_make_prefix: makes $WINEPREFIX (when it is missing or made by an older recipe) at 96 DPI,
# with Wine's own fonts and metric-compatible stand-ins for Arial and Courier New, so that
# texts take the room they take on Windows.
km_make_prefix() {
  if [ "$(cat "$WINEPREFIX/.km-recipe" 2>/dev/null)" = "$km_prefix_recipe" ]; then return 0; fi
  echo "making the Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  local log
  log=$(mktemp)
  "$wine" wineboot --init >"$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; return 1; }
  rm -f "$log"
  cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null
  local face
  for face in "Arial=Liberation Sans" "Courier New=Liberation Mono" "Times New Roman=Liberation Serif"; do
    "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${face%%=*}" /d "${face#*=}" /f >/dev/null
  done
  # Unmanaged windows: without a window manager, managed ones stall on every hide.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
  # wineserver keeps the registry in memory; let it write it out and stop.
  "$wineserver" -w
  echo "$km_prefix_recipe" >"$WINEPREFIX/.km-recipe"
}

# km_start_xvfb DIR: an X server on a free display, its number in DIR/display; sets DISPLAY and
# km_xvfb_pid.
km_start_xvfb() {
  local dir=$1
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
  km_xvfb_pid=$!
  local _
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    if ! kill -0 "$km_xvfb_pid" 2>/dev/null; then
      cat "$dir/xvfb.log" >&2
      echo "Xvfb did not start" >&2
      return 1
    fi
    sleep 0.1
  done
  [ -s "$dir/display" ] || { echo "Xvfb gave no display number" >&2; return 1; }
  export DISPLAY=:$(head -n1 "$dir/display")
}

# km_stop_session: stops the prefix's Wine processes and the X server.
km_stop_session() {
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
  if [ -n "${km_xvfb_pid:-}" ]; then
    kill "$km_xvfb_pid" 2>/dev/null || true
    wait "$km_xvfb_pid" 2>/dev/null || true
  fi
}
