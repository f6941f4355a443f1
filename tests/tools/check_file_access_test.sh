#!/usr/bin/env bash
# tools/check-file-access: the checkout acts on files only through the folder handle (or where
# its list allows it), and a small tree shows what is caught and what is not: a file act by path
# in product code, in a comment or a text, an allowed one, an entry that allows nothing.
set -uo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
check="$top/tools/check-file-access"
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
mkdir -p "$tree/main/memo" "$tree/platform/folder" "$tree/tests" "$tree/tools"
clean() {
  cat >"$tree/main/memo/work.cpp" <<'CODE'
#include <filesystem>
#include <fstream>
// std::filesystem::remove_all(folder) was the old way; "std::ofstream out(path)" neither.
/* ::unlink(name); fopen(name, "w"); */
const char* kText = "std::filesystem::remove_all(x); ::rename(a, b);";
const char* kRaw = R"(QFile file(path); std::ifstream in(path);)";
const char kQuote = '"';
void keep(std::vector<int>& v) { v.erase(std::remove(v.begin(), v.end(), 0), v.end()); }
void fine(const os::Folder& folder) { folder.removeFolder("work", folder); }
CODE
}
clean
printf 'void own() { ::unlinkat(3, "x", 0); std::filesystem::remove_all("/"); }\n' \
  >"$tree/platform/folder/folder.cpp"
printf 'void test() { std::filesystem::remove_all("/tmp/x"); }\n' >"$tree/tests/t.cpp"
expect "comments, texts, the algorithm remove, the folder level and the tests" 0 "" "$tree"

printf 'namespace fs = std::filesystem;\nvoid gone(const fs::path& p) {\n    fs::remove_all(p);\n}\n' \
  >>"$tree/main/memo/work.cpp"
expect "a planted remove_all in main/" 1 \
  "main/memo/work.cpp:12: std::filesystem::remove_all acts on a file by its path" "$tree"

clean
printf 'void gone() { std::filesystem::remove_all("/tmp/x"); }\n' >>"$tree/main/memo/work.cpp"
printf 'main/memo/work.cpp std::filesystem::remove_all the memo work folder, not yet converted\n' \
  >"$tree/tools/file-access-allowed.txt"
expect "an allowed use" 0 "" "$tree"

clean
expect "an entry that allows nothing any more" 1 \
  "tools/file-access-allowed.txt:1: main/memo/work.cpp std::filesystem::remove_all is allowed but not called" \
  "$tree"
rm "$tree/tools/file-access-allowed.txt"

for call in 'std::ofstream out("x");' 'FILE* f = fopen("x", "r");' '::open("x", 0);' \
  'std::rename("a", "b");' 'QFile::remove("x");' 'os::writeFileAtomically("x", "y");' \
  'QDir().mkpath("x");' 'std::filesystem::last_write_time("x", t);' 'mkdir("x", 0700);'; do
  clean
  printf 'void act() { %s }\n' "$call" >>"$tree/main/memo/work.cpp"
  expect "the act $call" 1 "main/memo/work.cpp:10:" "$tree"
done

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "check-file-access: all cases passed"
