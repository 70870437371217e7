#!/usr/bin/env bash
# Installs what building and running vrk needs, builds it in <checkout>/build and runs it as root in
# a private mount namespace whose install folder /opt/korvanta is a fresh tmpfs, so the machine's
# own is never touched. vrk runs in the caller's working folder: a dump's file or a relative
# -destination lands there. Standard output is the tool's alone: the package installation and the
# build write to standard error, so `scripts/run.sh show -output json -ssd` pipes into a JSON reader.
#   scripts/run.sh [WORDS...]        one command, `vrk WORDS...` (default: show -ssd)
#   scripts/run.sh -c 'LINE'         a bash line in which `vrk` runs the tool, all in one install
#   scripts/run.sh --shell           an interactive bash with `vrk`, one install until it exits
#   scripts/run.sh --built DIR ...   the same with the vrk already built in DIR: nothing installed or built
set -euo pipefail
checkout=$(cd "$(dirname "$0")/.." && pwd -P)
# The private install covers /opt/korvanta: a working folder in it is the machine's install folder,
# under whatever name it is reached (a bind mount, a link), so folders are told apart by device and
# inode, from the working folder up through its parents. On a machine without /opt/korvanta the
# namespace's /opt is its own (scripts/private-install.sh; the entries in it stay the machine's):
# what a command run in /opt itself writes there would be lost.
folder_id() { stat -L -c %d:%i -- "$1"; }
if [ -d /opt/korvanta ]; then
  install=$(folder_id /opt/korvanta) folder=.
  while :; do
    id=$(folder_id "$folder")
    [ "$id" != "$install" ] || {
      echo "Run from a folder outside /opt/korvanta: the machine's install folder is never touched." >&2
      exit 2
    }
    [ "$id" != "$(folder_id "$folder/..")" ] || break
    folder=$folder/..
  done
elif [ -d /opt ] && [ "$(folder_id .)" = "$(folder_id /opt)" ]; then
  echo "Run from a folder other than /opt: without /opt/korvanta the private install covers /opt itself." >&2
  exit 2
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
# Inside the namespace: `vrk` runs the binary with argv[0] "vrk", as on an installed system; it is
# exported, so scripts the line or the shell starts have it as well.
exec "$checkout/scripts/private-install.sh" bash -c '
  export VRK_BINARY=$1 mode=$2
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
