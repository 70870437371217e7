#!/usr/bin/env bash
# Installs what is missing, builds the tool and runs one command with it (default:
# `show -ssd`, answered by the simulated features library built beside the tool). The tool runs as
# root in a private mount namespace whose install directory is a fresh tmpfs, so the machine's own
# /opt/korvanta is never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vrk

(($#)) || set -- show -ssd
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
mount_point=/opt/korvanta
[ -d "$mount_point" ] || mount_point=/opt
exec "${sudo_cmd[@]}" unshare -m bash -c '
  set -e
  mount --make-rprivate /
  mount -t tmpfs tmpfs "$1"
  mkdir -p /opt/korvanta/vrk /opt/korvanta/lib64
  shift
  exec -a vrk build/CLI/vrk "$@"
' run "$mount_point" "$@"
