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
  # An empty unlock password leaves the daemon without a login keyring (only the
  # in-memory "session" collection, and no "default" alias), so every write to the
  # default collection fails. A throw-away password creates and unlocks "login",
  # which becomes the default. The test only runs once the service answers with it.
  exec dbus-run-session -- bash -c '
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
    "$@"' keychain-test "$@"
fi
"$@"
