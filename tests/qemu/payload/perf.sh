#!/bin/sh
# Inside the guest: 10 runs each, medians, of the kit's scans against the peers on the same drives,
# of vrk with the sample plug-in beside kit_scan (interleaved rounds, with and without address-space
# randomisation), and the management stand-in's cost per command. Prints "perf:" lines.
. /tmp/peers/disks.env
# Microseconds since the epoch (busybox ash knows EPOCHREALTIME; its date has no %N).
now() { echo "${EPOCHREALTIME%.*}${EPOCHREALTIME#*.}"; }
# median_ms NAME COMMAND...: runs the command 10 times, prints the median in milliseconds.
# Its variables are local: a caller's (the sample's folder below) must survive the call.
median_ms() {
  local name=$1 i start end median
  shift
  : > /tmp/perf.times
  for i in 1 2 3 4 5 6 7 8 9 10; do
    start=$(now); "$@" > /dev/null 2>&1; end=$(now)
    echo $(( end - start )) >> /tmp/perf.times
  done
  echo "perf: $name median $(median_of /tmp/perf.times) ms"
}
# The median in milliseconds of the 10 times in microseconds of a file.
median_of() { sort -n "$1" | sed -n 5,6p | awk '{t += $1} END {printf "%.1f", t / 2 / 1000}'; }
# rounds KEY...: 10 rounds, each running run_KEY once for every key in turn, so that a drift of the
# host's load reaches them all alike; then prints each one's median under its label_KEY, after
# $label_prefix.
rounds() {
  local key round start end
  for key in "$@"; do : > /tmp/perf.$key; done
  for round in 1 2 3 4 5 6 7 8 9 10; do
    for key in "$@"; do
      start=$(now); run_$key > /dev/null 2>&1; end=$(now)
      echo $(( end - start )) >> /tmp/perf.$key
    done
  done
  for key in "$@"; do echo "perf: $label_prefix$(label_$key) median $(median_of /tmp/perf.$key) ms"; done
}
cat > /tmp/no-drivers.json <<'JSON'
{"description": "no NVMe driver: the NVMe finder tries its probe names and finds nothing"}
JSON
export VRK_VMKMGMT_SCENARIO=/payload/scenarios/inbox-linux.json
echo "perf: kit_scan finds $(kit_scan | grep -o '"DevicePath"' | wc -l) devices with a DevicePath and $(kit_scan | grep -o '"NamespaceId"' | wc -l) with a NamespaceId"
median_ms "kit_scan, both finders with identification" kit_scan
# The NVMe finder alone: /dev/disks out of the way for the SG finder.
mv /dev/disks /dev/disks.away
median_ms "kit_scan, NVMe discovery and identification only" kit_scan
mv /dev/disks.away /dev/disks
export VRK_VMKMGMT_SCENARIO=/tmp/no-drivers.json
median_ms "kit_scan, SG scan and identification only (no NVMe driver)" kit_scan
export VRK_VMKMGMT_SCENARIO=/payload/scenarios/inbox-linux.json
median_ms "kit_scan start and exit only" kit_scan --usage
median_ms "the SG finder's disk listing alone (one shell)" sh -c "ls /dev/disks 2>/dev/null | grep -vE vml | grep -vE NVMe | grep -vE ':[[:digit:]]+$'"
median_ms "nvme list" nvme list
median_ms "smartctl --scan-open" smartctl --scan-open
median_ms "nvme id-ctrl (one process, one command)" nvme id-ctrl /dev/nvme0 -o binary
# vrk with the sample plug-in: the same scan through the drive library (root-owned folders, as the
# plug-in host requires; the initramfs keeps the packing user's owner).
if [ -x /usr/bin/vrk ] && [ -f /usr/bin/libplugin_sample.so ]; then
  chown 0:0 / /tmp
  sample=/tmp/vrk-sample
  bare=/tmp/vrk-bare
  mkdir -p $sample/plugins $bare /opt/korvanta/vrk /opt/korvanta/lib64
  cp /usr/bin/vrk /usr/bin/libvrk_devicemanager.so $sample/
  cp /usr/bin/libplugin_sample.so $sample/plugins/
  cp /usr/bin/vrk $bare/
  chmod 755 $sample $sample/plugins $bare
  chmod 644 $sample/libvrk_devicemanager.so $sample/plugins/libplugin_sample.so
  echo "perf: vrk show -sampledevices lists $($sample/vrk show -sampledevices | grep -c '^Drive') devices"
  run_kit() { kit_scan; }
  label_kit() { echo "kit_scan, both finders with identification"; }
  # The drive library's scan also runs the maker's product identifier.
  run_products() { kit_scan --products; }
  label_products() { echo "kit_scan --products (the same, and the product identifier)"; }
  # Every symbol bound at start, as the plug-in loader binds a plug-in and what it needs.
  run_bindnow() { LD_BIND_NOW=1 kit_scan; }
  label_bindnow() { echo "kit_scan, both finders, LD_BIND_NOW=1"; }
  run_devices() { $sample/vrk show -sampledevices; }
  label_devices() { echo "vrk show -sampledevices (scan and identification through the drive library)"; }
  run_create() { $sample/vrk create -samplenumber Value=1; }
  label_create() { echo "vrk create -samplenumber (the sample and the drive library loaded, no scan)"; }
  run_version() { $sample/vrk version; }
  label_version() { echo "vrk version, the sample installed"; }
  run_bare() { $bare/vrk version; }
  label_bare() { echo "vrk version, no plug-in"; }
  rounds kit products bindnow devices create version bare
  # Software emulation translates the code a process runs before running it, and keeps the
  # translation only for code at the same address: with address-space randomisation every process
  # pays it again for all the code it runs. Without randomisation, the programs' own costs.
  randomize=$(cat /proc/sys/kernel/randomize_va_space)
  echo 0 > /proc/sys/kernel/randomize_va_space
  label_prefix="without address randomisation: "
  rounds kit products devices bare
  label_prefix=
  echo "$randomize" > /proc/sys/kernel/randomize_va_space
fi
unset VRK_VMKMGMT_SCENARIO
vrk_qemu_tests --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_PerIdentify*' | grep '^perf:'
