#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in a build tree of their own
# and runs each for a bounded time from the seed corpus. Fails on any crash,
# hang (an input running longer than the per-input limit), leak or sanitizer
# report.
#
#   tests/fuzz/run-fuzz.sh [seconds per target, default 45, at most 60]
#
# VOSTREL_FUZZ_BUILD sets the build tree (default <repository>/build-fuzz).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${VOSTREL_FUZZ_BUILD:-$repo/build-fuzz}
seconds=${1:-45}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ] || [ "$seconds" -gt 60 ]; then
  echo "run-fuzz.sh: the time must be 1 to 60 seconds" >&2
  exit 2
fi
targets=(fuzz_records)

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DVOSTREL_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target "${targets[@]}"

work=$(mktemp -d "${TMPDIR:-/tmp}/vostrel-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
export TZ=America/Toronto LANG=C.UTF-8 LC_ALL=C.UTF-8
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

status=0
for target in "${targets[@]}"; do
  corpus="$work/$target-corpus"
  mkdir -p "$corpus" "$work/$target-artifacts"
  cp "$here/corpus/"* "$corpus/"
  log="$work/$target.log"
  echo "== $target: $seconds s"
  rc=0
  # The outer limit catches a target that stops answering altogether.
  timeout --signal=KILL $((seconds + 60)) \
    "$build/bin/$target" "$corpus" -dict="$here/records.dict" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -artifact_prefix="$work/$target-artifacts/" -print_final_stats=1 >"$log" 2>&1 || rc=$?
  tail -n 15 "$log"
  if [ "$rc" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: ' "$log"; then
    echo "== $target FAILED (exit $rc); the input that failed:" >&2
    for artifact in "$work/$target-artifacts/"*; do
      [ -f "$artifact" ] || continue
      echo "-- $(basename "$artifact") (base64):" >&2
      base64 "$artifact" >&2
    done
    status=1
  else
    echo "== $target: nothing found"
  fi
done
exit "$status"
