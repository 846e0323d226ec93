#!/usr/bin/env bash
# Runs a sanitizer-built tessary-headless on one seed and fails on any
# sanitizer report, also one that did not change the exit status, and on a
# run that did not reach its last tick.
# Usage: sanitized_headless.sh TESSARY_HEADLESS SEED TICKS
set -uo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 TESSARY_HEADLESS SEED TICKS" >&2
  exit 2
fi
program=$1 seed=$2 ticks=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Leaks are checked at exit and any undefined behaviour stops the run; options
# already in the environment come later and win.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

start=$(date +%s.%N)
"$program" --seed "$seed" --ticks "$ticks" --quiet --csv "$work/colony.csv" 2> "$work/stderr"
status=$?
seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
cat "$work/stderr" >&2

failed=0
if [ "$status" -ne 0 ]; then
  echo "FAIL: exit status $status" >&2
  failed=1
fi
if grep -qE 'runtime error:|Sanitizer' "$work/stderr"; then
  echo "FAIL: sanitizer report on stderr (above)" >&2
  failed=1
fi
last=$(tail -n 1 "$work/colony.csv" 2>/dev/null | cut -d, -f1)
if [ "$last" != "$ticks" ]; then
  echo "FAIL: the CSV ends at tick '${last}', not $ticks" >&2
  failed=1
fi
echo "seed $seed, $ticks ticks: $(tail -n 1 "$work/colony.csv" 2>/dev/null) in ${seconds} s"
if [ "$failed" -eq 0 ]; then
  echo "no sanitizer report"
fi
exit "$failed"
