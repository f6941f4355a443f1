#!/usr/bin/env bash
# Every program a list declares was made into its folder and can be run: a program or benchmark
# the build skipped fails here instead of leaving an old copy or nothing in its place.
# usage: check_programs_made.sh LIST DIR [LIST DIR ...]
set -uo pipefail
failures=0
while [ "$#" -ge 2 ]; do
  list="$1"
  dir="$2"
  shift 2
  while IFS= read -r program; do
    case "$program" in '' | '#'*) continue ;; esac
    if [ ! -x "$dir/$program" ]; then
      echo "not made: $dir/$program"
      failures=$((failures + 1))
    fi
  done <"$list"
done
exit $((failures > 0))
