#!/usr/bin/env bash
# Keeps the include drawing of the tree pointing downwards:
#  - a file never includes a header of a folder listed after its own in VRK_LAYERS (root
#    CMakeLists.txt; a file belongs to the longest listed folder its path starts with);
#  - inside one layer, the units (Name.h with Name.cpp, Name.linux.cpp, ...) include each other
#    without a loop.
# Every source outside benchmarks/ belongs to a listed folder, so a new folder gets its place.
# Files of a "tests" folder use their layer and the test support above it, so their includes are
# not held to the order. Prints every offending include and loop; fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=$(awk '/^set\(VRK_LAYERS/ { inside = 1; next }
              inside && /^\)/ { exit }
              inside { sub(/#.*/, ""); gsub(/[ \t]/, ""); if ($0 != "") printf "%s ", $0 }' CMakeLists.txt)
if [ -z "$layers" ]; then
  echo "check-layers: no VRK_LAYERS list in CMakeLists.txt" >&2
  exit 2
fi

tracked=$(mktemp)
trap 'rm -f "$tracked"' EXIT
git ls-files > "$tracked"

# One pass over the sources: back arrows are printed as found; the edges between the units of one
# layer go to tsort, which names the members of each loop.
report=$(git ls-files -z -- '*.h' '*.hpp' '*.cpp' '*.cc' '*.inc' | xargs -0 awk -v list="$layers" -v tracked="$tracked" '
  BEGIN { n = split(list, layer, " ") }
  function layer_of(path,    i, best, bestLength) {
    best = 0; bestLength = 0
    for (i = 1; i <= n; ++i)
      if (index(path, layer[i] "/") == 1 && length(layer[i]) > bestLength) {
        best = i; bestLength = length(layer[i])
      }
    return best
  }
  function unit(path) { sub(/\.[^\/]*$/, "", path); return path }
  FILENAME == tracked { known[$0] = 1; next }
  FNR == 1 {
    dir = FILENAME; if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
    if (layer_of(FILENAME) == 0 && FILENAME !~ /^benchmarks\//) printf "U %s\n", FILENAME
  }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    name = $0; sub(/^[^"]*"/, "", name); sub(/".*/, "", name)
    if (dir != "" && ((dir "/" name) in known)) target = dir "/" name
    else if (name in known) target = name
    else next
    from = layer_of(FILENAME); to = layer_of(target)
    if (from == 0 || to == 0) next
    if (to > from && FILENAME !~ /(^|\/)tests\//)
      printf "B %s (in %s) includes %s (in the later %s)\n", FILENAME, layer[from], target, layer[to]
    if (to == from && unit(FILENAME) != unit(target)) printf "E %s %s\n", unit(FILENAME), unit(target)
  }' "$tracked")

status=0
unplaced=$(printf '%s\n' "$report" | sed -n 's/^U //p')
if [ -n "$unplaced" ]; then
  echo "check-layers: sources in no folder of VRK_LAYERS (only benchmarks/ sits above every layer):"
  printf '%s\n' "$unplaced" | sed 's/^/  /'
  status=1
fi
back=$(printf '%s\n' "$report" | sed -n 's/^B //p')
if [ -n "$back" ]; then
  echo "check-layers: includes of a later layer (VRK_LAYERS lists a folder after every folder it uses):"
  printf '%s\n' "$back" | sed 's/^/  /'
  status=1
fi
loops=$(printf '%s\n' "$report" | sed -n 's/^E //p' | tsort 2>&1 >/dev/null || true)
if [ -n "$loops" ]; then
  echo "check-layers: units that include each other in a loop (each line one loop):"
  printf '%s\n' "$loops" | awk '
    /input contains a loop/ { if (line != "") print "  " line; line = ""; next }
    { sub(/^tsort: /, ""); line = line == "" ? $0 : line " -> " $0 }
    END { if (line != "") print "  " line }'
  status=1
fi
exit "$status"
