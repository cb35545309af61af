# nolt_test_suites(<program> LABELS <labels> [SLOW <suite>...] [TIMEOUT <seconds>])
#
# Registers a GoogleTest program with CTest as one test per suite (`Suite.*`), listed from the
# program when CTest reads the tests. Each test is a process of its own, and a sanitized test
# program takes a good part of a second to start: one per case spent more on starting than on
# testing. The suites named in SLOW also get the label `slow`.
set(nolt_test_suites_script ${CMAKE_CURRENT_LIST_DIR}/NoltTestSuitesAdd.cmake)

function(nolt_test_suites program)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS;SLOW" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 1200)
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${program}_suites.cmake)
  file(GENERATE OUTPUT ${script} CONTENT
"set(program \"$<TARGET_FILE:${program}>\")
set(labels \"${ARG_LABELS}\")
set(slow \"${ARG_SLOW}\")
set(timeout ${ARG_TIMEOUT})
set(list_file \"${CMAKE_CURRENT_BINARY_DIR}/${program}_suites.txt\")
include(\"${nolt_test_suites_script}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
