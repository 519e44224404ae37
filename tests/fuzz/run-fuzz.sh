#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in a build tree of their own
# and runs each from the seed corpus. Fails on any crash, hang (an input running
# longer than the per-input limit), leak or sanitizer report.
#
#   tests/fuzz/run-fuzz.sh --fixed     the test command's stage: replays every
#                                      input of the corpus, then a search of a
#                                      fixed number of inputs from a fixed seed,
#                                      so that one commit always gives one verdict
#   tests/fuzz/run-fuzz.sh [seconds]   a random search (a new seed each run) of
#                                      that many seconds per target (default 300)
#
# An input that fails is printed in base64; add it to tests/fuzz/corpus with
# its fix. VOSTREL_FUZZ_BUILD sets the build tree (default <repository>/build-fuzz).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${VOSTREL_FUZZ_BUILD:-$repo/build-fuzz}

# The fixed search: its seed and its number of inputs.
fixed_seed=4141
fixed_runs=20000

mode=random
seconds=300
case "${1:-}" in
  --fixed) mode=fixed ;;
  '') ;;
  *)
    seconds=$1
    if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ] || [ "$seconds" -gt 86400 ]; then
      echo "run-fuzz.sh: give --fixed, or the time of the random search in seconds (1 to 86400)" >&2
      exit 2
    fi
    ;;
esac
targets=(fuzz_records fuzz_calendar fuzz_places fuzz_answers fuzz_csv fuzz_texts)

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DVOSTREL_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target "${targets[@]}"

work=$(mktemp -d "${TMPDIR:-/tmp}/vostrel-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
# A fixed hash seed, so that a run depends on its fuzzing seed alone.
export TZ=America/Toronto LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_HASH_SEED=0
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

options=(-dict="$here/records.dict" -timeout=10 -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1)

# Runs one step of a target; fails when it stops or reports anything.
# run_step TARGET NAME OUTER_LIMIT ARGUMENTS...
run_step() {
  local target=$1 name=$2 limit=$3
  shift 3
  local log="$work/$target-$name.log" artifacts="$work/$target-artifacts"
  mkdir -p "$artifacts"
  rm -f "$artifacts/"*
  local rc=0
  # The outer limit catches a target that stops answering altogether.
  timeout --signal=KILL "$limit" "$build/bin/$target" "${options[@]}" \
    -artifact_prefix="$artifacts/" "$@" >"$log" 2>&1 || rc=$?
  tail -n 15 "$log"
  if [ "$rc" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: ' "$log"; then
    echo "== $target, $name: FAILED (exit $rc); the input that failed:" >&2
    grep -E '^(Running|fuzz_[a-z]+:)' "$log" | tail -n 2 >&2 || true
    for artifact in "$artifacts/"*; do
      [ -f "$artifact" ] || continue
      echo "-- $(basename "$artifact") (base64):" >&2
      base64 "$artifact" >&2
    done
    return 1
  fi
  echo "== $target, $name: nothing found"
}

status=0
for target in "${targets[@]}"; do
  corpus="$work/$target-corpus"
  mkdir -p "$corpus"
  cp "$here/corpus/"* "$corpus/"
  if [ "$mode" = fixed ]; then
    # Every input of the corpus as it is (files are run whole, whatever their length)...
    echo "== $target: the corpus, $(ls "$here/corpus" | wc -l) inputs"
    run_step "$target" corpus 900 "$here/corpus/"* || { status=1; continue; }
    # ...then the same search on every run: a fixed seed and a fixed count, on one thread.
    echo "== $target: $fixed_runs inputs from seed $fixed_seed"
    run_step "$target" "seed $fixed_seed" 3600 "$corpus" -seed="$fixed_seed" -runs="$fixed_runs" || status=1
  else
    echo "== $target: a random search of $seconds s"
    run_step "$target" "random search" $((seconds + 120)) "$corpus" -max_total_time="$seconds" || status=1
  fi
done
exit "$status"
