#!/bin/sh
# program_exports.sh VRK: fails when vrk needs a library beyond the C and C++ run-times, or when
# what it exports of the project is not exactly the device-manager adapter's scan and deleting
# destructor (by their mangled names, so that the destructor is the deleting one).
set -e
needed=$(readelf -d "$1" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
printf 'needs: %s\n' $needed
if printf '%s\n' "$needed" | grep -v -x -e 'libstdc++.so.6' -e 'libgcc_s.so.1' -e 'libc.so.6' -e 'libm.so.6'; then
  echo "needs more than the run-times"
  exit 1
fi
names=$(mktemp)
trap 'rm -f "$names" "$names.demangled"' EXIT
nm -D --defined-only "$1" | awk '{print $NF}' >"$names"
c++filt <"$names" >"$names.demangled"
project=$(paste "$names" "$names.demangled" | awk -F '\t' '$2 ~ /(plugin|zelt|cli)::/ {print $1}')
printf 'exports of the project:\n%s\n' "$project"
expected='_ZN6plugin3cli20DeviceManagerAdapter4scanEv
_ZN6plugin3cli20DeviceManagerAdapterD0Ev'
[ "$(printf '%s\n' "$project" | sort)" = "$expected" ]
