# nolt_fuzz_program(<program> <target source> [extra sources...]): one program around a fuzz
# target of fuzz/, linked to the core, and to the nolt-llm protocol library for the targets
# named llm_*, and to the handoff library for the targets named handoff_*. The fuzz preset builds them for libFuzzer; the test suite builds them with a
# replay driver (fuzz/replay/) that runs the seeds and the kept findings through them.
function(nolt_fuzz_program program source)
  get_filename_component(name ${source} NAME_WE)
  add_executable(${program} ${source} ${ARGN})
  target_include_directories(${program} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
  target_link_libraries(${program} PRIVATE nolt-core)
  if(name MATCHES "^llm_")
    target_link_libraries(${program} PRIVATE nolt-llmprotocol)
  endif()
  if(name MATCHES "^handoff_")
    target_link_libraries(${program} PRIVATE nolt-handoff)
  endif()
  nolt_warnings(${program})
endfunction()
