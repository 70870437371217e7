#!/usr/bin/env bash
# Runs a command as root in a private mount namespace whose /opt/korvanta is a fresh tmpfs (with
# its vrk/ and lib64/ folders), so that the machine's own install directory is never touched.
# Where the machine has no /opt/korvanta, the namespace gets a tmpfs /opt that holds a bind mount
# of every entry of the real /opt (mounts under it included) and an empty korvanta/ as the mount
# point: the real /opt is neither written nor hidden, even when it is read-only. Only /opt itself is
# then the namespace's own: what is created directly in it is gone when the command ends.
#   scripts/private-install.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
[ -d /opt ] || { echo "$0: the private install needs a folder /opt" >&2; exit 2; }
exec "${sudo_cmd[@]}" unshare -m bash -c '
  set -euo pipefail
  mount --make-rprivate /
  if [ ! -d /opt/korvanta ]; then
    # A subshell in the real /opt reaches its entries by relative names once the tmpfs covers it;
    # the command keeps its own working folder.
    (
      cd /opt
      shopt -s dotglob nullglob
      mount -t tmpfs -o "mode=$(stat -c %a .),uid=$(stat -c %u .),gid=$(stat -c %g .)" tmpfs /opt
      for entry in *; do
        [ "$entry" != korvanta ] || continue
        if [ -L "$entry" ]; then
          cp -P -- "$entry" "/opt/$entry"
        elif [ -d "$entry" ]; then
          mkdir -- "/opt/$entry" && mount --no-canonicalize --rbind -- "$entry" "/opt/$entry"
        else
          touch -- "/opt/$entry" && mount --no-canonicalize --bind -- "$entry" "/opt/$entry"
        fi
      done
      mkdir /opt/korvanta
    )
  fi
  mount -t tmpfs tmpfs /opt/korvanta
  mkdir -p /opt/korvanta/vrk /opt/korvanta/lib64
  exec "$@"
' private-install "$@"
