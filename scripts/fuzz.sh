#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-fuzz and runs each on its seed corpus for the given seconds (default 20).
#   scripts/fuzz.sh                                   # every target about 20 s (scripts/test.sh: 10 s)
#   scripts/fuzz.sh 3600                              # every target an hour
#   scripts/fuzz.sh 600 fuzz_xml_parser fuzz_values   # some targets only
# New inputs are kept in build-fuzz/corpus/<target>/ (the seed folders stay as they are); a
# crashing input is written to build-fuzz/crashes/ and ends the script with a failure.
# FUZZ_SEED fixes libFuzzer's seed (scripts/test.sh uses 1): a run then tries a fixed sequence of
# inputs, cut only by the time limit, so a passing run stays passing on a slower or busier machine.
# Memory: the targets' small buffers are 4 KiB-aligned, so each freed one that AddressSanitizer
# holds back to catch late uses costs far more than its size: with the default quarantine
# (256 MB of requested bytes) several targets settle near 2.6 GB resident. The quarantine is held
# to FUZZ_QUARANTINE_MB (16; they then settle near 1 GB) and the limit is FUZZ_RSS_MB (4096),
# so a long run stops only on a real leak or runaway allocation.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
jobs=$(nproc)
rss_mb=${FUZZ_RSS_MB:-4096}
quarantine_mb=${FUZZ_QUARANTINE_MB:-16}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVRK_FUZZ=ON -DVRK_TESTS=OFF -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_targets

targets=("$@")
if ((${#targets[@]} == 0)); then
  for binary in build-fuzz/fuzz/fuzz_*; do
    if [ -f "$binary" ] && [ -x "$binary" ]; then targets+=("$(basename "$binary")"); fi
  done
fi
mkdir -p build-fuzz/crashes
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  seeds=()
  if [ -d "fuzz/corpus/$target" ]; then seeds+=("fuzz/corpus/$target"); fi
  echo "== $target (${seconds}s)"
  log="build-fuzz/$target.log"
  if ! ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=$quarantine_mb UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/fuzz/$target" ${FUZZ_SEED:+-seed="$FUZZ_SEED"} -max_total_time="$seconds" -timeout=10 -rss_limit_mb="$rss_mb" -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$target-" \
    "build-fuzz/corpus/$target" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target failed; the input is in build-fuzz/crashes/"
    exit 1
  fi
  grep -E 'stat::number_of_executed_units|DONE' "$log" | tail -n 2
done
