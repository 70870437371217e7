#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail
packages=(g++ cmake ninja-build googletest libgtest-dev libgmock-dev libbenchmark-dev
  libboost1.81-dev libboost-log1.81-dev libboost-thread1.81-dev libboost-filesystem1.81-dev
  libboost-regex1.81-dev libboost-json1.81-dev libboost-date-time1.81-dev libboost-system1.81-dev
  util-linux clang libclang-rt-14-dev lld python3 strace clang-format)
# The QEMU guest of the real-drive suite and the peer tools it compares with, without their
# recommends (qemu's pull in hundreds of packages).
guest_packages=(qemu-system-x86 linux-image-amd64 busybox-static cpio nvme-cli sg3-utils smartmontools)
missing=()
guest_missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
for p in "${guest_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || guest_missing+=("$p")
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
