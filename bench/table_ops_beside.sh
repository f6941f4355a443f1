#!/usr/bin/env bash
# Runs this build's bench/table_ops beside the table_ops of an older commit (and, where it is
# given, the other xBase engine's twin of the benchmark), taking turns in fresh folders, and
# prints per step the median milliseconds of each and the ratios, marking every step of this
# build that takes more than 1.05 times the older build's time or more than the share of the
# other engine's time that the engine is held to (0.35 for the index builds, 0.45 for the
# append, 0.5 for the rest).
#
# usage: bench/table_ops_beside.sh [-c COMMIT] [-n N] [-r ROUNDS] [-d FOLDER] [-p PEER] [-1] [-s]
#   -c  the older build, a commit (default d6da909: the build before the locks were made
#       compatible with other xBase programs). Its table_ops is built once into
#       ${TARVIK_BENCH_CACHE:-$HOME/.cache/tarvik-bench}/COMMIT/ from a scratch worktree.
#   -n  records (default 200000)   -r  rounds (default 5; the medians are printed)
#   -d  the folder the tables are made in (default ${TMPDIR:-/tmp}; /dev/shm for the RAM disk)
#   -p  the other engine's twin (default $TARVIK_PEER_BENCH, else ../shared/tools/peer-table-bench
#       beside the repository where it exists; none when neither is there). It is run as
#       `PEER N` in a fresh folder of its own, the current folder.
#   -1  every program on one processor (taskset), the same for all of them: the last one this
#       script may run on, so that a script started under taskset stays on its processors
#   -s  table_ops syncs the appended table to disk before the index builds
#       (TARVIK_BENCH_SYNC_APPEND), so that the builds do not meet the kernel still writing the
#       append back; an older build from before the variable, and the other engine's twin, run
#       as ever
# This build's table_ops must be built (tools/build). Exits 1 when a step is marked. The programs
# take turns, so a machine that gets busy slows each alike; still, read a difference of a few per
# cent only from a quiet machine or from several runs.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
commit=d6da909
n=200000
rounds=5
place="${TMPDIR:-/tmp}"
peer="${TARVIK_PEER_BENCH:-}"
pin=()
synced=()
while getopts "c:n:r:d:p:1s" opt; do
  case "$opt" in
    c) commit="$OPTARG" ;;
    n) n="$OPTARG" ;;
    r) rounds="$OPTARG" ;;
    d) place="$OPTARG" ;;
    p) peer="$OPTARG" ;;
    1) pin=(taskset -c "$(taskset -pc $$ | sed 's/.*[ ,-]//')") ;;
    s) synced=(env TARVIK_BENCH_SYNC_APPEND=1) ;;
    *) sed -n '2,26p' "$0" >&2; exit 2 ;;
  esac
done
if [ -z "$peer" ] && [ -x "$top/../shared/tools/peer-table-bench" ]; then
  peer="$top/../shared/tools/peer-table-bench"
fi
[ -n "$peer" ] && peer="$(readlink -f "$peer")"

now="$top/build/bench/table_ops"
[ -x "$now" ] || { echo "build this tree's bench/table_ops first (tools/build)" >&2; exit 1; }

# The older build's table_ops, built once per commit from a scratch worktree of this repository.
hash="$(git -C "$top" rev-parse --verify "$commit^{commit}")"
cache="${TARVIK_BENCH_CACHE:-$HOME/.cache/tarvik-bench}/$hash"
old="$cache/table_ops"
scratch="" work="" out=""
cleanup() {
  if [ -n "$scratch" ]; then
    git -C "$top" worktree remove --force "$scratch/src" >/dev/null 2>&1 || true
    rm -rf "$scratch"
  fi
  rm -rf "$work" "$out"
}
trap cleanup EXIT
if [ ! -x "$old" ]; then
  scratch="$(mktemp -d "${TMPDIR:-/tmp}/table_ops_beside.XXXXXX")"
  echo "building table_ops of $commit ..." >&2
  git -C "$top" worktree add --detach "$scratch/src" "$hash" >/dev/null 2>&1
  cmake -S "$scratch/src" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$scratch/build" -j "${TARVIK_JOBS:-2}" --target table_ops >/dev/null
  mkdir -p "$cache"
  cp "$scratch/build/bench/table_ops" "$old"
  git -C "$top" worktree remove --force "$scratch/src" >/dev/null 2>&1 || true
  rm -rf "$scratch"
  scratch=""
fi

work="$(mktemp -d "$place/table_ops_beside.XXXXXX")"
out="$(mktemp -d "${TMPDIR:-/tmp}/table_ops_beside.out.XXXXXX")"
names=(now old)
[ -n "$peer" ] && names+=(other)
for i in $(seq 1 "$rounds"); do
  for name in "${names[@]}"; do
    mkdir "$work/$name"
    case "$name" in
      now) "${synced[@]}" "${pin[@]}" "$now" "$n" "$work/$name" >"$out/$name.$i" ;;
      old) "${synced[@]}" "${pin[@]}" "$old" "$n" "$work/$name" >"$out/$name.$i" ;;
      other) (cd "$work/$name" && "${pin[@]}" "$peer" "$n" >"$out/$name.$i") ;;
    esac
    rm -rf "${work:?}/$name"
  done
done

median() {  # the median of one step's figures of one program over the rounds
  for i in $(seq 1 "$rounds"); do awk -v s="$2" '$1 == s { print $2 }' "$out/$1.$i"; done |
    sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'
}
echo "table_ops, $n records in $place, $rounds rounds (medians, ms): now = this build, $commit = ${commit}'s build${peer:+, other = the other engine}${synced:+; append synced before the index builds}${pin:+; one processor each}"
printf "%-24s %10s %10s %8s" step now "$commit" "now/old"
[ -n "$peer" ] && printf " %10s %10s" other "now/other"
echo
slower=0
for step in $(awk '{ print $1 }' "$out/now.1"); do
  a="$(median now "$step")"
  b="$(median old "$step")"
  line="$(awk -v s="$step" -v a="$a" -v b="$b" 'BEGIN { printf "%-24s %10.1f %10.1f %8.2f", s, a, b, (b > 0 ? a / b : 0) }')"
  mark=""
  if awk -v a="$a" -v b="$b" 'BEGIN { exit !(b > 0 && a > 1.05 * b) }'; then mark=" SLOWER than $commit"; fi
  if [ -n "$peer" ]; then
    c="$(median other "$step")"
    if [ -n "$c" ]; then
      line="$line$(awk -v a="$a" -v c="$c" 'BEGIN { printf " %10.1f %10.2f", c, a / c }')"
      limit=0.5
      [ "$step" = append ] && limit=0.45
      case "$step" in index_*) limit=0.35 ;; esac
      if awk -v a="$a" -v c="$c" -v l="$limit" 'BEGIN { exit !(a > l * c) }'; then
        mark="$mark ABOVE $limit of the other engine"
      fi
    fi
  fi
  [ -n "$mark" ] && slower=1
  echo "$line$mark"
done
exit "$slower"
