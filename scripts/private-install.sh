#!/usr/bin/env bash
# Runs a command as root in a private mount namespace whose /opt/korvanta is a fresh tmpfs (with
# its vrk/ and lib64/ folders), so that the machine's own install directory is never touched.
#   scripts/private-install.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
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
  exec "$@"
' private-install "$mount_point" "$@"
