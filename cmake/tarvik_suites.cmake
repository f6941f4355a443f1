# Script mode, run after a test program is linked: lists the program's cases and writes the
# CTest tests that run them, one test per suite ("program:Suite", the suite's cases in one
# process with --gtest_filter=Suite.*). A process per case would start the program and its Qt
# application thousands of times, which costs more than most of the cases themselves.
#
#   cmake -D PROGRAM=path -D NAME=test_x -D WORKDIR=dir -D OUT=file -P tarvik_suites.cmake
#
# A suite whose cases are all disabled is registered disabled; disabled cases of a suite stay out
# of its run, as in a run of the whole program.
foreach(var PROGRAM NAME WORKDIR OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "tarvik_suites.cmake: ${var} not given")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAM} --gtest_list_tests
  WORKING_DIRECTORY ${WORKDIR}
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# Parameters printed after "#" may hold brackets and semicolons, which a CMake list would read
# as its own: they go before the listing is split into lines.
string(REGEX REPLACE "[][;]" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(enabled_${suite} FALSE)
  elseif(suite AND line MATCHES "^  ([^ ]+)")
    if(NOT suite MATCHES "^DISABLED_" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
      set(enabled_${suite} TRUE)
    endif()
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${PROGRAM} lists no cases")
endif()

set(text "")
foreach(suite IN LISTS suites)
  set(test "${NAME}:${suite}")
  string(APPEND text
    "add_test([=[${test}]=] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([=[${test}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==]"
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 300")
  if(NOT enabled_${suite})
    string(APPEND text " DISABLED TRUE")
  endif()
  string(APPEND text ")\n")
endforeach()
file(WRITE "${OUT}.new" "${text}")
file(RENAME "${OUT}.new" "${OUT}")
