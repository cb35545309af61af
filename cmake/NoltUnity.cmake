# Test programs compile their test files in batches: a generated source in the build tree
# includes several of a folder's files, so the GoogleTest, gmock, standard and core headers a
# test file spends most of its compile on, and the templates they instantiate, are parsed and
# emitted once per batch rather than once per file. CMake's own unity build writes absolute
# paths into its sources, which would make each clone at a new folder miss the compiler cache;
# these sources include their files by paths relative to the build tree, so they read the same
# in every clone, as the test compile commands do.
#
#   nolt_unity_files(<target> <files>...)  marks the files of a target for batching
#   nolt_unity_apply()                     batches every marked file, once the directory has set
#                                          all its source properties
#
# A file with compile definitions or options of its own keeps compiling alone. Two files of one
# program cannot define one name in their anonymous namespaces (a batch refuses the second as a
# redefinition), and helpers of one name with different parameters would become one overload set,
# so each file names its helpers after what it tests. NOLT_TEST_UNITY=OFF compiles every test file
# alone.
option(NOLT_TEST_UNITY "Compile the test programs' files in batches" ON)
set(NOLT_TEST_UNITY_BATCH 8 CACHE STRING "Test files per batch")

function(nolt_unity_files target)
  set_property(TARGET ${target} APPEND PROPERTY NOLT_UNITY_FILES ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY NOLT_UNITY_TARGETS ${target})
endfunction()

function(nolt_unity_apply)
  if(NOT NOLT_TEST_UNITY)
    return()
  endif()
  get_property(targets DIRECTORY PROPERTY NOLT_UNITY_TARGETS)
  set(unity_dir ${CMAKE_CURRENT_BINARY_DIR}/unity)
  foreach(target IN LISTS targets)
    get_target_property(files ${target} NOLT_UNITY_FILES)
    list(SORT files)
    set(batched "")
    foreach(file IN LISTS files)
      get_source_file_property(definitions ${file} COMPILE_DEFINITIONS)
      get_source_file_property(options ${file} COMPILE_OPTIONS)
      if(definitions OR options)
        continue()
      endif()
      list(APPEND batched ${file})
    endforeach()
    list(LENGTH batched count)
    if(count LESS 2)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(REMOVE_ITEM sources ${batched})
    set(batch 0)
    while(batched)
      set(content "")
      foreach(i RANGE 1 ${NOLT_TEST_UNITY_BATCH})
        if(NOT batched)
          break()
        endif()
        list(POP_FRONT batched file)
        file(RELATIVE_PATH relative ${unity_dir} ${file})
        string(APPEND content "#include \"${relative}\"\n")
      endforeach()
      set(unity_file ${unity_dir}/${target}_${batch}.cpp)
      # Written only when its list changes, so a new configure recompiles nothing.
      file(CONFIGURE OUTPUT ${unity_file} CONTENT "${content}")
      # GCC takes the included test files for headers, and warns of a type there that uses
      # their anonymous namespace; each batch is one translation unit, so no other sees it.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set_source_files_properties(${unity_file} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
      endif()
      list(APPEND sources ${unity_file})
      math(EXPR batch "${batch} + 1")
    endwhile()
    set_property(TARGET ${target} PROPERTY SOURCES ${sources})
  endforeach()
endfunction()
