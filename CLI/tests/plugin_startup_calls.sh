#!/usr/bin/env bash
# plugin_startup_calls.sh VRK: with no plug-in folder, the plug-in host costs `vrk version` two
# status calls (the folder beside the program and the installed one) and opens no folder and no
# library. Runs in scripts/private-install.sh's namespace, on a copy of the program.
set -euo pipefail
vrk=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
exec "$root/scripts/private-install.sh" bash -c '
  set -euo pipefail
  work=$(mktemp -d /tmp/vrk-startup-XXXXXX)
  trap "rm -rf $work" EXIT
  cp "$1" "$work/vrk"
  strace -f -qq -e trace=%file,getdents64 -o "$work/trace" "$work/vrk" version >/dev/null
  plugins=$(grep -c "/plugins\"" "$work/trace" || true)
  stats=$(grep "/plugins\"" "$work/trace" | grep -c "stat" || true)
  listings=$(grep -c getdents64 "$work/trace" || true)
  libraries=$(grep -E "open.*\.so[.0-9]*\"" "$work/trace" | grep -v -E "/(libstdc\+\+|libgcc_s|libc|libm)\.so|Korvanta\.SSDFeatures|libKorvanta_SSDFeatures" || true)
  echo "plug-in folder calls: $plugins (status calls $stats); folder listings: $listings; other libraries: ${libraries:-none}"
  [ "$plugins" -eq 2 ] && [ "$stats" -eq 2 ] && [ "$listings" -eq 0 ] && [ -z "$libraries" ]
' check "$vrk"
