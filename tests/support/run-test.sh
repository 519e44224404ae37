#!/usr/bin/env bash
# Runs one test binary in a fresh HOME and XDG folders, offscreen, in Toronto time.
# With --keychain the test runs inside its own session bus with an unlocked
# Secret Service (gnome-keyring), as the keychain tests need.
set -u
keychain=0
if [ "${1:-}" = "--keychain" ]; then keychain=1; shift; fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vostrel-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" \
       XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen TZ=America/Toronto LANG=C.UTF-8 LC_ALL=C.UTF-8
unset VOSTREL_CONFIG DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
if [ "$keychain" = 1 ]; then
  exec dbus-run-session -- bash -c '
    printf "" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    "$@"' keychain-test "$@"
fi
"$@"
