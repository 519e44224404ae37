#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test Vostrel.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-httpserver-dev qt6-websockets-dev
  qt6-svg-dev libqt6svg6 qt6-translations-l10n qt6-l10n-tools
  qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus dbus-x11
  libcurl4-openssl-dev libsimdjson-dev openssl ca-certificates python3 python3-aiosmtpd
  fonts-roboto fonts-materialdesignicons-webfont
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix wine64
  xauth xvfb xdotool imagemagick libxcb1-dev
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
