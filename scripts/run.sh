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
checkout=$(cd "$(dirname "$0")/.." && pwd -P)
# The private install covers /opt/korvanta: a working folder in it is the machine's install folder,
# under whatever name it is reached (a link, a bind mount of it or of a folder in it), so the working
# folder is judged twice: by device and inode, from it up through its parents, and by its mount, as
# the device and the path within that file system, against the install folder's (links followed).
# Where /opt/korvanta is not a folder of its own (missing, a link, a file), the namespace's /opt is
# its own (scripts/private-install.sh; the entries in it stay the machine's), and a command whose
# working folder is /opt keeps the machine's /opt as that folder, where a relative korvanta/ is the
# machine's entry and not the private install: /opt itself is refused then.
folder_id() { stat -L -c %d:%i -- "$1"; }
# "<device> <path within its file system>" of a folder, from the mount that holds it.
fs_place() {
  local folder device target root place
  folder=$(cd -- "$1" && pwd -P)
  read -r device target root < <(findmnt -n -r -o MAJ:MIN,TARGET,FSROOT -T "$folder" | tail -n 1)
  target=$(printf '%b' "$target") root=$(printf '%b' "$root") # findmnt -r writes blanks and the like as \x..
  [ "$target" = / ] && place=${root%/}$folder || place=${root%/}${folder#"$target"}
  echo "$device ${place:-/}"
}
refuse() { echo "$1" >&2; exit 2; }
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
  read -r install_device install_place < <(fs_place /opt/korvanta) || refuse "$unknown"
  read -r device place < <(fs_place .) || refuse "$unknown"
  # The prefix in a variable of its own: an install folder at the root of its file system ("/")
  # makes it "/", which every folder of that file system starts with.
  prefix=${install_place%/}/
  if [ "$device" = "$install_device" ]; then
    case $place/ in "$prefix"*) refuse "$inside_install" ;; esac
  fi
fi
if { [ ! -d /opt/korvanta ] || [ -L /opt/korvanta ]; } && [ -d /opt ] && [ "$(folder_id .)" = "$(folder_id /opt)" ]; then
  refuse "Run from a folder other than /opt: without /opt/korvanta the private install covers /opt itself."
fi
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
# Inside the namespace, vrk runs from root's copies in the private install (/opt/korvanta/bin, mode
# 755, files 755 and 644): the program and what it loads from beside itself (the features library,
# the drive library, a plugins folder), which the loader takes only from root's folders closed to
# others up to "/", and a checkout may be an ordinary user's. `vrk` runs the copy with argv[0] "vrk",
# as on an installed system; it is exported, so scripts the line or the shell starts have it as well.
exec "$checkout/scripts/private-install.sh" bash -c '
  set -e
  built=$(dirname "$1") copy=/opt/korvanta/bin
  install -d -m 755 "$copy"
  install -m 755 "$1" "$copy/vrk"
  for library in "$built"/*.so "$built"/*.so.*; do
    [ ! -f "$library" ] || install -m 644 "$library" "$copy/"
  done
  if [ -d "$built/plugins" ]; then
    install -d -m 755 "$copy/plugins"
    for plugin in "$built"/plugins/*; do
      [ ! -f "$plugin" ] || install -m 644 "$plugin" "$copy/plugins/"
    done
  fi
  set +e
  export VRK_BINARY=$copy/vrk mode=$2
  shift 2
  vrk() { (exec -a vrk "$VRK_BINARY" "$@"); }
  export -f vrk
  case $mode in
    words) exec -a vrk "$VRK_BINARY" "$@" ;;
    line) exec bash -c "$1" vrk ;;
    shell)
      echo "vrk runs the tool; the install folder /opt/korvanta is private to this shell until it exits." >&2
      exec bash --rcfile <(printf "%s\n" "[ ! -f ~/.bashrc ] || . ~/.bashrc" "PS1=\"(vrk) \\w# \"") -i ;;
  esac
' run.sh "$binary" "$mode" "$@"
