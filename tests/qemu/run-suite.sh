#!/usr/bin/env bash
# Builds the initramfs from the suite's binaries and the peer tools, boots the guest and judges its
# output: passes when the in-guest runner's closing line reports no failed run and the guest ends
# with code 0. Exits 77 (skipped) when QEMU, a kernel image with its modules, busybox, cpio or a peer
# tool is not installed.
# usage: run-suite.sh WORK_DIR TEST_PROGRAM [more programs...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$1; shift

skip() { echo "qemu suite skipped: $*"; exit 77; }
command -v qemu-system-x86_64 >/dev/null || skip "qemu-system-x86_64 is not installed (package qemu-system-x86)"
for tool in busybox cpio gzip; do command -v $tool >/dev/null || skip "$tool is not installed"; done
peers=()
for tool in nvme sg_inq sg_vpd sg_modes sg_raw sg_requests smartctl; do
  p=$(PATH=$PATH:/usr/sbin:/sbin command -v $tool) || skip "peer tool $tool is not installed"
  peers+=("$p")
done
# The newest kernel whose image and modules are both there, unless VRK_QEMU_KERNEL names a version.
kver=${VRK_QEMU_KERNEL:-}
if [ -z "$kver" ]; then
  for k in $(ls /lib/modules 2>/dev/null | sort -V); do
    [ -r /boot/vmlinuz-$k ] && [ -d /lib/modules/$k/kernel ] && kver=$k
  done
fi
[ -n "$kver" ] && [ -r /boot/vmlinuz-$kver ] || skip "no readable kernel image with modules (package linux-image-amd64)"

mkdir -p "$work"
initrd=$work/guest.cpio.gz
log=$work/guest.log
"$here/mkinitrd.sh" "$initrd" "${VRK_QEMU_PAYLOAD:-$here/payload}" "$kver" "$@" "${peers[@]}" ||
  { echo "building the initramfs failed"; exit 1; }
start=$(date +%s)
"$here/run-guest.sh" "$initrd" "/boot/vmlinuz-$kver" | tee "$log"
echo "guest part: $(( $(date +%s) - start )) s"

grep -q '=== guest ready' "$log" || { echo "the guest did not reach its payload"; exit 1; }
grep -q '^=== vrk qemu suite: failed runs=0$' "$log" || { echo "the in-guest suite reported failures"; exit 1; }
grep -q '^=== guest done rc=0$' "$log" || { echo "the guest did not end with code 0"; exit 1; }
echo "qemu suite passed"
