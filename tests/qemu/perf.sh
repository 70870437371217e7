#!/usr/bin/env bash
# The real-drive performance figures (not a test): boots the suite's guest once with the payload's
# perf.sh in place of the checks and prints its "perf:" lines.
# usage: perf.sh BUILD_DIR   (a non-sanitizer build with vrk_qemu_tests and kit_scan built; vrk, the
# drive library and the sample plug-in too for their figures)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$here/payload" "$work/payload"
touch "$work/payload/perf"
# vrk with the drive library and the sample plug-in, when built.
programs=("$build/tests/qemu/vrk_qemu_tests" "$build/tools/kit_scan/kit_scan")
for p in "$build/CLI/vrk" "$build/CLI/libvrk_devicemanager.so" "$build/plugins/plugin.sample/libplugin_sample.so"; do
  [ -f "$p" ] && programs+=("$p")
done
VRK_QEMU_PAYLOAD=$work/payload "$here/run-suite.sh" "$work/guest" "${programs[@]}" > "$work/perf.log" || true
grep "^perf:" "$work/perf.log" || { cat "$work/perf.log"; exit 1; }
