#!/usr/bin/env bash
# Installs the Debian packages that are missing, with apt-get (as root, or through sudo).
#   scripts/install-deps.sh          what the build and every test need (scripts/test.sh)
#   scripts/install-deps.sh --run    only what building and running vrk needs (scripts/run.sh)
set -euo pipefail
# Building vrk and its simulated features library; GoogleTest too, because the build folder is
# configured with the tests (their targets are not built for a run). unshare comes with util-linux.
run_packages=(g++ cmake ninja-build lld googletest libgtest-dev libgmock-dev
  libboost1.81-dev libboost-log1.81-dev libboost-thread1.81-dev libboost-filesystem1.81-dev
  libboost-regex1.81-dev libboost-json1.81-dev libboost-date-time1.81-dev libboost-system1.81-dev
  util-linux)
# The tests: benchmarks, the fuzz targets' clang, the form readers' python3, strace for the
# start-up count, the house style's clang-format.
test_packages=(libbenchmark-dev clang libclang-rt-14-dev python3 strace clang-format)
# The QEMU guest of the real-drive suite and the peer tools it compares with, without their
# recommends (qemu's pull in hundreds of packages).
guest_packages=(qemu-system-x86 linux-image-amd64 busybox-static cpio nvme-cli sg3-utils smartmontools)
case "${1-}" in
  --run) test_packages=() guest_packages=() ;;
  "") ;;
  *) echo "usage: $0 [--run]" >&2; exit 2 ;;
esac
missing=()
guest_missing=()
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for p in "${run_packages[@]}" "${test_packages[@]}"; do
  installed "$p" || missing+=("$p")
done
for p in "${guest_packages[@]}"; do
  installed "$p" || guest_missing+=("$p")
done
if ((${#missing[@]} + ${#guest_missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]} ${guest_missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  ((${#missing[@]} == 0)) ||
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" </dev/null
  ((${#guest_missing[@]} == 0)) ||
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
      "${guest_missing[@]}" </dev/null
fi
