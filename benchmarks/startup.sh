#!/usr/bin/env bash
# Start-up cost, as a user meets it: the whole-process wall time of `vrk version`, `vrk help`,
# `vrk show -system` and `vrk show -ssd` (answered by the simulated features library built beside
# vrk), each the median of interleaved runs and its ratio to a C++ hello-world built with the same
# compiler. Everything runs as root in a private mount namespace whose /opt/korvanta is a fresh
# tmpfs, as in scripts/run.sh, so the machine's own install directory is never touched.
# A measurement, not a test: the ratios move with the machine's load.
#   benchmarks/startup.sh                              # 30 runs of each, build tree build/
#   RUNS=100 VRK_BUILD_DIR=build-mine benchmarks/startup.sh
# The goals, checked and printed: `vrk version` and `vrk show -system` at most 1.3x the
# hello-world, `vrk show -ssd` at most 1.75x (a tighter 1.2x would need a root tool that is not
# position-independent, or a C++ runtime linked in that the plug-ins could not share), and with no
# plug-in installed the plug-in host adds at most 0.03 to `vrk version`'s ratio over vrk's twin
# without the host (vrk_without_plugin_host). Exit code 1 when one is missed. The peers' `nvme
# version` and `smartctl --version` run beside them when they are installed, so their ratios can
# be read against the tool's.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VRK_BUILD_DIR:-build}
runs=${RUNS:-30}
scripts/install-deps.sh
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRK_BENCHMARKS=ON >/dev/null
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
build_type=$(cache_value CMAKE_BUILD_TYPE)
if [ "$build_type" = Debug ] || [ "$(cache_value VRK_SANITIZE)" = ON ] || [ "$(cache_value VRK_TSAN)" = ON ]; then
  echo "$build is a $build_type or sanitizer build; start-up is measured on an optimised one" >&2
  exit 2
fi
cmake --build "$build" -j "$(nproc)" --target vrk vrk_without_plugin_host features_library_demo
cxx=$(cache_value CMAKE_CXX_COMPILER)

out="$build/benchmarks/startup"
mkdir -p "$out"
cat >"$out/hello.cpp" <<'EOF'
#include <iostream>

int main() {
    std::cout << "Hello, world!" << std::endl;
    return 0;
}
EOF
"$cxx" -O2 -o "$out/hello" "$out/hello.cpp"
"$cxx" -O2 -std=c++20 -o "$out/startup_timer" benchmarks/StartupTimer.cpp

built=$(realpath "$build/CLI/vrk")
# The tool and the simulated features library are run from copies, as an installation places
# them: the linker writes its output through a memory map, which leaves the new file in the page
# cache in small pieces that cost every start more to map than a file copied or read from disk
# (about 0.2 ms here). The hello-world is written by the compiler's linker as a plain file.
rm -rf "$out/installed" "$out/alone"
mkdir -p "$out/installed" "$out/alone"
cp "$built" "$build/CLI/Korvanta.SSDFeatures.so.2.0.0" "$out/installed/"
vrk="$out/installed/vrk"
# The same program in a folder without the features library: the tool's own start-up, without
# loading the library.
cp "$built" "$out/alone/vrk"
cp "$build/CLI/vrk_without_plugin_host" "$out/installed/"
echo "Start-up of $built ($build_type, $("$cxx" -dumpfullversion) $(basename "$cxx"), $(nproc) cores," \
  "load $(cut -d' ' -f1 /proc/loadavg))"
echo "Shared libraries it needs: $(readelf -d "$vrk" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | tr '\n' ' ')"
echo

peers=()
if nvme=$(command -v nvme); then peers+=(-- "nvme version" "$nvme" version); fi
if smartctl=$(command -v smartctl); then peers+=(-- "smartctl --version" "$smartctl" --version); fi

scripts/private-install.sh "$out/startup_timer" "$runs" \
  --goal "vrk version" 1.3 --goal "vrk show -system" 1.3 --goal "vrk show -ssd" 1.75 \
  --goal-over "vrk version" "vrk version, no host" 0.03 \
  -- "hello-world" "$out/hello" \
  -- "vrk version" "$vrk" version \
  -- "vrk help" "$vrk" help \
  -- "vrk show -system" "$vrk" show -system \
  -- "vrk show -ssd" "$vrk" show -ssd \
  -- "vrk version, no library" "$out/alone/vrk" version \
  -- "vrk version, no host" "$out/installed/vrk_without_plugin_host" version \
  "${peers[@]}"
