# Project-wide helpers: warnings for our own targets and the source globbing convention
# (one folder per subsystem, every .cpp in it belongs to the folder's library).

function(nolt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
  # g++ 12's flow warnings misfire at -O3 inside std::string (inlined copies it takes for
  # overlapping, members of constant tables it takes for unset): shown, but not fatal there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-error=maybe-uninitialized -Wno-error=restrict>)
  endif()
endfunction()

# Collects every .cpp below `dir` (relative to src/) into `out`.
function(nolt_sources out dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Adds a library (static, or shared with NOLT_SHARED_PRODUCT) made of every source below
# src/<dir>, rooted includes at src/.
function(nolt_library name dir)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  nolt_sources(files ${dir})
  if(NOT files)
    # Nothing built yet in this folder: an interface target keeps dependents linking.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${name} ${NOLT_PRODUCT_LIBRARY_TYPE} ${files})
  nolt_unity_files(${name} SOURCES ${files})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  nolt_warnings(${name})
endfunction()
