#!/usr/bin/env bash
# tools/check-levels: the checkout keeps to its map, and a small tree shows that each kind of
# fault is caught (an upward include, a folder the map does not name, a map naming no folder).
set -uo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
check="$top/tools/check-levels"
failures=0

expect() {  # expect NAME WANTED_EXIT WANTED_TEXT ROOT
  local out rc
  out="$("$check" --root "$4" 2>&1)"
  rc=$?
  if [ "$rc" -ne "$2" ] || ! grep -qF -- "$3" <<<"$out"; then
    echo "FAILED $1: exit $rc (wanted $2), output:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

expect "the checkout" 0 "" "$top"

tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/docs" "$tree/low" "$tree/mid/deep" "$tree/high" "$tree/tests"
write_map() {
  cat >"$tree/docs/ARCHITECTURE.md" <<MAP
# Map
## Levels
| level | library | links | what |
|---|---|---|---|
| \`low\` | \`l\` | nothing (no Qt) | the bottom |
| \`mid\` | \`m\` | low, Qt Core | the middle |

1. \`high\` → $1: the top.

### Entry points

- \`high/main.cpp\` includes everything.
## Next
| \`other\` | \`o\` | nothing | not a level |
MAP
}
write_map mid
printf '#include "low/a.h"\n' >"$tree/mid/deep/b.h"
printf '#include "mid/deep/b.h"\n#include "low/a.h"\n#include <vector>\n' >"$tree/high/c.cpp"
printf '#include "tests/anything.h"\n' >"$tree/high/main.cpp"
printf '#include "high/c.h"\n' >"$tree/tests/t.cpp"
printf '#include "a.h"\n' >"$tree/low/a.h"
expect "a tree that keeps its levels" 0 "" "$tree"

printf '#include "mid/deep/b.h"\n' >"$tree/low/a.h"
expect "an upward include" 1 "low/a.h:1: low includes mid/deep/b.h (mid)" "$tree"
printf '\n' >"$tree/low/a.h"

printf '#include "low/a.h"\n' >"$tree/other.h"
mkdir -p "$tree/other" && mv "$tree/other.h" "$tree/other/x.h"
expect "a folder outside the map" 1 "other/x.h: its folder is not in the map's levels" "$tree"
rm -r "$tree/other"

write_map "mid, nowhere"
expect "a map naming no folder" 2 '"nowhere" (under high) names no folder' "$tree"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "check-levels: all cases passed"
