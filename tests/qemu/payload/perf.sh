#!/bin/sh
# Inside the guest: 10 runs each, medians, of the kit's scans against the peers on the same drives,
# and the management stand-in's cost per command. Prints "perf:" lines.
. /tmp/peers/disks.env
# Microseconds since the epoch (busybox ash knows EPOCHREALTIME; its date has no %N).
now() { echo "${EPOCHREALTIME%.*}${EPOCHREALTIME#*.}"; }
# median_ms NAME COMMAND...: runs the command 10 times, prints the median in milliseconds.
median_ms() {
  name=$1; shift
  : > /tmp/perf.times
  for i in 1 2 3 4 5 6 7 8 9 10; do
    s=$(now); "$@" > /dev/null 2>&1; e=$(now)
    echo $(( e - s )) >> /tmp/perf.times
  done
  m=$(sort -n /tmp/perf.times | sed -n 5,6p | awk '{t += $1} END {printf "%.1f", t / 2 / 1000}')
  echo "perf: $name median ${m} ms"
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
  s=/tmp/vrk-sample
  mkdir -p $s/plugins /opt/korvanta/vrk /opt/korvanta/lib64
  cp /usr/bin/vrk /usr/bin/libvrk_devicemanager.so $s/
  cp /usr/bin/libplugin_sample.so $s/plugins/
  chmod 755 $s $s/plugins
  chmod 644 $s/libvrk_devicemanager.so $s/plugins/libplugin_sample.so
  echo "perf: vrk show -sampledevices lists $($s/vrk show -sampledevices | grep -c '^Drive') devices"
  median_ms "vrk show -sampledevices (scan and identification through the drive library)" $s/vrk show -sampledevices
  median_ms "vrk version, the sample installed" $s/vrk version
  mv $s/plugins $s/plugins.away
  median_ms "vrk version, no plug-in" $s/vrk version
  mv $s/plugins.away $s/plugins
fi
unset VRK_VMKMGMT_SCENARIO
vrk_qemu_tests --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_PerIdentify*' | grep '^perf:'
