#!/usr/bin/env bash
# Installs what building and running vrk needs, builds it in <checkout>/build and runs it as root in
# a private mount namespace whose install folder /opt/korvanta is a fresh tmpfs (root's, mode 755),
# so the machine's own is never touched. vrk runs in the caller's working folder: a dump's file or a relative
# -destination lands there. Standard output is the tool's alone: the package installation and the
# build write to standard error, so `scripts/run.sh show -output json -ssd` pipes into a JSON reader.
#   scripts/run.sh [WORDS...]        one command, `vrk WORDS...` (default: show -ssd)
#   scripts/run.sh -c 'LINE'         a bash line in which `vrk` runs the tool, all in one install
#   scripts/run.sh --shell           an interactive bash with `vrk`, one install until it exits
#   scripts/run.sh --built DIR ...   the same with the vrk already built in DIR: nothing installed or built
set -euo pipefail
# The private install covers /opt/korvanta: a working folder in it is the machine's install folder,
# under whatever name it is reached (a link, a bind mount of it or of a folder in it, another mount
# of a file system mounted inside it), so the working folder is judged twice: by device and inode,
# from it up through its parents, and by its mount, as the device and the path within that file
# system, against the install folder's (links followed) and the root of every mount below it.
# Both need the working folder's own path: one that `pwd -P` gives (a stale $PWD where the mount it
# was on is detached, or the folder removed) but that names another folder is refused.
# Where /opt/korvanta is not a folder of its own (missing, a link, a file), the namespace's /opt is
# its own (scripts/private-install.sh; the entries in it stay the machine's), and a command whose
# working folder is /opt keeps the machine's /opt as that folder, where a relative korvanta/ is the
# machine's entry and not the private install: /opt itself is refused then.
folder_id() { stat -L -c %d:%i -- "$1"; }
# "<device> <path within its file system>" of a folder given by its physical path, from the mount
# that holds it.
fs_place() {
  local device target root place
  read -r device target root < <(findmnt -n -r -o MAJ:MIN,TARGET,FSROOT -T "$1" | tail -n 1) || return 1
  printf -v target %b "$target" # findmnt -r writes blanks and the like as \x..
  printf -v root %b "$root"
  [ "$target" = / ] && place=${root%/}$1 || place=${root%/}${1#"$target"}
  echo "$device ${place:-/}"
}
# "<device> <root within it>" of every mount below the folder given by its physical path: each
# folder of that root is inside the folder, whichever other mount reaches it.
mounts_below() {
  local device target root
  findmnt -n -r -o MAJ:MIN,TARGET,FSROOT | while read -r device target root; do
    printf -v target %b "$target"
    case $target in "${1%/}"/?*) printf -v root %b "$root" && echo "$device $root" ;; esac
  done
}
refuse() { echo "$1" >&2; exit 2; }
here=$(pwd -P 2>/dev/null) && [ "$(folder_id "$here" 2>/dev/null)" = "$(folder_id .)" ] ||
  refuse "Run from a folder that its path leads to: the working folder is not the one \`pwd -P\` names (its mount detached, or it removed)."
inside_install="Run from a folder outside /opt/korvanta: the machine's install folder is never touched."
if [ -d /opt/korvanta ]; then
  install=$(folder_id /opt/korvanta) folder=.
  while :; do
    id=$(folder_id "$folder")
    [ "$id" != "$install" ] || refuse "$inside_install"
    [ "$id" != "$(folder_id "$folder/..")" ] || break
    folder=$folder/..
  done
  unknown="Cannot tell which mount holds the working folder or /opt/korvanta: findmnt (util-linux) is needed."
  install_folder=$(cd -P /opt/korvanta && pwd -P)
  read -r device place < <(fs_place "$here") || refuse "$unknown"
  install_places=$(fs_place "$install_folder") || refuse "$unknown"
  install_places+=$'\n'$(mounts_below "$install_folder")
  while read -r install_device install_place; do
    # The prefix in a variable of its own: a place at the root of its file system ("/") makes it
    # "/", which every folder of that file system starts with.
    prefix=${install_place%/}/
    if [ "$device" = "$install_device" ]; then
      case $place/ in "$prefix"*) refuse "$inside_install" ;; esac
    fi
  done <<<"$install_places"
fi
if { [ ! -d /opt/korvanta ] || [ -L /opt/korvanta ]; } && [ -d /opt ] && [ "$(folder_id .)" = "$(folder_id /opt)" ]; then
  refuse "Run from a folder other than /opt: without /opt/korvanta the private install covers /opt itself."
fi
checkout=$(cd "$(dirname "$0")/.." && pwd -P)
if [ "${1-}" = --built ]; then
  (($# >= 2)) || { echo "usage: $0 --built DIR [-c LINE | --shell | WORDS...]" >&2; exit 2; }
  build=$(cd "$2" && pwd -P)
  shift 2
else
  build=$checkout/build
  {
    "$checkout/scripts/install-deps.sh" --run
    cmake -S "$checkout" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j "$(nproc)" --target vrk
  } >&2
fi
binary=$build/CLI/vrk
[ -x "$binary" ] || { echo "$binary is missing: build the target vrk first" >&2; exit 2; }
case "${1-}" in
  -c)
    (($# == 2)) || { echo "usage: $0 -c 'LINE'" >&2; exit 2; }
    mode=line
    shift ;;
  --shell)
    (($# == 1)) || { echo "usage: $0 --shell" >&2; exit 2; }
    mode=shell
    shift ;;
  *)
    mode=words
    (($#)) || set -- show -ssd ;;
esac
for tool in readelf cmake; do
  command -v "$tool" >/dev/null ||
    { echo "$tool is missing: root's copies of vrk get their run paths with readelf (binutils) and cmake" >&2; exit 2; }
done
# Inside the namespace, vrk runs from root's copies in the private install (/opt/korvanta/bin, mode
# 755, files 755 and 644): the program and what it loads from beside itself (the features library,
# the drive library, a plugins folder), which the loader takes only from root's folders closed to
# others up to "/", and a checkout may be an ordinary user's. `vrk` runs the copy with argv[0] "vrk",
# as on an installed system; it is exported, so scripts the line or the shell starts have it as well.
# The copies load nothing from the build either, whose run paths name its folders (and the loader
# looks in their glibc-hwcaps/ and tls/ sub-folders first): a library of the build that a copy
# needs is found as the loader finds it, in the first folder of the build file's run path that
# holds it, and copied beside vrk, its own needs followed in turn; then every copy that has a run
# path gets one of the private install alone: $ORIGIN, $ORIGIN/.. in plugins/. A name found on no
# run path is the system's, from the system's library folders.
exec "$checkout/scripts/private-install.sh" bash -c '
  set -e
  built=$(dirname "$1") copy=/opt/korvanta/bin set_run_path=$2
  fail() { echo "run.sh: $1" >&2; exit 2; }
  dynamic() { LC_ALL=C readelf -dW -- "$1"; }
  run_path_of() { sed -En "s/^.*\((RUN|R)PATH\) +Library r(un)?path: \[(.*)\]\$/\3/p"; } # of readelf -d'\''s lines
  install -d -m 755 "$copy"
  # Each copy beside the build file it comes from, whose folder is $ORIGIN in its run path.
  copies=("$copy/vrk") sources=("$1")
  install -m 755 "$1" "$copy/vrk"
  for library in "$built"/*.so "$built"/*.so.*; do
    [ -f "$library" ] || continue
    install -m 644 "$library" "$copy/"
    copies+=("$copy/${library##*/}") sources+=("$library")
  done
  if [ -d "$built/plugins" ]; then
    install -d -m 755 "$copy/plugins"
    for plugin in "$built"/plugins/*; do
      [ -f "$plugin" ] || continue
      install -m 644 "$plugin" "$copy/plugins/"
      copies+=("$copy/plugins/${plugin##*/}") sources+=("$plugin")
    done
  fi
  with_run_path=()
  for ((i = 0; i < ${#copies[@]}; i++)); do
    target=${copies[i]} origin=$(dirname "${sources[i]}")
    # A file that is no ELF object (vrk skips it in plugins/) needs nothing.
    [ "$(od -An -N4 -tx1 -- "$target")" = " 7f 45 4c 46" ] || continue
    # Read from the copy, which is root'\''s: the build file may change meanwhile.
    entries=$(dynamic "$target") || fail "cannot read the dynamic section of ${sources[i]}"
    run_path=$(run_path_of <<<"$entries")
    [ -z "$run_path" ] || with_run_path+=("$target")
    IFS=: read -r -a folders <<<"${run_path//$'\''\n'\''/:}"
    while read -r name; do
      case $name in
        "") continue ;;
        */*) fail "${sources[i]} needs $name by its path: the loader would take it from there, not from the private install" ;;
      esac
      found=
      for folder in "${folders[@]}"; do
        folder=${folder//\$\{ORIGIN\}/"$origin"} && folder=${folder//\$ORIGIN/"$origin"}
        # A relative folder is the working folder'\''s, which the copies do not search either.
        [[ $folder == /* && -f $folder/$name ]] || continue
        found=$folder/$name
        break
      done
      [ -n "$found" ] || continue
      if [ -e "$copy/$name" ]; then
        cmp -s -- "$found" "$copy/$name" || fail "two libraries named $name: ${sources[i]} needs $found, $copy/$name is another"
      else
        install -m 644 -- "$found" "$copy/$name"
        copies+=("$copy/$name") sources+=("$found")
      fi
    done < <(sed -n "s/^.*(NEEDED) *Shared library: \[\(.*\)\]\$/\1/p" <<<"$entries")
  done
  for target in "${with_run_path[@]}"; do
    case $target in "$copy"/plugins/*) wanted="\$ORIGIN/.." ;; *) wanted="\$ORIGIN" ;; esac
    cmake -DFILE="$target" -DRUN_PATH="$wanted" -P "$set_run_path" >/dev/null || true
    [ -z "$(dynamic "$target" | run_path_of | grep -vxF -- "$wanted")" ] ||
      fail "$target keeps its build run path: cmake could not make it $wanted (a build run path shorter than that?)"
  done
  set +e
  export VRK_BINARY=$copy/vrk mode=$3
  shift 3
  vrk() { (exec -a vrk "$VRK_BINARY" "$@"); }
  export -f vrk
  case $mode in
    words) exec -a vrk "$VRK_BINARY" "$@" ;;
    line) exec bash -c "$1" vrk ;;
    shell)
      echo "vrk runs the tool; the install folder /opt/korvanta is private to this shell until it exits." >&2
      exec bash --rcfile <(printf "%s\n" "[ ! -f ~/.bashrc ] || . ~/.bashrc" "PS1=\"(vrk) \\w# \"") -i ;;
  esac
' run.sh "$binary" "$checkout/scripts/set-run-path.cmake" "$mode" "$@"
