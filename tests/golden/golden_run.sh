#!/usr/bin/env bash
# Runs tessary-headless for the run a golden file is named after
# (seed-S-ticks-T-every-E.csv) and compares its CSV byte for byte with it.
# Usage: golden_run.sh TESSARY_HEADLESS GOLDEN_FILE
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 TESSARY_HEADLESS GOLDEN_FILE" >&2
  exit 2
fi
program=$1 golden=$2
name=$(basename "$golden" .csv)
if ! [[ $name =~ ^seed-([0-9]+)-ticks-([0-9]+)-every-([0-9]+)$ ]]; then
  echo "FAIL: $golden is not named seed-S-ticks-T-every-E.csv" >&2
  exit 2
fi
seed=${BASH_REMATCH[1]} ticks=${BASH_REMATCH[2]} every=${BASH_REMATCH[3]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! "$program" --seed "$seed" --ticks "$ticks" --every "$every" --quiet --csv "$work/run.csv"; then
  echo "FAIL: tessary-headless --seed $seed --ticks $ticks --every $every failed" >&2
  exit 1
fi
if ! cmp -s "$golden" "$work/run.csv"; then
  # The first rows that differ say at which tick the run left the golden one.
  echo "FAIL: --seed $seed --ticks $ticks --every $every differs from $golden:" >&2
  diff "$golden" "$work/run.csv" | head -n 12 >&2
  exit 1
fi
echo "seed $seed, $ticks ticks every $every: identical"
