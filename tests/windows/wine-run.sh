#!/usr/bin/env bash
# Runs a Windows console program under Wine, headless, in a prefix of its own.
#   wine-run.sh WINE PREFIX PROGRAM [ARGUMENT...]   runs the program, ends with its code
#   wine-run.sh --setup WINE PREFIX                 makes the prefix (or brings it up to date)
set -u
setup=0
if [ "${1:-}" = "--setup" ]; then setup=1; shift; fi
wine=$1 prefix=$2
shift 2
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono, no Gecko and no desktop menus: nothing here needs them, and asking
# for them would want a display.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
if [ "$setup" = 1 ]; then
  mkdir -p "$(dirname "$prefix")"
  "$wine" wineboot --init >/dev/null 2>&1 || { echo "wine-run.sh: wineboot failed in $prefix" >&2; exit 1; }
  # Wait until the prefix is written out and Wine's own processes have ended.
  "$(dirname "$wine")/wineserver" -w
  [ -f "$prefix/system.reg" ] || { echo "wine-run.sh: no Wine prefix in $prefix" >&2; exit 1; }
  exit 0
fi
exec "$wine" "$@"
