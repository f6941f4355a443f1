# Project helpers: one place for the language standard, warnings and test registration.

set(TARVIK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -Wno-missing-field-initializers -Werror)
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

# tarvik_library(name SOURCES ... [PUBLIC_LINK ...] [PRIVATE_LINK ...])
function(tarvik_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LINK;PRIVATE_LINK" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINK} PRIVATE ${ARG_PRIVATE_LINK})
endfunction()

# tarvik_test(name SOURCES ... LINK ...): one GoogleTest executable, its cases registered
# with CTest one by one. Tests run headless and in their own scratch folders.
function(tarvik_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TARVIK_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TARVIK_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
