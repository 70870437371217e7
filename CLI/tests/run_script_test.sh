#!/usr/bin/env bash
# scripts/run.sh after its build (--built): vrk runs in the caller's working folder, a -c line and a
# --shell share one private install, the next call starts from a fresh one, exit codes pass through;
# on a made-up /opt: only /opt/korvanta is the namespace's own, and the install folder is refused.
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
# Like any shell line, a -c line goes on after a failing command and ends with the last one's code.
check "a line goes on after a failing command" \
  "$(printf 'Error: No drive selected.\n- Version Information -\nName: vrk\n\nexit 0')" \
  "$(run -c 'vrk show -ssd 7; vrk version -d Name'; echo "exit $?")"
run -c 'vrk version; vrk show -ssd 7' >/dev/null
check "a line ends with its last command's code" 3 "$?"

# The build folder may be given relative to the working folder.
check "a relative build folder" "Name: vrk" "$(cd "$build" && "$source/scripts/run.sh" --built . version -d Name 2>/dev/null | sed -n 2p)"
check "a relative build folder serves a line that changes folder" "Name: vrk" \
  "$(cd "$build/.." &&
    "$source/scripts/run.sh" --built "$(basename "$build")" -c 'cd / && vrk version -d Name' 2>/dev/null | sed -n 2p)"

# The cases below make up the machine's /opt: each runs in a private mount namespace of its own
# whose /opt is an empty tmpfs the case fills, so nothing they create reaches the machine.
case "$(cd "$source" && pwd -P)/ $(cd "$build" && pwd -P)/" in
  /opt/* | */\ /opt/*) echo "the /opt cases are skipped: the checkout or the build folder is under /opt"
    exit $((failures > 0)) ;;
esac
export source build work LC_ALL=C
export -f run
on_fake_opt() { unshare -m bash -c 'mount --make-rprivate / && mount -t tmpfs -o mode=750 tmpfs /opt || exit 1; '"$1"; }
refused() { run "$@" >/dev/null; echo "exit $? $(cat "$work/stderr")"; }
export -f refused

# Without /opt/korvanta only it is added: the rest of /opt is the machine's, written through and
# left as it was, and a working folder under /opt keeps its files. Only /opt itself is refused.
out=$(on_fake_opt '
  mkdir -p /opt/tools/mounted /opt/work "/opt/a b" /opt/.hidden
  echo tool >/opt/tools/t && echo file >/opt/file && ln -s tools /opt/link
  mount -t tmpfs tmpfs /opt/tools/mounted && echo mounted >/opt/tools/mounted/m
  before=$(ls -A /opt)
  cd /opt/work
  run -c "vrk set -system EnableLog=true LogFile=\$PWD/vrk-debug.log; vrk show -ssd 0; cat vrk-debug.log" >"$work/out"
  echo "exit $?; the log kept: $([ -s vrk-debug.log ] && tail -1 vrk-debug.log | grep -qxFf - "$work/out" && echo yes)"
  run -c "stat -c %a /opt; ls -A /opt; cat /opt/tools/t /opt/link/t /opt/file /opt/tools/mounted/m
    echo new >/opt/tools/new; : >/opt/own"
  echo "written through: $(cat /opt/tools/new); /opt as it was: $([ "$(ls -A /opt)" = "$before" ] && echo yes)"
  cd /opt && refused version
  mount -o remount,ro /opt && cd "$work" && run -c "cat /opt/tools/t; ls /opt/korvanta"
  echo "exit $?; /opt as it was: $([ "$(ls -A /opt)" = "$before" ] && echo yes)"
')
check "without /opt/korvanta the rest of /opt stays the machine's" "exit 0; the log kept: yes
750
.hidden
a b
file
korvanta
link
tools
work
tool
tool
file
mounted
written through: new; /opt as it was: yes
exit 2 Run from a folder other than /opt: without /opt/korvanta the private install covers /opt itself.
tool
lib64
vrk
exit 0; /opt as it was: yes" "$out"

# The install folder is refused under any name (itself, a subfolder, a bind-mounted alias) before
# anything is installed or built; a folder whose name merely begins like it is not.
mkdir -p "$work/checkout/scripts" "$work/alias"
cp "$source/scripts/run.sh" "$source/scripts/private-install.sh" "$work/checkout/scripts"
printf '#!/bin/sh\n: >"$(dirname "$0")/../installed"; exit 1\n' >"$work/checkout/scripts/install-deps.sh"
chmod +x "$work/checkout/scripts/install-deps.sh"
out=$(on_fake_opt '
  mkdir -p /opt/korvanta/sub /opt/korvanta2 && mount --bind /opt/korvanta "$work/alias"
  for folder in /opt/korvanta /opt/korvanta/sub "$work/alias" "$work/alias/sub"; do
    (cd "$folder" && refused dump -ssd 0 -telemetrylog)
  done
  (cd /opt/korvanta && "$work/checkout/scripts/run.sh" version 2>/dev/null; echo "exit $?")
  echo "installed: $(ls "$work/checkout")"
  (cd /opt/korvanta2 && "$work/checkout/scripts/run.sh" version 2>/dev/null; echo "exit $?")
  echo "installed: $(ls "$work/checkout")"
  cd /opt/korvanta2 && run dump -ssd 0 -telemetrylog >/dev/null
  echo "exit $? $(ls); the install folder holds: $(ls -A /opt/korvanta)"
')
refusal="exit 2 Run from a folder outside /opt/korvanta: the machine's install folder is never touched."
check "the install folder is refused by device and inode" "$refusal
$refusal
$refusal
$refusal
exit 2
installed: scripts
exit 1
installed: installed
scripts
exit 0 TelemetryLog_NVMESERIAL0001.bin; the install folder holds: sub" "$out"
exit $((failures > 0))
