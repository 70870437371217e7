#!/usr/bin/env bash
# Installs what is missing, builds the tool and runs one command with it (default:
# `show -ssd`, answered by the simulated features library built beside the tool). The tool runs as
# root in a private mount namespace whose install directory is a fresh tmpfs, so the machine's own
# /opt/korvanta is never touched. Standard output is the tool's alone: the package installation
# and the build write to standard error, so `scripts/run.sh show -output json -ssd` pipes into a
# JSON reader.
set -euo pipefail
cd "$(dirname "$0")/.."
{
  scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)" --target vrk
} >&2

(($#)) || set -- show -ssd
# argv[0] is "vrk", as on an installed system.
exec scripts/private-install.sh bash -c 'exec -a vrk "$0" "$@"' build/CLI/vrk "$@"
