#!/usr/bin/env bash
# tools/check-file-access: the checkout's built objects link nothing that may reach a file, a
# folder, a program or a library by its name outside the folder handle (or where its list allows
# it for one function), and a small tree built the same way shows what is caught and what is
# not: every form of such a call planted in product code, however it is spelt or reached, named
# with its file, function and symbol; inline assembly and a system call instruction; a second act
# in a new function of a file whose other function is allowed the same act, also in a batch;
# comments, texts, an asm label, a path taken apart, the folder level and the tests left alone;
# an allowed use; an entry that allows nothing; objects older than their sources.
# Usage: check_file_access_test.sh BUILD_FOLDER   (the checkout's build, checked as it is)
set -uo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$top/build}"
check="$top/tools/check-file-access"
export TARVIK_JOBS="${TARVIK_JOBS:-2}"
failures=0

expect() {  # expect NAME WANTED_EXIT OUTPUT_FILE CHECK_ARGUMENTS...
  local name="$1" wanted="$2" out="$3" rc
  shift 3
  "$check" "$@" >"$out" 2>&1
  rc=$?
  if [ "$rc" -ne "$wanted" ]; then
    echo "FAILED $name: exit $rc (wanted $wanted), output:"
    cat "$out"
    failures=$((failures + 1))
  fi
}

named() {  # named CASE OUTPUT_FILE PATTERN: the output names what the extended regex matches
  if ! grep -qE -- "$3" "$2"; then
    echo "FAILED $1: \"$3\" is not named"
    failures=$((failures + 1))
  fi
}

not_named() {  # not_named CASE OUTPUT_FILE PATTERN: no finding starts with what the regex matches
  if grep -qE -- "^$3" "$2"; then
    echo "FAILED $1: \"$3\" is named:"
    grep -E -- "^$3" "$2"
    failures=$((failures + 1))
  fi
}

tree="$(mktemp -d /tmp/check-file-access-XXXXXX)"
trap 'rm -rf "$tree"' EXIT
out="$tree/out.txt"

expect "the checkout" 0 "$out" --root "$top" --build "$build" --no-build

# A product-like tree: a library of batches (main/memo), libraries of one object per source
# (main/forms, main/qtforms), the folder level and a test, all compiled as the product is.
mkdir -p "$tree/main/memo" "$tree/main/forms" "$tree/main/qtforms" "$tree/platform/folder" \
  "$tree/tests" "$tree/tools"
cat >"$tree/CMakeLists.txt" <<'CODE'
cmake_minimum_required(VERSION 3.25)
project(Planted LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()
find_package(Qt6 REQUIRED COMPONENTS Core Gui)
# A precompiled header reused by the batches, as the product has (small: it costs more than
# it saves on sources this short).
add_library(pch OBJECT pch.cpp)
target_precompile_headers(pch PRIVATE <cstdio>)
file(GLOB memo CONFIGURE_DEPENDS main/memo/*.cpp)
add_library(memo STATIC ${memo})
target_precompile_headers(memo REUSE_FROM pch)
set_target_properties(memo PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
file(GLOB forms CONFIGURE_DEPENDS main/forms/*.cpp)
file(GLOB qtforms CONFIGURE_DEPENDS main/qtforms/*.cpp)
if(forms)
  add_library(forms STATIC ${forms})
  add_library(qtforms STATIC ${qtforms})
  target_link_libraries(qtforms PRIVATE Qt6::Gui)
endif()
add_library(folder STATIC platform/folder/folder.cpp)
add_library(testcode STATIC tests/t.cpp)
CODE
export CCACHE_BASEDIR="$tree" CCACHE_NOHASHDIR=1
printf '// Holds the precompiled header.\n' >"$tree/pch.cpp"
# The tree passes or fails by the checkout's own list of what is harmless.
cp "$top/tools/file-access-harmless.txt" "$tree/tools/"

cat >"$tree/main/memo/clean.cpp" <<'CODE'
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
// std::filesystem::remove_all(folder) was the old way; "std::ofstream out(path)" neither.
/* ::unlink(name); fopen(name, "w"); asm("syscall"); */
const char* kText = "std::filesystem::remove_all(x); ::rename(a, b); __asm__(\"syscall\")";
const char* kRaw = R"(QFile file(path); std::ifstream in(path); asm volatile("syscall");)";
void keep(std::vector<int>& v) { v.erase(std::remove(v.begin(), v.end(), 0), v.end()); }
// A path taken apart and put together looks at nothing on a disk.
std::string parent(const std::filesystem::path& p) { return (p.parent_path() / "x").string(); }
// An asm label only gives a function the name the assembler writes.
int labelled() __asm__("labelled_here");
int labelled() { return 1; }
CODE
cat >"$tree/main/memo/allowed.cpp" <<'CODE'
#include <cstdio>
bool mounted() { return std::fopen("/proc/self/mountinfo", "r") != nullptr; }
CODE
printf 'main/memo/allowed.cpp mounted fopen reads the mount table of the kernel\n' \
  >"$tree/tools/file-access-allowed.txt"
printf '#include <filesystem>\nvoid own() { std::filesystem::remove_all("/"); }\n' \
  >"$tree/platform/folder/folder.cpp"
printf '#include <filesystem>\nvoid test() { std::filesystem::remove_all("/tmp/x"); }\n' \
  >"$tree/tests/t.cpp"
# A system call hidden in a header the source scan does not read (the tests' own).
cat >"$tree/tests/rawcall.h" <<'CODE'
inline long rawCall(long number) {
    long result;
    __asm__ volatile("syscall" : "=a"(result) : "a"(number) : "rcx", "r11", "memory");
    return result;
}
CODE

# The same act as the allowed file's, in the same batch: named for the file that does it.
cat >"$tree/main/memo/sneaky.cpp" <<'CODE'
#include <cstdio>
bool sneak(const char* name) { return std::fopen(name, "w") != nullptr; }
CODE
# A second act in a file whose other function is allowed the same one: named for the new
# function (a folder made beside the settings folder; a file made by its path beside the table
# engine's open through its folder).
cat >"$tree/main/memo/settings.cpp" <<'CODE'
#include <filesystem>
#include <system_error>
void settingsFolder() {
    std::error_code ignored;
    std::filesystem::create_directories("/home/clerk/.settings", ignored);
}
void beside(const char* path) {
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
}
CODE
cat >"$tree/main/memo/tables.cpp" <<'CODE'
#include <fcntl.h>
int openOnce(int folder, const char* name) { return ::openat(folder, name, O_RDWR | O_NOFOLLOW); }
int truncateAt(const char* path) {
    return ::openat(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
}
CODE
printf '%s\n' \
  'main/memo/settings.cpp settingsFolder std::filesystem::create_directories the clerk'"'"'s settings' \
  'main/memo/tables.cpp openOnce openat a table through its folder held open' \
  >>"$tree/tools/file-access-allowed.txt"

# plant NAME SYMBOL LINE...: main/forms/NAME.cpp (main/qtforms/ for a name starting with q) of
# these lines, which must be named with the function act and the symbol (an extended regex of
# the start of the symbol as the check prints it; an act the compiler inlines is named by what
# it calls). NAME ending in _asm: SYMBOL is what the finding says after the file's name and
# its colon.
wanted=()
plant() {
  local name="$1" symbol="$2"
  shift 2
  local folder=forms
  if [[ "$name" == q* ]]; then folder=qtforms; fi
  printf '%s\n' "$@" >"$tree/main/$folder/$name.cpp"
  if [[ "$name" == *_asm ]]; then
    wanted+=("^main/$folder/$name\\.cpp:$symbol")
  else
    wanted+=("^main/$folder/$name\\.cpp: act links $symbol")
  fi
}
plant using_declaration 'std::filesystem::remove\(' '#include <filesystem>' \
  'using std::filesystem::remove;' \
  'bool act(const std::filesystem::path& p) { return remove(p); }'
plant using_namespace 'std::filesystem::create_directories\(' '#include <filesystem>' \
  'using namespace std::filesystem;' \
  'bool act(const path& p) { return create_directories(p); }'
plant macro 'std::filesystem::remove_all\(' '#include <filesystem>' \
  '#define SCRUB(folder) std::filesystem::remove_all(folder)' \
  'void act(const char* folder) { SCRUB(folder); }'
plant namespace_alias 'std::filesystem::remove_all\(' '#include <filesystem>' \
  'namespace fs = std::filesystem;' 'void act(const fs::path& p) { fs::remove_all(p); }'
plant basic_ofstream 'std::(ofstream::basic_ofstream|filebuf::open)\(' '#include <fstream>' \
  'void act(const char* name) { std::basic_ofstream<char> out(name); out << 1; }'
plant ofstream 'std::(ofstream::basic_ofstream|filebuf::open)\(' '#include <fstream>' \
  'void act() { std::ofstream out("x"); out << 1; }'
plant filebuf 'std::filebuf::open\(' '#include <fstream>' \
  'bool act(const char* name) { std::filebuf b; return b.open(name, std::ios::out); }'
plant own_traits 'std::__basic_file<char>::open\(' '#include <fstream>' \
  'struct Traits : std::char_traits<char> {};' \
  'void act(const char* name) { std::basic_ofstream<char, Traits> out(name); out.put(1); }'
plant fopen64 'fopen64' '#include <cstdio>' \
  'bool act(const char* name) { return fopen64(name, "r") != nullptr; }'
plant fopen 'fopen' '#include <cstdio>' \
  'bool act() { return std::fopen("x", "r") != nullptr; }'
plant open64 'open64' '#include <fcntl.h>' \
  'int act(const char* name) { return ::open64(name, O_RDONLY); }'
plant open 'open' '#include <fcntl.h>' 'int act() { return ::open("x", 0); }'
plant syscall 'syscall' '#include <fcntl.h>' '#include <sys/syscall.h>' '#include <unistd.h>' \
  'long act(const char* name) { return ::syscall(SYS_openat, AT_FDCWD, name, O_RDONLY); }'
plant chown 'chown' '#include <unistd.h>' \
  'int act(const char* name) { return ::chown(name, 0, 0); }'
plant utimensat 'utimensat' '#include <fcntl.h>' '#include <sys/stat.h>' \
  'int act(const char* name) { return ::utimensat(AT_FDCWD, name, nullptr, 0); }'
plant rename 'rename' '#include <cstdio>' 'int act() { return std::rename("a", "b"); }'
plant mkdir 'mkdir' '#include <sys/stat.h>' 'int act() { return mkdir("x", 0700); }'
plant last_write_time 'std::filesystem::last_write_time\(' '#include <filesystem>' \
  'void act(std::filesystem::file_time_type t) { std::filesystem::last_write_time("x", t); }'
plant is_directory 'std::filesystem::status\(' '#include <filesystem>' \
  'bool act(const std::filesystem::path& p) { return std::filesystem::is_directory(p); }'
plant posix_spawn 'posix_spawn_file_actions_addopen' '#include <fcntl.h>' '#include <spawn.h>' \
  'int act(posix_spawn_file_actions_t* a, const char* name) {' \
  '    return ::posix_spawn_file_actions_addopen(a, 0, name, O_RDONLY, 0);' '}'
plant popen 'popen' '#include <cstdio>' \
  'bool act(const char* command) { return ::popen(command, "r") != nullptr; }'
plant system 'system' '#include <cstdlib>' \
  'int act(const char* command) { return std::system(command); }'
plant execv 'execv' '#include <unistd.h>' \
  'int act(const char* program, char* const* words) { return ::execv(program, words); }'
plant dlopen 'dlopen' '#include <dlfcn.h>' \
  'void* act(const char* library) { return ::dlopen(library, RTLD_NOW); }'
plant dlsym_open 'dlsym' '#include <dlfcn.h>' '#include <functional>' \
  'using Open = int (*)(const char*, int);' \
  'std::function<int(const char*)> act() {' \
  '    return [](const char* name) {' \
  '        return reinterpret_cast<Open>(::dlsym(RTLD_DEFAULT, "open"))(name, 0);' '    };' '}'
plant setxattr 'setxattr' '#include <sys/xattr.h>' \
  'int act(const char* name) { return ::setxattr(name, "user.x", "1", 1, 0); }'
plant removexattr 'removexattr' '#include <sys/xattr.h>' \
  'int act(const char* name) { return ::removexattr(name, "user.x"); }'
plant unix_socket 'bind' '#include <cstring>' '#include <sys/socket.h>' '#include <sys/un.h>' \
  '#include <unistd.h>' 'int act(const char* name) {' \
  '    sockaddr_un address{};' '    address.sun_family = AF_UNIX;' \
  '    std::strncpy(address.sun_path, name, sizeof address.sun_path - 1);' \
  '    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);' \
  '    return ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);' '}'
plant syscall_asm '[0-9]+: inline assembly \(asm\)' \
  'long act(const char* name) {' '    long result;' \
  '    asm volatile("syscall" : "=a"(result) : "a"(2L), "D"(name), "S"(0L) : "rcx", "r11");' \
  '    return result;' '}'
plant fence_asm '[0-9]+: inline assembly \(__asm__\)' \
  'void act() { __asm__ __volatile__("" ::: "memory"); }'
plant hidden_asm ' act holds a system call instruction' '#include "../../tests/rawcall.h"' \
  'long act() { return rawCall(39); }'
plant qimage_save 'QImage::save\(QString const&' '#include <QImage>' \
  'bool act(const QString& name) { return QImage(1, 1, QImage::Format_RGB32).save(name); }'
plant qsettings 'QSettings::QSettings\(' '#include <QSettings>' \
  'void act(const QString& name) { QSettings(name, QSettings::IniFormat).setValue("a", 1); }'
plant qlockfile 'QLockFile::QLockFile\(' '#include <QLockFile>' \
  'bool act(const QString& name) { QLockFile lock(name); return lock.tryLock(); }'
plant qtextdocumentwriter 'QTextDocumentWriter::QTextDocumentWriter\(QString const&' \
  '#include <QTextDocument>' '#include <QTextDocumentWriter>' \
  'bool act(const QString& name, const QTextDocument& d) {' \
  '    return QTextDocumentWriter(name).write(&d);' '}'
plant qpdfwriter 'QPdfWriter::QPdfWriter\(QString const&' '#include <QPdfWriter>' \
  'void act(const QString& name) { QPdfWriter writer(name); writer.newPage(); }'
plant qdesktopservices_openurl 'QDesktopServices::openUrl\(' '#include <QDesktopServices>' '#include <QUrl>' \
  'bool act(const QString& name) { return QDesktopServices::openUrl(QUrl::fromLocalFile(name)); }'
plant qfile_remove 'QFile::remove\(' '#include <QFile>' 'bool act() { return QFile::remove("x"); }'
plant qdir_mkpath 'QDir::mkpath\(' '#include <QDir>' 'bool act() { return QDir().mkpath("x"); }'
qdir_far=('#include <QDir>' '#include <QString>' 'struct Keeper {' '    QDir place;')
for i in $(seq 1 30); do qdir_far+=("    int count$i = $i;"); done
qdir_far+=('    bool make(const QString& name) const { return place.mkdir(name); }' '};'
  'bool act(const Keeper& keeper) { return keeper.make("x"); }')
plant qdir_far 'QDir::mkdir\(' "${qdir_far[@]}"
plant qprocess_startdetached 'QProcess::startDetached\(' '#include <QProcess>' \
  'bool act(const QString& program) { return QProcess::startDetached(program, {}); }'
plant qlibrary_load 'QLibrary::load\(' '#include <QLibrary>' \
  'bool act(const QString& name) { QLibrary library(name); return library.load(); }'
plant qfontdatabase_addapplicationfont 'QFontDatabase::addApplicationFont\(' \
  '#include <QFontDatabase>' \
  'int act(const QString& name) { return QFontDatabase::addApplicationFont(name); }'
plant qmimedatabase_mimetypeforfile 'QMimeDatabase::mimeTypeForFile\(' '#include <QMimeDatabase>' \
  'bool act(const QString& name) { return QMimeDatabase().mimeTypeForFile(name).isValid(); }'
plant qfileinfo_exists 'QFileInfo::exists\(' '#include <QFileInfo>' \
  'bool act(const QString& name) { return QFileInfo::exists(name); }'
plant former_os_function 'os::writeFileAtomically\(' '#include <string>' \
  'namespace os { bool writeFileAtomically(const std::string&, const std::string&); }' \
  'bool act() { return os::writeFileAtomically("x", "y"); }'

expect "the planted forms" 1 "$out" --root "$tree"
for line in "${wanted[@]}" "^main/memo/sneaky\\.cpp: sneak links fopen " \
  "^main/memo/settings\\.cpp: beside links std::filesystem::create_directories\\(" \
  "^main/memo/tables\\.cpp: truncateAt links openat "; do
  named "the planted forms" "$out" "$line"
done
for text in 'main/memo/clean\.cpp' 'main/memo/allowed\.cpp' 'platform/folder/folder\.cpp' \
  'tests/t\.cpp' 'tests/rawcall\.h' 'main/memo/settings\.cpp: settingsFolder ' \
  'main/memo/tables\.cpp: openOnce '; do
  not_named "the planted forms" "$out" "$text"
done
named "the planted forms" "$out" \
  "main/forms/open\\.cpp: act links open .*add to tools/file-access-allowed\\.txt: main/forms/open\\.cpp act open REASON$"

rm -r "$tree/main/forms" "$tree/main/qtforms" "$tree/main/memo/sneaky.cpp"
sed -i '/^void beside/,$d' "$tree/main/memo/settings.cpp"
sed -i '/^int truncateAt/,$d' "$tree/main/memo/tables.cpp"
expect "comments, texts, a path, an asm label, allowed uses, the folder level and the tests" 0 \
  "$out" --root "$tree"

printf 'bool mounted() { return false; }\n' >"$tree/main/memo/allowed.cpp"
expect "objects older than their sources" 2 "$out" --root "$tree" --no-build
named "objects older than their sources" "$out" "objects in .* are not current \(.*unity_0_cxx\.cxx\.o\): build first"
expect "an entry that allows nothing any more" 1 "$out" --root "$tree"
named "an entry that allows nothing any more" "$out" \
  "tools/file-access-allowed.txt:1: main/memo/allowed.cpp mounted fopen is allowed but not linked there"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "check-file-access: all cases passed"
