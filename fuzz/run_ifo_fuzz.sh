#!/usr/bin/env bash
# Runs the IFO fuzzer for DORVANE_FUZZ_SECONDS (default 60), seeded with the information files of
# the generated test discs, the damaged ones, and those in seeds/ (a disc with menus in both
# kinds of file, one with a parental table and a text table added). Fails on any crash, hang (10 s on one input) or
# sanitizer report; the input that caused it is kept in <artifacts>.
#
#   run_ifo_fuzz.sh <fuzzer> <test discs> <damaged-ifo folder> <artifacts>
set -euo pipefail
mkdir -p "$4"
fuzzer=$(realpath "$1") discs=$(realpath "$2") damaged=$(realpath "$3") artifacts=$(realpath "$4")
seconds=${DORVANE_FUZZ_SECONDS:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/seeds"
cp "$(dirname "$0")"/seeds/* "$work/seeds/"
for file in "$discs"/*/VIDEO_TS/*.IFO "$discs"/*/VIDEO_TS/*.BUP "$damaged"/*.IFO; do
  [[ -e $file ]] || continue
  cp "$file" "$work/seeds/$(basename "$(dirname "$(dirname "$file")")")_$(basename "$file")"
done
cd "$work"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$work/corpus" "$work/seeds"
