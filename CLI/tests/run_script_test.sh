#!/usr/bin/env bash
# scripts/run.sh after its build (--built): vrk runs in the caller's working folder, a -c line and a
# --shell share one private install, the next call starts from a fresh one, exit codes pass through;
# the private install is root's (mode 755) and vrk runs from root's copies in it, which load
# nothing from the build, so a checkout that an ordinary user owns runs too; on a made-up /opt: only
# /opt/korvanta is the namespace's own, the install folder is refused under any name (and a working
# folder that `pwd -P` does not name), and a /opt/korvanta that is a link, a file or a link to
# nothing is handled.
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
features=$(cd "$build/CLI" && ls ./*.so* | head -1) features=${features#./} # the features library beside vrk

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

# The private install is root's and closed to others, as a real one is, and vrk runs from root's
# copies in it: the loader takes code from nowhere else.
check "the private install is root's, mode 755, with root's copies of what vrk runs" \
  "755 root directory /opt/korvanta
755 root directory /opt/korvanta/bin
755 root directory /opt/korvanta/lib64
755 root directory /opt/korvanta/vrk
644 root regular file /opt/korvanta/bin/$features
644 root regular file /opt/korvanta/bin/libvmkmgmt.so
644 root regular file /opt/korvanta/bin/libvrk_devicemanager.so
755 root regular file /opt/korvanta/bin/vrk
/opt/korvanta/bin/vrk" \
  "$(run -c 'stat -c "%a %U %F %n" /opt/korvanta /opt/korvanta/* /opt/korvanta/bin/*; echo "$VRK_BINARY"')"

# The build folder may be given relative to the working folder.
check "a relative build folder" "Name: vrk" "$(cd "$build" && "$source/scripts/run.sh" --built . version -d Name 2>/dev/null | sed -n 2p)"
check "a relative build folder serves a line that changes folder" "Name: vrk" \
  "$(cd "$build/.." &&
    "$source/scripts/run.sh" --built "$(basename "$build")" -c 'cd / && vrk version -d Name' 2>/dev/null | sed -n 2p)"

export source build work features LC_ALL=C
export -f run

# What the copies load, seen by the loader (LD_DEBUG) in a run whose plug-in reaches the drive
# library and the management library it needs: every object mapped and every folder searched is in
# the private install or the system's library folders, never the build's. The management library's
# folder in the build (the drive library's run path) is here another user's, with a marker library
# in each sub-folder the loader searches before the folder itself: none of it is tried or run.
mkdir -p "$work/plugged/CLI/plugins" && ln -s "$build/CLI/vrk" "$build"/CLI/*.so* "$work/plugged/CLI" &&
  ln -s "$build/plugins/plugin.sample/libplugin_sample.so" "$work/plugged/CLI/plugins" || exit 1
build_vmkmgmt=$(readelf -dW "$build/CLI/libvrk_devicemanager.so" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p' | tr : '\n' |
  while read -r folder; do [ ! -f "$folder/libvmkmgmt.so" ] || echo "$folder"; done | head -1)
export build_vmkmgmt
[ -n "$build_vmkmgmt" ] && [ -f "$build/CLI/tests/libmarker_library.so" ] || { echo "the build lacks the fixture's libraries"; exit 1; }
out=$(unshare -m bash -c '
  mount --make-rprivate / && mkdir "$work/theirs" && cp "$build_vmkmgmt/libvmkmgmt.so" "$work/theirs" &&
    chown -R 65534:65534 "$work/theirs" && mount --bind "$work/theirs" "$build_vmkmgmt" || exit 1
  setpriv --reuid=65534 --regid=65534 --clear-groups sh -c "for sub in glibc-hwcaps/x86-64-v4 glibc-hwcaps/x86-64-v3 \
    glibc-hwcaps/x86-64-v2 tls tls/x86_64 tls/x86_64/x86_64 tls/haswell x86_64 x86_64/x86_64 haswell; do
      mkdir -p \"$build_vmkmgmt/\$sub\" && cp \"$build/CLI/tests/libmarker_library.so\" \"$build_vmkmgmt/\$sub/libvmkmgmt.so\" || exit 1
    done" || exit 1
  VRK_MARKER=$work/marks "$source/scripts/run.sh" --built "$work/plugged" -c "
    LD_DEBUG=libs LD_DEBUG_OUTPUT=$work/loader vrk show -sample -ssd 0 | grep ^SerialNumber
    cd /opt/korvanta/bin && for copy in libvmkmgmt.so libvrk_devicemanager.so plugins/libplugin_sample.so; do
      echo \"\$copy [\$(readelf -dW \$copy | sed -n \"s/.*(RUNPATH).*\\[\\(.*\\)\\]\$/\\1/p\")]\"
    done"
  echo "run by the marker: [$(cat "$work/marks" 2>/dev/null)]"
')
# Every path the loader names (a folder searched, a file tried, an object mapped), "..", taken out.
loaded=$(cat "$work"/loader.* | grep -o '/[^[:space:]:()]*' | sort -u | xargs -r realpath -m -s --)
check "the copies load only from the private install and the system's folders" "SerialNumber: NVMESERIAL0001
libvmkmgmt.so []
libvrk_devicemanager.so [\$ORIGIN]
plugins/libplugin_sample.so [\$ORIGIN/..]
run by the marker: []
/opt/korvanta/bin/$features
/opt/korvanta/bin/libvmkmgmt.so
/opt/korvanta/bin/libvrk_devicemanager.so
/opt/korvanta/bin/plugins/libplugin_sample.so
outside: " "$out
$(sed -n 's/.*calling init: \(\/opt\/korvanta\/.*\)/\1/p' "$work"/loader.* | xargs -r realpath -m -s -- | sort -u)
outside: $(grep -Ev '^(/opt/korvanta/bin|/(usr/)?lib(32|64|x32)?|/etc/ld\.so\.cache)(/|$)' <<<"$loaded")"

# The cases below make up the machine's /opt: each runs in a private mount namespace of its own
# whose /opt is an empty tmpfs the case fills, so nothing they create reaches the machine.
case "$(cd "$source" && pwd -P)/ $(cd "$build" && pwd -P)/" in
  /opt/* | */\ /opt/*) echo "the /opt cases are skipped: the checkout or the build folder is under /opt"
    exit $((failures > 0)) ;;
esac

# A checkout that an ordinary user (65534) owns, its build (a bind mount of this one) root's: sudo
# scripts/run.sh from it runs, built (here by a stand-in cmake) or --built, though the loader refuses
# everything in the user's folders; nothing is written into the checkout.
out=$(unshare -m bash -c '
  mount --make-rprivate / || exit 1
  user=$work/user checkout=$work/user/checkout
  mkdir -p "$checkout/scripts" "$checkout/build" "$user/bin"
  cp "$source"/scripts/{run.sh,private-install.sh,set-run-path.cmake} "$checkout/scripts"
  printf "#!/bin/sh\nexit 0\n" >"$checkout/scripts/install-deps.sh"
  # The stand-in builds nothing but gives the copies their run paths, as cmake -P does.
  printf "#!/bin/sh\ncase \$1 in -DFILE=*) exec %s \"\$@\" ;; esac\n" "$(command -v cmake)" >"$user/bin/cmake"
  chmod 755 "$checkout/scripts/install-deps.sh" "$user/bin/cmake"
  chown -R 65534:65534 "$user" && mount --bind "$build" "$checkout/build" || exit 1
  for how in "" "--built $checkout/build"; do
    PATH=$user/bin:$PATH "$checkout/scripts/run.sh" $how show -d SerialNumber -ssd 0 >"$work/out" 2>"$work/stderr"
    echo "exit $? $(grep SerialNumber "$work/out") [$(cat "$work/stderr")]"
  done
  umount "$checkout/build" && ls -A "$checkout/build"
')
check "a checkout that another user owns runs from root's copies" "exit 0 SerialNumber : NVMESERIAL0001 []
exit 0 SerialNumber : NVMESERIAL0001 []" "$out"
on_fake_opt() { unshare -m bash -c 'mount --make-rprivate / && mount -t tmpfs -o mode=750 tmpfs /opt || exit 1; '"$1"; }
refused() { run "$@" >/dev/null; echo "exit $? $(cat "$work/stderr")"; }
export -f refused

# Without /opt/korvanta only it is added: the rest of /opt is the machine's, written through and
# left as it was, and a working folder under /opt keeps its files. Only /opt itself is refused.
out=$(on_fake_opt '
  mkdir -p /opt/tools/mounted /opt/work "/opt/a b" /opt/.hidden
  echo tool >/opt/tools/t && echo file >/opt/file && ln -s tools /opt/link
  mount -t tmpfs -o mode=755 tmpfs /opt/tools/mounted && echo mounted >/opt/tools/mounted/m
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
bin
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
  mkdir -p /opt/korvanta/sub/deeper /opt/korvanta2 "$work/subalias" && mount --bind /opt/korvanta "$work/alias"
  mount --bind /opt/korvanta/sub "$work/subalias"
  for folder in /opt/korvanta /opt/korvanta/sub "$work/alias" "$work/alias/sub" "$work/subalias" "$work/subalias/deeper"; do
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
check "the install folder is refused by device and inode, and by its mount" "$refusal
$refusal
$refusal
$refusal
$refusal
$refusal
exit 2
installed: scripts
exit 1
installed: installed
scripts
exit 0 TelemetryLog_NVMESERIAL0001.bin; the install folder holds: sub" "$out"

# An install folder that is the root of a file system of its own, as a real install may be: a bind
# mount of a folder inside it is the install folder too, by its mount.
out=$(on_fake_opt '
  mkdir /opt/korvanta && mount -t tmpfs -o mode=755 tmpfs /opt/korvanta && mkdir /opt/korvanta/vrk "$work/vrkalias"
  mount --bind /opt/korvanta/vrk "$work/vrkalias" && cd "$work/vrkalias" && refused dump -ssd 0 -nlog
  echo "the install folder holds: $(ls -A /opt/korvanta/vrk)"
')
check "a bind mount of a folder inside an install folder that is a file system's root is refused" "$refusal
the install folder holds: " "$out"

# The mounts below the install folder count too: a file system mounted inside it is the install
# folder under any other mount of it, and so is a folder bound into it from elsewhere (though not a
# folder beside that one). A working folder whose mount is detached after `cd` keeps its stale
# name in `pwd -P`, which names another folder: refused.
out=$(on_fake_opt '
  mkdir -p /opt/korvanta/sub /opt/korvanta/fs /opt/korvanta/shared "$work/shared/in" "$work/shared2" &&
    mount -t tmpfs -o mode=755 tmpfs /opt/korvanta/fs && mkdir /opt/korvanta/fs/deeper || exit 1
  mkdir "$work/fsalias" "$work/fsdeeper" "$work/detached" && mount --bind /opt/korvanta/fs "$work/fsalias" &&
    mount --bind /opt/korvanta/fs/deeper "$work/fsdeeper" && mount --bind "$work/shared" /opt/korvanta/shared || exit 1
  for folder in fsalias fsalias/deeper fsdeeper shared shared/in shared2; do
    (cd "$work/$folder" && echo "$folder: $(refused dump -ssd 0 -telemetrylog)")
  done
  mount --bind /opt/korvanta/sub "$work/detached" &&
    (cd "$work/detached" && umount -l "$work/detached" && run dump -ssd 0 -telemetrylog >/dev/null
      echo "detached: exit $? $(tail -n 1 "$work/stderr")") # before it, what bash says of its working folder
  echo "the install folder holds: $(cd /opt/korvanta && ls -A fs fs/deeper sub shared | tr "\n" " ")"
  ls "$work/shared2"
')
check "a file system mounted inside the install folder, a folder bound into it, a detached mount" "fsalias: $refusal
fsalias/deeper: $refusal
fsdeeper: $refusal
shared: $refusal
shared/in: $refusal
shared2: exit 0 
detached: exit 2 Run from a folder that its path leads to: the working folder is not the one \`pwd -P\` names (its mount detached, or it removed).
the install folder holds: fs: deeper  fs/deeper:  shared: in  sub: 
TelemetryLog_NVMESERIAL0001.bin" "$out"

# A /opt/korvanta that is a link: its folder is the install folder, refused under either name (and
# /opt itself, which the namespace then covers); the namespace puts a folder of its own in the link's
# place and leaves the link and its folder as they were. A file or a link to nothing in its place is
# named, and the same is done.
out=$(on_fake_opt '
  mkdir -p /opt/elsewhere/sub && echo kept >/opt/elsewhere/kept && ln -s elsewhere /opt/korvanta
  for folder in /opt/korvanta /opt/elsewhere /opt/elsewhere/sub /opt; do (cd "$folder" && refused version); done
  cd "$work"
  inside() { run -c "stat -c \"%F %a %U\" /opt/korvanta; ls -A /opt/korvanta; ls -A /opt/elsewhere"; echo "exit $?"; }
  inside && cat "$work/stderr"
  echo "the link as it was: $(readlink /opt/korvanta) $(ls -A /opt/elsewhere)"
  rm /opt/korvanta && echo file >/opt/korvanta && inside && cat "$work/stderr"
  echo "the file as it was: $(cat /opt/korvanta)"
  rm /opt/korvanta && ln -s nowhere /opt/korvanta && inside && cat "$work/stderr"
  echo "the link as it was: $(readlink /opt/korvanta)"
')
placed="the private install puts a folder of its own in its place and leaves the machine's as it is"
# What a run inside shows: the private install in the entry's place, and /opt/elsewhere as it was.
inside_listing="directory 755 root
bin
lib64
vrk
kept
sub
exit 0"
check "a link, a file or a link to nothing at /opt/korvanta" "$refusal
$refusal
$refusal
exit 2 Run from a folder other than /opt: without /opt/korvanta the private install covers /opt itself.
$inside_listing
the link as it was: elsewhere kept
sub
$inside_listing
$source/scripts/private-install.sh: /opt/korvanta is a regular file, not a folder: $placed
the file as it was: file
$inside_listing
$source/scripts/private-install.sh: /opt/korvanta is a link to nothing, not a folder: $placed
the link as it was: nowhere" "$out"
exit $((failures > 0))
