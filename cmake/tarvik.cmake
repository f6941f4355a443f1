# Project helpers: one place for the language standard, warnings, build speed (batches and
# precompiled headers) and test registration.

# GCC 12 reports the members of a moved std::variant (rt::Value) as maybe uninitialized once a
# batch lets it inline across sources; -Wuninitialized, which has no such guesses, stays on.
set(TARVIK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -Wno-missing-field-initializers -Wno-maybe-uninitialized -Werror)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # The fuzzing build (TARVIK_FUZZ): GCC is the compiler whose warnings gate a change.
  set(TARVIK_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
endif()

# Shared libraries name every symbol they need, except in the fuzzing build, where the
# sanitizers' runtime lives in the executable.
set(TARVIK_NO_UNDEFINED -Wl,--no-undefined)
if(TARVIK_FUZZ)
  set(TARVIK_NO_UNDEFINED "")
endif()

# Build speed. Most of a source's compile time goes into parsing the same system headers again,
# so the sources of a target are compiled in batches of about eight, and the Qt, standard and
# GoogleTest headers are parsed once per build into a precompiled header.
#
# Clang-based tools (clangd, clang-tidy) read neither GCC's precompiled headers nor the batch
# files: for them configure a build folder of its own with both off, for example
#   cmake -S . -B build-tools -G Ninja -DTARVIK_PCH=OFF -DTARVIK_UNITY=OFF
# whose compile_commands.json names every source with its own flags (tools/tidy does this).
option(TARVIK_PCH "Precompiled headers (GCC)" ON)
option(TARVIK_UNITY "Compile each target's sources in batches" ON)
set(TARVIK_UNITY_BATCH 8 CACHE STRING "Sources per batch (0: one batch per target)")

# tools/check-file-access reads the symbols each object leaves undefined. A source its allowed
# list names (tools/file-access-allowed.txt, its first column) is compiled outside the batches,
# so that its allowed calls stay in its own object and a batch that links a refused call points
# at a fault at once, without compiling the batch's sources one by one.
set(TARVIK_FILE_ACCESS_ALLOWED ${PROJECT_SOURCE_DIR}/tools/file-access-allowed.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${TARVIK_FILE_ACCESS_ALLOWED})
file(STRINGS ${TARVIK_FILE_ACCESS_ALLOWED} TARVIK_FILE_ACCESS_LINES REGEX "^[^# ]")
set(TARVIK_FILES_ALONE "")
foreach(line IN LISTS TARVIK_FILE_ACCESS_LINES)
  string(REGEX REPLACE " .*" "" file "${line}")
  list(APPEND TARVIK_FILES_ALONE ${PROJECT_SOURCE_DIR}/${file})
endforeach()

# Tests and their support objects are compiled at -O1: they run once per build, and their code
# is not what the benchmarks measure. The program's own code keeps the build type's flags.
# At -O1 GCC 12 takes chained std::string additions for writes out of bounds (-Warray-bounds,
# -Wstringop-overflow), a known fault of that compiler; the program's code, at -O2, keeps both.
set(TARVIK_TEST_OPTIMIZE -O1 -Wno-array-bounds -Wno-stringop-overflow)

# The standard library headers nearly every source includes.
set(TARVIK_PCH_STD <algorithm> <cstdint> <functional> <map> <memory> <optional> <string>
    <string_view> <utility> <vector>)
# The Qt headers the window layer and everything above it include.
set(TARVIK_PCH_QT <QtCore/QObject> <QtCore/QPointer> <QtCore/QString> <QtGui/QColor>
    <QtGui/QFont> <QtGui/QKeyEvent> <QtGui/QPainter> <QtGui/QPixmap> <QtWidgets/QApplication>
    <QtWidgets/QWidget>)
set(TARVIK_PCH_TEST <gtest/gtest.h> <gmock/gmock.h> <filesystem> <fstream>)

# Every precompiled header is built once, by a holder target of its own, and reused by every
# target of its kind; GCC accepts a reused header only from a compilation with the same flags
# and Qt macros, so a holder carries exactly those of its users.
#   core       libraries without Qt (values, tables)
#   gui        libraries on the window layer (Qt Widgets and PrintSupport)
#   test_core  tests and test support without Qt
#   test_gui   tests and test support on the window layer
#   none       the few targets on Qt Core or Gui alone, which would need a header of their own
# A target is on the window layer when it links Qt Widgets or a project target that is.
function(tarvik_pch_kind out test)
  get_property(qt_targets GLOBAL PROPERTY TARVIK_QT_TARGETS)
  get_property(widget_targets GLOBAL PROPERTY TARVIK_WIDGET_TARGETS)
  set(kind core)
  foreach(item IN LISTS ARGN)
    if(item MATCHES "^Qt6::(Widgets|PrintSupport)$" OR item IN_LIST widget_targets)
      set(kind gui)
      break()
    elseif(item MATCHES "^Qt6::" OR item IN_LIST qt_targets)
      set(kind none)
    endif()
  endforeach()
  if(test AND NOT kind STREQUAL "none")
    set(kind test_${kind})
  endif()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# Records a target's kind, for the targets that link it.
function(tarvik_mark name kind)
  if(kind MATCHES "gui")
    set_property(GLOBAL APPEND PROPERTY TARVIK_WIDGET_TARGETS ${name})
  endif()
  if(NOT kind MATCHES "core")
    set_property(GLOBAL APPEND PROPERTY TARVIK_QT_TARGETS ${name})
  endif()
endfunction()

set(TARVIK_PCH_DIR ${CMAKE_BINARY_DIR}/pch)
file(MAKE_DIRECTORY ${TARVIK_PCH_DIR})
file(WRITE ${TARVIK_PCH_DIR}/holder.cpp.in "// Holds a precompiled header; compiles to nothing.\n")
configure_file(${TARVIK_PCH_DIR}/holder.cpp.in ${TARVIK_PCH_DIR}/holder.cpp COPYONLY)

function(tarvik_pch_holder kind)
  set(holder tarvik_pch_${kind})
  if(TARGET ${holder})
    return()
  endif()
  add_library(${holder} OBJECT ${TARVIK_PCH_DIR}/holder.cpp)
  target_include_directories(${holder} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${holder} PRIVATE ${TARVIK_WARNINGS})
  set(headers ${TARVIK_PCH_STD})
  if(kind MATCHES "gui")
    target_link_libraries(${holder} PRIVATE Qt6::Widgets Qt6::PrintSupport)
    list(APPEND headers ${TARVIK_PCH_QT})
  endif()
  if(kind MATCHES "^test")
    target_compile_options(${holder} PRIVATE ${TARVIK_TEST_OPTIMIZE})
    target_link_libraries(${holder} PRIVATE GTest::gtest GTest::gmock)
    list(APPEND headers ${TARVIK_PCH_TEST})
  endif()
  target_precompile_headers(${holder} PRIVATE ${headers})
endfunction()

# tarvik_speed(target kind): the batches and the precompiled header of the kind (see above).
function(tarvik_speed name kind)
  tarvik_mark(${name} ${kind})
  if(TARVIK_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${TARVIK_UNITY_BATCH})
    get_target_property(sources ${name} SOURCES)
    foreach(source IN LISTS sources)
      get_filename_component(source ${source} ABSOLUTE)
      if(source IN_LIST TARVIK_FILES_ALONE)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  if(TARVIK_PCH AND NOT kind STREQUAL "none")
    tarvik_pch_holder(${kind})
    target_precompile_headers(${name} REUSE_FROM tarvik_pch_${kind})
  endif()
endfunction()

# tarvik_strict_arguments(name kind): stops the configuration when a helper below was given an
# argument it does not know or a keyword without values, so that a misspelt keyword never drops
# a source or a link in silence.
macro(tarvik_strict_arguments name kind)
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${kind} ${name}: unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(ARG_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "${kind} ${name}: no values after ${ARG_KEYWORDS_MISSING_VALUES}")
  endif()
endmacro()

# tarvik_require_sources(name kind sources...): a target without sources is a configuration
# error, never a target quietly left out (a glob that matches nothing would otherwise drop the
# library and everything built on it).
function(tarvik_require_sources name kind)
  if(NOT ARGN)
    message(FATAL_ERROR "${kind} ${name}: no sources")
  endif()
  foreach(source IN LISTS ARGN)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endif()
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "${kind} ${name}: no such source ${source}")
    endif()
  endforeach()
endfunction()

# tarvik_library(name SOURCES ... [PUBLIC_LINK ...] [PRIVATE_LINK ...])
function(tarvik_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LINK;PRIVATE_LINK" ${ARGN})
  tarvik_strict_arguments(${name} tarvik_library)
  tarvik_require_sources(${name} tarvik_library ${ARG_SOURCES})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINK} PRIVATE ${ARG_PRIVATE_LINK})
  tarvik_pch_kind(kind OFF ${ARG_PUBLIC_LINK} ${ARG_PRIVATE_LINK})
  tarvik_speed(${name} ${kind})
endfunction()

# tarvik_program(name SOURCES ... LINK ...): one of the programs the build makes into build/bin
# (the main and commission programs, the launchers), listed for the check against
# apps/programs.txt (tarvik_check_declared).
function(tarvik_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  tarvik_strict_arguments(${name} tarvik_program)
  tarvik_require_sources(${name} tarvik_program ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY TARVIK_PROGRAMS ${name})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  target_compile_options(${name} PRIVATE ${TARVIK_WARNINGS})
endfunction()

# tarvik_check_declared(what list property): the targets a helper listed under the global
# property (tarvik_program, tarvik_test, tarvik_bench) against the names the tree declares in
# the list file (one a line; other lines, such as comments, are not read). A declared one the
# build would not make, one made but not declared, or one left out of the build of everything
# (EXCLUDE_FROM_ALL) stops the configuration: a product, test or benchmark is never lost in
# silence because a line that adds it was dropped.
function(tarvik_check_declared what list property)
  get_property(built GLOBAL PROPERTY ${property})
  file(STRINGS ${list} declared REGEX "^[a-z0-9_]+$")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  set(missing ${declared})
  set(undeclared ${built})
  if(built)
    list(REMOVE_ITEM missing ${built})
  endif()
  if(declared)
    list(REMOVE_ITEM undeclared ${declared})
  endif()
  if(missing)
    message(FATAL_ERROR "Declared in ${list}, but not built: ${missing}")
  endif()
  if(undeclared)
    message(FATAL_ERROR "Built, but not declared in ${list}: ${undeclared}")
  endif()
  foreach(target IN LISTS built)
    # Left out by the target's own property or by that of its folder or a folder above it.
    get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
    get_target_property(folder ${target} SOURCE_DIR)
    while(NOT excluded AND folder)
      get_directory_property(excluded DIRECTORY ${folder} EXCLUDE_FROM_ALL)
      get_directory_property(folder DIRECTORY ${folder} PARENT_DIRECTORY)
    endwhile()
    if(excluded)
      message(FATAL_ERROR "${target}, declared in ${list}, is left out of the build of everything")
    endif()
  endforeach()
endfunction()

# tarvik_test_flags(target LINK ...): the flags of test code, for test programs and the object
# libraries that hold their shared support.
function(tarvik_test_flags name)
  target_compile_options(${name} PRIVATE ${TARVIK_WARNINGS} ${TARVIK_TEST_OPTIMIZE})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  tarvik_pch_kind(kind ON ${ARGN})
  tarvik_speed(${name} ${kind})
endfunction()

# tarvik_test_support(name SOURCES ... LINK ...): code shared by several test programs, as an
# object library.
function(tarvik_test_support name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  tarvik_strict_arguments(${name} tarvik_test_support)
  tarvik_require_sources(${name} tarvik_test_support ${ARG_SOURCES})
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LINK} GTest::gtest GTest::gmock)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  tarvik_test_flags(${name} ${ARG_LINK})
endfunction()

# tarvik_test(name SOURCES ... LINK ...): one GoogleTest executable, its cases registered
# with CTest suite by suite ("test_x:Suite"). Tests run headless and in their own scratch
# folders; each program carries the guard of the clerk's own settings folder
# (tests/support/settingsguard.cpp), which fails a test that reaches it, and lets the folders
# held for a run go after each test (tests/support/heldfoldersend.cpp).
function(tarvik_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  tarvik_strict_arguments(${name} tarvik_test)
  tarvik_require_sources(${name} tarvik_test ${ARG_SOURCES})
  # Every test program is listed, so that the programs made can be compared with the tests' own
  # list, tests/programs.txt (tarvik_check_declared).
  set_property(GLOBAL APPEND PROPERTY TARVIK_TEST_PROGRAMS ${name})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} tarvik_test_guards GTest::gtest
    GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TARVIK_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  tarvik_test_flags(${name} ${ARG_LINK})
  # Once linked, the program lists its cases and tarvik_suites.cmake writes one CTest test per
  # suite, which CTest reads through the include file.
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D NAME=${name}
      -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D OUT=${suites_file}
      -P ${PROJECT_SOURCE_DIR}/cmake/tarvik_suites.cmake
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${suites_file}]==])\n"
    "  include([==[${suites_file}]==])\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
