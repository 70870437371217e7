#!/bin/sh
# The committed row files are the generator's output over the committed catalogue, byte for byte:
# a row edited by hand, or a catalogue changed without generating again, fails here.
# usage: generated_rows.sh PYTHON ATTRIBUTES_DIR OUTPUT_DIR
set -eu
python=$1 dir=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
"$python" "$dir/tools/extract_catalogue.py" "$dir/tools/catalogue.md" "$out" >/dev/null
for rows in DeviceAttributeRows.inc FeaturePropertyRows.inc; do
  if ! cmp "$out/$rows" "$dir/$rows"; then
    diff "$out/$rows" "$dir/$rows" | head -n 20
    echo "$dir/$rows is not what tools/extract_catalogue.py makes of tools/catalogue.md"
    exit 1
  fi
done
