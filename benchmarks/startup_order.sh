#!/usr/bin/env bash
# Writes CLI/startup-order.txt: the functions of vrk that its common commands run, in the order
# they are first run, one symbol name a line. vrk is linked with that order (lld's symbol ordering)
# so that the code a start runs sits on few pages instead of being spread over the whole program:
# every page of code a run touches is mapped and later unmapped by the kernel.
#
# The list is a measurement: rerun this after changes that move start-up work, and commit the
# result. A name the program no longer has is ignored by the linker, so a stale list costs speed,
# never correctness.
#   benchmarks/startup_order.sh                  # uses build/, builds vrk first
#   VRK_BUILD_DIR=build-mine benchmarks/startup_order.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VRK_BUILD_DIR:-build}
scripts/install-deps.sh
command -v valgrind >/dev/null || { echo "valgrind is needed to record the order" >&2; exit 2; }
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target vrk features_library_demo
vrk=$(realpath "$build/CLI/vrk")
out="$build/benchmarks/startup-order"
rm -rf "$out"
mkdir -p "$out"

# The commands whose start matters most first: each adds the functions it runs that the ones
# before it did not.
commands=(
  "version"
  "show -system"
  "show -ssd"
  "help"
  "show -all -ssd 1"
  "show -ssd 0 -smart"
  "show -ssd 0 -sensor"
  "set -ssd 0 AggregationThreshold=10"
  "show -ssd 2 -identify"
  "show -output json -ssd"
)

scripts/private-install.sh bash -c '
  set -e
  vrk=$1 out=$2
  shift 2
  "$vrk" version >/dev/null  # the configuration file is written once, outside the records
  n=0
  for line in "$@"; do
    n=$((n + 1))
    # shellcheck disable=SC2086
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$out/$n.callgrind" "$vrk" $line \
      >/dev/null 2>"$out/$n.log" </dev/null || true
  done
' order "$vrk" "$out" "${commands[@]}"

python3 - "$vrk" "$out" "${#commands[@]}" >CLI/startup-order.txt <<'EOF'
import re, sys

program, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
seen, order = set(), []
for n in range(1, count + 1):
    objects, functions, current = {}, {}, None
    with open(f"{folder}/{n}.callgrind") as record:
        for line in record:
            # Callgrind names an object or function in full once, then by its number.
            match = re.match(r"^(c?)(ob|fn)=\((\d+)\)(?: (.*))?", line)
            if not match:
                continue
            called, kind, number, name = match.groups()
            table = objects if kind == "ob" else functions
            if name:
                table[number] = name.strip()
            if called:
                continue
            if kind == "ob":
                current = objects.get(number)
            elif current == program:
                symbol = re.sub(r"'\d+$", "", functions[number])
                if not symbol.startswith("0x") and symbol not in seen:
                    seen.add(symbol)
                    order.append(symbol)
print("\n".join(order))
EOF
echo "CLI/startup-order.txt: $(wc -l <CLI/startup-order.txt) functions"
