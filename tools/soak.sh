#!/usr/bin/env bash
# Runs the headless program for a long time on one seed and reports its peak
# resident memory and wall time; fails when the peak passes the limit.
# Usage: tools/soak.sh [--seed S] [--ticks N] [--limit-mb M] [TESSARY_HEADLESS]
# Defaults: seed 42, 1,000,000 ticks, 128 MB (MiB: 1 MB = 1024 KB here), build/tessary-headless.
set -euo pipefail
cd "$(dirname "$0")/.."
seed=42 ticks=1000000 limit=128 program=build/tessary-headless
while [ $# -gt 0 ]; do
  case $1 in
    --seed) seed=$2; shift 2 ;;
    --ticks) ticks=$2; shift 2 ;;
    --limit-mb) limit=$2; shift 2 ;;
    -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "soak.sh: unknown option '$1'" >&2; exit 2 ;;
    *) program=$1; shift ;;
  esac
done
if [ ! -x /usr/bin/time ]; then
  echo "soak.sh: GNU time is missing (apt-get install time)" >&2
  exit 2
fi
if [ ! -x "$program" ]; then
  echo "soak.sh: no program at '$program' (build it first, or name it)" >&2
  exit 2
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
start=$(date +%s.%N)
# The report's last lines are enough; the checkpoints are not kept.
/usr/bin/time -v -o "$log" "$program" --seed "$seed" --ticks "$ticks" --every "$ticks" | tail -n 2 || true
end=$(date +%s.%N)

peak_kb=$(awk -F': *' '/Maximum resident set size/ { print $2 }' "$log")
status=$(awk -F': *' '/Exit status/ { print $2 }' "$log")
if [ -z "$peak_kb" ] || [ "$status" != "0" ]; then
  cat "$log" >&2
  echo "soak.sh: the run failed (exit status ${status:-unknown})" >&2
  exit 1
fi
awk -v kb="$peak_kb" -v a="$start" -v b="$end" -v seed="$seed" -v ticks="$ticks" 'BEGIN {
  printf "seed %s, %s ticks: peak resident memory %.1f MB, wall time %.1f s\n", seed, ticks, kb / 1024, b - a }'
if [ "$peak_kb" -gt $((limit * 1024)) ]; then
  echo "soak.sh: peak resident memory is over the limit of $limit MB" >&2
  exit 1
fi
