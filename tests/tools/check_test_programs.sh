#!/usr/bin/env bash
# Every test program the tree declares (tests/programs.txt) was made into the build's program
# folder and lists at least one case: a program the build skipped, or one that lost its cases,
# fails here instead of passing with fewer tests.
# usage: check_test_programs.sh PROGRAMS_TXT BIN_DIR
set -uo pipefail
list="$1"
bin="$2"
failures=0
while IFS= read -r program; do
  case "$program" in '' | '#'*) continue ;; esac
  if [ ! -x "$bin/$program" ]; then
    echo "not built: $program"
    failures=$((failures + 1))
    continue
  fi
  cases="$(QT_QPA_PLATFORM=offscreen "$bin/$program" --gtest_list_tests 2>/dev/null |
    grep -c '^  ')"
  if [ "$cases" -eq 0 ]; then
    echo "no cases: $program"
    failures=$((failures + 1))
  fi
done <"$list"
exit $((failures > 0))
