#!/usr/bin/env bash
# Runs a command as root in a private mount namespace whose /opt/korvanta is a fresh tmpfs, owned by
# root and of mode 755 as a real install folder is (with its vrk/ and lib64/ folders, the same), so
# that the machine's own install directory is never touched.
# Where the machine's /opt/korvanta is not a folder of its own (missing, a link, a file, a link to
# nothing), the namespace gets a tmpfs /opt that holds a bind mount of every other entry of the real
# /opt (mounts under it included) and an empty folder korvanta/ as the mount point: the real /opt is
# neither written nor hidden, even when it is read-only, and the machine's korvanta entry (a link's
# target too) is left as it is. Only /opt itself is then the namespace's own: what is created
# directly in it by its name is gone when the command ends. A command whose working folder is /opt
# itself keeps the machine's /opt as that folder (the tmpfs covers the name, not the folder already
# entered): what it writes there by a relative name lands in the machine's /opt.
#   scripts/private-install.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
[ -d /opt ] || { echo "$0: the private install needs a folder /opt" >&2; exit 2; }
if [ ! -d /opt/korvanta ] && { [ -e /opt/korvanta ] || [ -L /opt/korvanta ]; }; then
  if [ ! -L /opt/korvanta ]; then what="a $(stat -c %F /opt/korvanta)"
  elif [ -e /opt/korvanta ]; then what="a link to a $(stat -L -c %F /opt/korvanta)"
  else what="a link to nothing"; fi
  echo "$0: /opt/korvanta is $what, not a folder: the private install puts a folder of its own in its place and leaves the machine's as it is" >&2
fi
exec "${sudo_cmd[@]}" unshare -m bash -c '
  set -euo pipefail
  mount --make-rprivate /
  if [ ! -d /opt/korvanta ] || [ -L /opt/korvanta ]; then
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
      mkdir -m 755 /opt/korvanta
    )
  fi
  mount -t tmpfs -o mode=755,uid=0,gid=0 tmpfs /opt/korvanta
  mkdir -m 755 /opt/korvanta/vrk /opt/korvanta/lib64
  exec "$@"
' private-install "$@"
