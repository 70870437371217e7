#!/usr/bin/env bash
# scripts/run.sh after its build (--built): vrk runs in the caller's working folder, a -c line and a
# --shell share one private install, the next call starts from a fresh one, exit codes pass through.
#   run_script_test.sh SOURCE_DIR BUILD_DIR        (exit 77: skipped, needs root and unshare -m)
set -uo pipefail
source=$1 build=$2
[ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null || { echo "needs root and unshare -m"; exit 77; }
work=$(mktemp -d /tmp/vrk-run-script-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/here" && cd "$work/here" || exit 1
failures=0
check() { # NAME EXPECTED ACTUAL
  [ "$2" = "$3" ] || { printf 'FAIL %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; failures=$((failures + 1)); }
}
run() { "$source/scripts/run.sh" --built "$build" "$@" 2>"$work/stderr"; }

run dump -ssd 0 -telemetrylog >/dev/null
check "a dump's own file lands in the working folder" "TelemetryLog_NVMESERIAL0001.bin" "$(ls)"
mkdir sub
run dump -destination sub/smart.bin -ssd 0 -nvmelog 2 >/dev/null
check "a relative -destination is the working folder's" "smart.bin" "$(ls sub)"
check "nothing is written into the checkout" "" "$(ls "$source" | grep -i '\.bin$')"

# One install for the whole line; a script the line starts has vrk too.
out=$(run -c 'vrk set -system EnableLog=true LogFile="$PWD/debug.log" >/dev/null; vrk show -d EnableLog -system; bash -c "vrk version -d Name"; pwd')
check "a -c line shares one install and keeps the working folder" \
  "$(printf -- '- System Configuration -\nEnableLog: true\n\n- Version Information -\nName: vrk\n\n%s' "$PWD")" "$out"
check "the debug log of that line is in the working folder" "yes" "$([ -s debug.log ] && echo yes)"
check "the next call starts from a fresh install" \
  "$(printf -- '- System Configuration -\nEnableLog: false')" "$(run show -d EnableLog -system)"

out=$(printf 'vrk set -system EnableLSIAdapter=true >/dev/null\nvrk show -d EnableLSIAdapter -system\nexit 4\n' | run --shell)
code=$?
check "--shell shares one install" "$(printf -- '- System Configuration -\nEnableLSIAdapter: true')" "$out"
check "--shell ends with the shell's exit code" 4 "$code"

run show -ssd 7 -smart >/dev/null
check "one command's exit code" 3 "$?"
run -c 'vrk show -ssd 7 -smart; exit 9' >/dev/null
check "a line's exit code" 9 "$?"
run -c 'a' 'b' >/dev/null
check "-c takes one line" 2 "$?"

# The build folder may be given relative to the working folder.
check "a relative build folder" "Name: vrk" "$(cd "$build" && "$source/scripts/run.sh" --built . version -d Name 2>/dev/null | sed -n 2p)"
exit $((failures > 0))
