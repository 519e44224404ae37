#!/usr/bin/env bash
# Installs what is missing, builds, starts the stand-in service with its demo
# salon on loopback and the client against it. Sign in with demo@vostrel.test / demo.
# The stand-in also plays the maps services (distances and places search between
# the demo addresses), so the demo needs no maps key.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

port="${VOSTREL_DEMO_PORT:-8765}"
demo_dir="build/demo"
mkdir -p "$demo_dir"
cat > "$demo_dir/settings.ini" <<INI
[General]
serviceBaseUrl=http://127.0.0.1:${port}/
mapsBaseUrl=http://127.0.0.1:${port}
placesBaseUrl=http://127.0.0.1:${port}/maps/api/place/
productPagesBaseUrl=https://www.example.com/vostrel
supportContactText=Soutien Vostrel
supportPhoneNumber=514-555-0100
requestTimeoutSeconds=60
INI
build/bin/vostrel-standin --listen "127.0.0.1:${port}" --db "$demo_dir/demo.db" --demo &
standin=$!
trap 'kill "$standin" 2>/dev/null || true' EXIT
sleep 1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: the client runs offscreen (set DISPLAY to see its window)." >&2
  export QT_QPA_PLATFORM=offscreen
fi
VOSTREL_CONFIG="$PWD/$demo_dir/settings.ini" build/bin/vostrel "$@"
