#!/usr/bin/env bash
# Runs one benchmark of this build beside the same benchmark built against an older commit,
# taking turns, and prints per step the median milliseconds of each and the ratio, marking every
# step of this build that takes more than 1.05 times the older build's time.
#
# usage: bench/beside.sh [-c COMMIT] [-r ROUNDS] NAME [ARGS...]
#   -c  the older build, a commit (default main). This tree's bench/NAME.cpp and bench/*.h, and
#       NAME's lines of bench/CMakeLists.txt, are put into a scratch worktree of the commit, so
#       that a benchmark written after it measures it too; that build is kept in
#       ${TARVIK_BENCH_CACHE:-$HOME/.cache/tarvik-bench}/COMMIT/ under the sources' digest.
#   -r  turns of each (default 3; the medians of the steps' figures are printed)
#   NAME ARGS  the benchmark and its arguments, the same for both. A FOLDER among them is shared:
#       a benchmark that uses an office it finds there builds it once for both.
# This build's benchmark must be built (tools/build). Exits 1 when a step is marked. The programs
# take turns, so a machine that gets busy slows each alike; still, read a difference of a few per
# cent only from a quiet machine or from several runs, and compare instruction counts
# (valgrind --tool=callgrind) where the machine is shared.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
commit=main
rounds=3
while getopts "c:r:" opt; do
  case "$opt" in
    c) commit="$OPTARG" ;;
    r) rounds="$OPTARG" ;;
    *) sed -n '2,17p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '2,17p' "$0" >&2; exit 2; }
name="$1"
shift

now="$top/build/bench/$name"
[ -x "$now" ] || { echo "build this tree's bench/$name first (tools/build)" >&2; exit 1; }

# NAME's declaration in bench/CMakeLists.txt: its tarvik_bench call and the lines that add to
# its target.
declaration() {
  awk -v n="$name" '
    $0 ~ "^tarvik_bench\\(" n "( |$)" { inside = 1 }
    inside { print; if ($0 ~ /\)[[:space:]]*$/) inside = 0; next }
    $0 ~ "^target_[a-z_]+\\(" n " " { print }
  ' "$top/bench/CMakeLists.txt"
}

hash="$(git -C "$top" rev-parse --verify "$commit^{commit}")"
digest="$( (cat "$top/bench/$name.cpp" "$top"/bench/*.h; declaration) | sha1sum | cut -c1-12)"
cache="${TARVIK_BENCH_CACHE:-$HOME/.cache/tarvik-bench}/$hash"
old="$cache/$name-$digest"
scratch="" out=""
cleanup() {
  if [ -n "$scratch" ]; then
    git -C "$top" worktree remove --force "$scratch/src" >/dev/null 2>&1 || true
    rm -rf "$scratch"
  fi
  rm -rf "$out"
}
trap cleanup EXIT
if [ ! -x "$old" ] || [ ! -d "$old.lib" ]; then
  scratch="$(mktemp -d "${TMPDIR:-/tmp}/bench_beside.XXXXXX")"
  echo "building $name against $commit ..." >&2
  git -C "$top" worktree add --detach "$scratch/src" "$hash" >/dev/null 2>&1
  src="$scratch/src"
  cp "$top/bench/$name.cpp" "$top"/bench/*.h "$src/bench/"
  if ! grep -qx "$name" "$src/bench/programs.txt"; then
    echo "$name" >>"$src/bench/programs.txt"
    { declaration; echo; } >"$scratch/declaration"
    # Before the check that every bench/*.cpp is declared.
    awk -v d="$scratch/declaration" '
      /^file\(GLOB bench_sources/ && !done { while ((getline l < d) > 0) print l; done = 1 }
      { print }
    ' "$src/bench/CMakeLists.txt" >"$scratch/CMakeLists.txt"
    mv "$scratch/CMakeLists.txt" "$src/bench/CMakeLists.txt"
  fi
  cmake -S "$src" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$scratch/build" -j "${TARVIK_JOBS:-2}" --target "$name" >/dev/null
  mkdir -p "$cache" "$old.lib"
  cp "$scratch/build/bench/$name" "$old"
  # The program's own shared libraries (those of support/) go with it: the scratch build goes.
  find "$scratch/build/lib" -maxdepth 1 -name '*.so' -exec cp {} "$old.lib/" \; 2>/dev/null || true
  git -C "$top" worktree remove --force "$scratch/src" >/dev/null 2>&1 || true
  rm -rf "$scratch"
  scratch=""
fi

out="$(mktemp -d "${TMPDIR:-/tmp}/bench_beside.out.XXXXXX")"
for i in $(seq 1 "$rounds"); do
  "$now" "$@" >"$out/now.$i"
  LD_LIBRARY_PATH="$old.lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$old" "$@" >"$out/old.$i"
done

median() {  # the median of one step's figures of one build over the turns
  for i in $(seq 1 "$rounds"); do awk -v s="$2" '$1 == s { print $2 }' "$out/$1.$i"; done |
    sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'
}
short="${commit:0:10}"
echo "$name $*, $rounds turns (medians, ms): now = this build, $short = ${commit}'s build"
printf "%-30s %10s %10s %8s\n" step now "$short" "now/old"
slower=0
for step in $(cat "$out"/now.* "$out"/old.* | awk '!seen[$1]++ { print $1 }'); do
  a="$(median now "$step")"
  b="$(median old "$step")"
  [ -n "$a" ] || a=0
  [ -n "$b" ] || b=0
  mark=""
  if awk -v a="$a" -v b="$b" 'BEGIN { exit !(b > 0 && a > 1.05 * b) }'; then
    mark=" SLOWER than $short"
    slower=1
  fi
  awk -v s="$step" -v a="$a" -v b="$b" -v m="$mark" \
    'BEGIN { printf "%-30s %10.1f %10.1f %8.2f%s\n", s, a, b, (b > 0 ? a / b : 0), m }'
done
exit "$slower"
