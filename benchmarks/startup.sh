#!/usr/bin/env bash
# Start-up cost, as a user meets it: the whole-process wall time of `vrk version`, `vrk help`,
# `vrk show -system` and `vrk show -ssd` (answered by the simulated features library built beside
# vrk), each the median of interleaved runs and its ratio to a C++ hello-world built with the same
# compiler. Everything runs as root in a private mount namespace whose /opt/korvanta is a fresh
# tmpfs, as in scripts/run.sh, so the machine's own install directory is never touched.
# A measurement, not a test: the ratios move with the machine's load.
#   benchmarks/startup.sh                              # 30 runs of each, build tree build/
#   RUNS=100 VRK_BUILD_DIR=build-mine benchmarks/startup.sh
# The goals, checked and printed: `vrk version` and `vrk show -system` at most 1.2x the
# hello-world, `vrk show -ssd` at most 1.5x. Exit code 1 when one is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VRK_BUILD_DIR:-build}
runs=${RUNS:-30}
scripts/install-deps.sh
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
build_type=$(cache_value CMAKE_BUILD_TYPE)
if [ "$build_type" = Debug ] || [ "$(cache_value VRK_SANITIZE)" = ON ] || [ "$(cache_value VRK_TSAN)" = ON ]; then
  echo "$build is a $build_type or sanitizer build; start-up is measured on an optimised one" >&2
  exit 2
fi
cmake --build "$build" -j "$(nproc)" --target vrk features_library_demo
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

vrk=$(realpath "$build/CLI/vrk")
# The same program in a folder without the features library: the tool's own start-up, without
# the stand-in's (which links Boost's shared libraries, as every shared library here does).
mkdir -p "$out/alone"
cp "$vrk" "$out/alone/vrk"
echo "Start-up of $vrk ($build_type, $("$cxx" -dumpfullversion) $(basename "$cxx"), $(nproc) cores," \
  "load $(cut -d' ' -f1 /proc/loadavg))"
echo "Shared libraries it needs: $(readelf -d "$vrk" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | tr '\n' ' ')"
echo

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
mount_point=/opt/korvanta
[ -d "$mount_point" ] || mount_point=/opt
"${sudo_cmd[@]}" unshare -m bash -c '
  set -e
  mount --make-rprivate /
  mount -t tmpfs tmpfs "$1"
  mkdir -p /opt/korvanta/vrk /opt/korvanta/lib64
  shift
  exec "$@"
' startup "$mount_point" "$out/startup_timer" "$runs" \
  --goal "vrk version" 1.2 --goal "vrk show -system" 1.2 --goal "vrk show -ssd" 1.5 \
  -- "hello-world" "$out/hello" \
  -- "vrk version" "$vrk" version \
  -- "vrk help" "$vrk" help \
  -- "vrk show -system" "$vrk" show -system \
  -- "vrk show -ssd" "$vrk" show -ssd \
  -- "vrk version, no library" "$out/alone/vrk" version
