#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
# The fuzz targets build in a tree of their own, with clang: the corpus replayed
# and a fixed-seed search of a fixed length, the same verdict on every run.
if [ -x tests/fuzz/run-fuzz.sh ]; then
  bash tests/fuzz/run-fuzz.sh --fixed
fi
ctest --test-dir build --output-on-failure -j"$(nproc)"
