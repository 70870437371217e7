#!/usr/bin/env bash
# Runs each GoogleTest program of a build once as one whole process, its tests shuffled with a
# fixed seed, where ctest runs every test in a process of its own: a test that leans on what
# another test left behind (a registry entry, a loaded library, a file, an environment variable)
# fails here. The programs and their working folders are the ones ctest knows; a program that
# needs root or a private mount namespace sets that up itself, as under ctest, and the QEMU
# guest runs its own program whole (tests/qemu/payload/run.sh).
#   scripts/whole-programs.sh [BUILD_DIR]        # default build
# VRK_SHUFFLE_SEED chooses the seed (default 1); a failure names it, so that the order comes again.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seed=${VRK_SHUFFLE_SEED:-1}
jobs=${VRK_WHOLE_JOBS:-$(nproc)}
logs="$build/whole-programs"
rm -rf "$logs"
mkdir -p "$logs"

# One line per program, from ctest's own list: a name for its log, its working folder, its path.
ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, os, sys
seen, names = set(), set()
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or []
    if not command or command[0] in seen or not any(word.startswith("--gtest_filter=") for word in command[1:]):
        continue
    seen.add(command[0])
    folder = next((p["value"] for p in test.get("properties", []) if p["name"] == "WORKING_DIRECTORY"), ".")
    name = os.path.basename(command[0])
    while name in names:
        name += "_"
    names.add(name)
    print("\t".join((name, folder, command[0])))
' >"$logs/programs"

echo "== each GoogleTest program whole, shuffled: --gtest_shuffle --gtest_random_seed=$seed ($(wc -l <"$logs/programs") programs)"
start=$(date +%s)
# GTEST_COLOR=no keeps the logs plain; the exit code of each run is written beside its log. A
# program that hangs is stopped after VRK_WHOLE_TIMEOUT seconds (600).
export GTEST_COLOR=no seed logs limit=${VRK_WHOLE_TIMEOUT:-600}
tr '\t' '\n' <"$logs/programs" | xargs -r -d '\n' -n 3 -P "$jobs" sh -c '
  (cd "$2" && timeout "$limit" "$3" --gtest_shuffle --gtest_random_seed="$seed") >"$logs/$1.log" 2>&1
  echo $? >"$logs/$1.rc"
' run
failed=0
while IFS=$'\t' read -r name _ _; do
  if [ "$(cat "$logs/$name.rc" 2>/dev/null)" != 0 ]; then
    failed=$((failed + 1))
    # Each failed test's lines from its start; the log's end when none is named (a crash).
    awk '/^\[ RUN      \]/ { lines = "" } { lines = lines $0 "\n" }
      /^\[  FAILED  \] .*\([0-9]+ ms\)$/ { printf "%s", lines; found = 1 }
      END { if (!found) printf "%s", lines }' "$logs/$name.log" | head -n 200
    echo "$name failed as one process with --gtest_shuffle --gtest_random_seed=$seed (log: $logs/$name.log)"
  fi
done <"$logs/programs"
echo "== whole programs: $failed failed, $(($(date +%s) - start)) s"
[ "$failed" -eq 0 ]
