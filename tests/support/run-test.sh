#!/usr/bin/env bash
# Runs one test binary in a fresh HOME and XDG folders, in Toronto time, offscreen.
# With --realwindow the test runs on the xcb platform under a virtual X server of
# its own (Xvfb, no window manager), for what is drawn, hovered or focused.
# With --keychain the test runs inside its own session bus with an unlocked
# Secret Service (gnome-keyring), as the keychain tests need.
set -u
keychain=0
realwindow=0
while :; do
  case "${1:-}" in
    --keychain) keychain=1; shift ;;
    --realwindow) realwindow=1; shift ;;
    *) break ;;
  esac
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vostrel-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" \
       XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen TZ=America/Toronto LANG=C.UTF-8 LC_ALL=C.UTF-8
unset VOSTREL_CONFIG DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XAUTHORITY
run=("$@")
if [ "$keychain" = 1 ]; then
  # An empty unlock password leaves the daemon without a login keyring (only the
  # in-memory "session" collection, and no "default" alias), so every write to the
  # default collection fails. A throw-away password creates and unlocks "login",
  # which becomes the default. The test only runs once the service answers with it.
  run=(dbus-run-session -- bash -c '
    printf "%s" "vostrel-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    default=
    for _ in $(seq 1 50); do
      default=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.secrets \
                  /org/freedesktop/secrets org.freedesktop.Secret.Service.ReadAlias \
                  string:default 2>/dev/null | tr -d "[:space:]")
      case "$default" in /org/freedesktop/secrets/collection/*) break ;; esac
      sleep 0.1
    done
    case "$default" in
      /org/freedesktop/secrets/collection/*) ;;
      *) echo "run-test.sh: no unlocked Secret Service answered (gnome-keyring-daemon)" >&2; exit 1 ;;
    esac
    "$@"' keychain-test "$@")
fi
if [ "$realwindow" = 1 ]; then
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "run-test.sh: Xvfb is missing (package xvfb; scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
  # A server of its own per test: -displayfd lets it pick a free display number
  # and write it, so tests run in parallel without racing for one.
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
  for _ in $(seq 1 200); do
    [ -s "$tmp/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$tmp/display" ]; then
    echo "run-test.sh: Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$tmp/display")" QT_QPA_PLATFORM=xcb
  "${run[@]}"
  exit $?
fi
exec "${run[@]}"
