#!/usr/bin/env bash
# Packs the guest's initramfs: busybox, the storage modules of the chosen kernel with their
# dependencies (scsi_debug included, loaded later by the payload), the given programs with the shared
# libraries they load, and the payload folder. The guest's init runs /payload/run.sh as root, prints
# "=== guest ready" before and "=== guest done rc=N" after, and powers off.
# usage: mkinitrd.sh OUT.cpio.gz PAYLOAD_DIR KERNEL_VERSION [program...]
set -euo pipefail
out=$1; payload=$2; kver=$3; shift 3
busybox=$(command -v busybox)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{bin,sbin,proc,sys,dev,tmp,etc,lib,lib64,usr/bin,usr/lib,var/log,payload}
cp "$busybox" "$work/bin/busybox"
for a in $("$busybox" --list); do
  [ "$a" = busybox ] || ln -sf busybox "$work/bin/$a"
done

mods="nvme scsi_mod sd_mod sg ahci libahci libata virtio_scsi virtio_pci scsi_debug"
mkdir -p "$work/lib/modules/$kver"
cp /lib/modules/"$kver"/modules.* "$work/lib/modules/$kver/" 2>/dev/null || true
for m in $mods; do
  deps=$(modprobe -S "$kver" --show-depends "$m" 2>/dev/null | awk '$1=="insmod"{print $2}') || true
  for f in $deps; do
    mkdir -p "$work$(dirname "$f")"; cp -n "$f" "$work$f"
  done
done

# The libraries the dynamic loader resolves for a program (ldd runs no foreign code here: the
# programs are the project's own test binaries, busybox and Debian's peer tools).
copy_libraries() {
  { ldd "$1" 2>/dev/null || true; } | awk '/=>/ && $3 ~ /^\// {print $3} /^\t\/.*ld-linux/ {print $1}' |
  while read -r l; do
    [ -f "$l" ] || continue
    mkdir -p "$work$(dirname "$l")"; cp -Ln "$l" "$work$l"
  done
}
copy_program() {
  cp -L "$1" "$work/usr/bin/$(basename "$1")"
  copy_libraries "$1"
}
copy_libraries "$busybox" # none for busybox-static
for b in "$@"; do copy_program "$b"; done
cp -a "$payload"/. "$work/payload/"

cat > "$work/init" <<'INIT'
#!/bin/sh
export PATH=/usr/bin:/bin:/sbin
# No tmpfs on /tmp: the root is writable already, and a build tree under /tmp (where a clone may
# live) holds the project's libraries at the paths their programs were linked with.
mount -t proc proc /proc; mount -t sysfs sys /sys; mount -t devtmpfs dev /dev
# The virtio-scsi disk first and alone, so that it is sg0 and the two AHCI disks follow it as
# sg1 and sg2 in port order (libata keeps the port order when it adds its disks).
for m in scsi_mod sd_mod sg virtio_pci virtio_scsi; do modprobe $m 2>/dev/null; done
n=0; while [ ! -e /sys/class/scsi_generic/sg0 ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n+1)); done
for m in libata libahci ahci nvme; do modprobe $m 2>/dev/null; done
echo "=== guest ready"
sh /payload/run.sh 2>&1
echo "=== guest done rc=$?"
poweroff -f
INIT
chmod +x "$work/init"
(cd "$work" && find . | cpio -o -H newc --quiet | gzip -1) > "$out"
