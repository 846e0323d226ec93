#!/usr/bin/env bash
# Remakes every golden file from the given tessary-headless. Only for a change
# that is meant to give different ticks: every other change must leave them
# as they are. To add a run, add an empty seed-S-ticks-T-every-E.csv first.
# Usage: tests/golden/remake.sh build/tessary-headless
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 TESSARY_HEADLESS" >&2
  exit 2
fi
program=$1
cd "$(dirname "$0")"
for golden in seed-*-ticks-*-every-*.csv; do
  [[ $golden =~ ^seed-([0-9]+)-ticks-([0-9]+)-every-([0-9]+)\.csv$ ]] || continue
  "$program" --seed "${BASH_REMATCH[1]}" --ticks "${BASH_REMATCH[2]}" --every "${BASH_REMATCH[3]}" \
    --quiet --csv "$golden"
  echo "remade $golden"
done
