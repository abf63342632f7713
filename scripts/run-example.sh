#!/usr/bin/env bash
# Builds the system and runs its main job on the bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
echo "Built. The assembler and linker are not finished yet, so there is no example to run."
