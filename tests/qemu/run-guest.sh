#!/usr/bin/env bash
# Boots the guest with exactly the drives the suite expects and prints its console output:
#   one NVMe controller (serial NVMESERIAL0001) with namespaces 1, 2 and 5 (a gap in the active list);
#   AHCI port 0: model TESTSATA-SSD, serial SATASERIAL01, a firmware beginning with family 096's
#     firmware prefix (a foreign model that the product tables take by its firmware);
#   AHCI port 1: a bootloader model with a serial that begins with "*";
#   AHCI port 2: a model of family 123 (row 2's), serial SATASERIAL03;
#   one virtio-scsi disk (serial SCSISERIAL01).
# The disks are fresh sparse files; the guest never sees a host disk. Software emulation (TCG) by
# default: VRK_QEMU_ACCEL=kvm chooses another accelerator.
# usage: run-guest.sh INITRD.cpio.gz KERNEL_IMAGE
set -euo pipefail
initrd=$1; kernel=$2
accel=${VRK_QEMU_ACCEL:-tcg}
case $accel in tcg|kvm|xen|hvf|whpx|nvmm) ;; *) echo "run-guest: unknown accelerator '$accel'" >&2; exit 2 ;; esac
# Both drive texts come from the generated product tables, so the guest follows the data.
tables=$(cd "$(dirname "$0")/../../zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables" && pwd)
fw096=$(sed -n 's/.*Kind::Prefix, Subject::Firmware, "\([^"]*\)".*/\1/p' "$tables/Family096.cpp" | head -n 1)
model123=$(sed -n '/\/\/ row 2$/{n;s/.*Subject::Model, "\([^"]*\)".*/\1/p;}' "$tables/Family123.cpp")
case "$fw096$model123" in *,*) echo "run-guest: a comma in a drive text" >&2; exit 2 ;; esac
[ -n "$fw096" ] && [ -n "$model123" ] || { echo "run-guest: no firmware prefix in family 096 or no model in family 123" >&2; exit 2; }
img=$(mktemp -d)
trap 'rm -rf "$img"' EXIT
for d in ns1 ns2 ns5 sata1 sata2 sata3 scsi; do truncate -s 64M "$img/$d.img"; done
timeout "${VRK_QEMU_TIMEOUT:-240}" qemu-system-x86_64 -machine q35,accel="$accel" -m 1024 -smp 2 -cpu max \
  -nographic -vga none -net none -no-reboot -nodefaults -serial stdio \
  -kernel "$kernel" -initrd "$initrd" -append "console=ttyS0 quiet panic=-1 vrk_qemu_guest" \
  -device nvme,id=nvme0,serial=NVMESERIAL0001 \
  -drive file="$img/ns1.img",if=none,id=nd1,format=raw -device nvme-ns,drive=nd1,bus=nvme0,nsid=1 \
  -drive file="$img/ns2.img",if=none,id=nd2,format=raw -device nvme-ns,drive=nd2,bus=nvme0,nsid=2 \
  -drive file="$img/ns5.img",if=none,id=nd5,format=raw -device nvme-ns,drive=nd5,bus=nvme0,nsid=5 \
  -drive file="$img/sata1.img",if=none,id=sd1,format=raw \
  -device "ide-hd,drive=sd1,bus=ide.0,serial=SATASERIAL01,model=TESTSATA-SSD,ver=${fw096}72" \
  -drive file="$img/sata2.img",if=none,id=sd2,format=raw \
  -device 'ide-hd,drive=sd2,bus=ide.1,serial=*BOOTSERIAL02,model=OrvexBootloader-QEMU2' \
  -drive file="$img/sata3.img",if=none,id=sd3,format=raw \
  -device "ide-hd,drive=sd3,bus=ide.2,serial=SATASERIAL03,model=$model123" \
  -device virtio-scsi-pci,id=scsi0 \
  -drive file="$img/scsi.img",if=none,id=sc1,format=raw -device scsi-hd,drive=sc1,bus=scsi0.0,serial=SCSISERIAL01 \
  </dev/null 2>&1 | tr -d '\r'
