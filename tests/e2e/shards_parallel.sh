#!/usr/bin/env bash
# An experiment split into four slices run through GNU parallel on this
# machine, as `parallel -S host1,host2` would spread them over hosts, then
# merged: the merged summary must equal a one-process run's byte for byte,
# and each seed's CSV must equal a single run's. Also the merge's refusals.
#
# Usage: shards_parallel.sh TESSARY_HEADLESS REPO_ROOT
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 TESSARY_HEADLESS REPO_ROOT" >&2
  exit 2
fi
program=$(realpath "$1")
repo=$(realpath "$2")
command -v parallel >/dev/null || { echo "shards: GNU parallel is not installed (Debian package parallel)" >&2; exit 2; }
# shellcheck source=SCRIPTDIR/../support/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/harness.sh"
# Its lines carry no name; every check runs and the status says whether one failed.
harness_name ""
make_work tessary-shards
cd "$repo" || exit 2 # images come from res/ under the working directory

seeds=0..10,42,4294967295
run=(--ticks 900 --every 300 --quiet)

# One process, two seeds at a time.
"$program" --seeds "$seeds" "${run[@]}" --jobs 2 --summary "$work/one.csv" --csv-dir "$work/one" \
  || note_failure "the one-process run exited with status $?"

# Four slices, four processes side by side, one seed at a time each.
parallel --will-cite --halt now,fail=1 -j 4 \
  "$program" --seeds "$seeds" --shard {}/4 "${run[@]}" --jobs 1 --summary "$work/part-{}.csv" \
  --csv-dir "$work/sliced" ::: 0 1 2 3 \
  || note_failure "a slice failed under GNU parallel"
"$program" merge --seeds "$seeds" "$work/merged.csv" "$work"/part-{3,1,0,2}.csv \
  || note_failure "the merge exited with status $?"

cmp "$work/one.csv" "$work/merged.csv" || note_failure "the merged summary differs from the one-process summary"
rows=$(tail -n +2 "$work/one.csv" | wc -l)
[ "$rows" -eq 13 ] || note_failure "the summary has $rows rows, not 13"
if tail -n +2 "$work/one.csv" | cut -d, -f2 | grep -vqx ok; then
  note_failure "a seed did not end ok: $(tail -n +2 "$work/one.csv" | grep -v '^[0-9]*,ok,')"
fi
diff -r "$work/one" "$work/sliced" >/dev/null || note_failure "the slices' CSV files differ from the one-process run's"
for seed in 0 7 42 4294967295; do
  "$program" --seed "$seed" "${run[@]}" --csv - | cmp -s - "$work/one/seed-$seed.csv" \
    || note_failure "seed $seed's CSV differs from a single run's"
done

# Refusals: one line on standard error, status 2, no output file.
refuse() {
  local what=$1
  shift
  rm -f "$work/refused.csv"
  "$program" merge --seeds "$seeds" "$work/refused.csv" "$@" 2>"$work/err"
  local status=$?
  [ "$status" -eq 2 ] || note_failure "$what: status $status, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || note_failure "$what: not one line: $(cat "$work/err")"
  [ ! -e "$work/refused.csv" ] || note_failure "$what: the output was written"
}
refuse "a slice twice" "$work"/part-{0,1,2,3,0}.csv
refuse "a slice missing" "$work"/part-{0,1,3}.csv
"$program" --seeds "$seeds" --shard 2/4 --ticks 600 --every 300 --quiet --summary "$work/other-ticks.csv" \
  || note_failure "the run of 600 ticks exited with status $?"
refuse "a slice of another run" "$work"/part-{0,1,3}.csv "$work/other-ticks.csv"
# The same slice as another version of the program would have recorded it: other code can give other ticks.
awk -F, -v OFS=, 'NR > 1 { $11 = "0.0.1" } 1' "$work/part-2.csv" >"$work/other-version.csv"
refuse "a slice of another version" "$work"/part-{0,1,3}.csv "$work/other-version.csv"
"$program" merge --seeds 0..10 "$work/refused.csv" "$work"/part-{0,1,2,3}.csv 2>/dev/null
[ $? -eq 2 ] || note_failure "seeds outside the merge's list were accepted"

[ "$failed" -eq 0 ] && echo "four slices through GNU parallel merge into the one-process summary"
exit "$failed"
