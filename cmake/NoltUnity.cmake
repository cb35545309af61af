# The libraries and test programs compile their files in batches: a generated source in the build
# tree includes several of a folder's files, so the standard, Qt, GoogleTest and core headers a
# file spends most of its compile on, and the templates they instantiate, are parsed and emitted
# once per batch rather than once per file. CMake's own unity build writes absolute paths into
# its sources, which would make each clone at a new folder miss the compiler cache; these sources
# include their files by paths relative to the build tree, so they read the same in every clone.
#
#   nolt_unity_files(<target> SOURCES|TESTS <files>...)  marks files of a target for batching,
#                            as a library's (NOLT_UNITY, NOLT_UNITY_BATCH files a batch) or a
#                            test program's (NOLT_TEST_UNITY, NOLT_TEST_UNITY_BATCH); the batches
#                            are made at the end of the calling directory, once it has set all
#                            its source properties
#
# Files batch with the files of their target that have the same compile definitions and options
# of their own (none, mostly), and the batch carries those. Files that moc generates are never
# marked, so they compile as Qt makes them; the app marks the C++ that Qt's QML compiler writes
# for its views, whose code each file keeps in a namespace of its own. Two files of one target cannot
# define one name in their anonymous namespaces (a batch refuses the second as a redefinition),
# and helpers of one name with different parameters would become one overload set, so each file
# names its helpers after what they do. NOLT_UNITY=OFF and NOLT_TEST_UNITY=OFF compile every file
# alone, as a developer may want while changing one.
#
# A program takes every object of a static library that holds a symbol it needs, a batch's eight
# files at once. Outside the release build a batched static library's functions and data
# therefore go into sections of their own, and the programs' links drop those they never reach.
# That drops the functions but not the data: GCC's AddressSanitizer lists every global of an
# object in one array the object registers at start (UndefinedBehaviorSanitizer's descriptor of
# each checked site included), and that array holds them all, so over static libraries the
# sanitized bin/ folder grew from 13.5 GB to 21.7 GB with batches. A shared library
# (NOLT_SHARED_PRODUCT) holds each of its objects once whatever the programs reach, so the debug
# build, whose libraries are shared, and the clang build, whose programs are small, have batches
# on. So has the release build, which carries no sanitizer's arrays: the three programs that
# `make run` builds take 795 steps instead of 1,736. They are off by default.
option(NOLT_UNITY "Compile the libraries' files in batches" OFF)
set(NOLT_UNITY_BATCH 8 CACHE STRING "Library files per batch")
option(NOLT_TEST_UNITY "Compile the test programs' files in batches" ON)
set(NOLT_TEST_UNITY_BATCH 16 CACHE STRING "Test files per batch")

if(NOLT_UNITY AND NOT NOLT_SHARED_PRODUCT AND NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--gc-sections>)
endif()

function(nolt_unity_files target kind)
  if(kind STREQUAL "SOURCES")
    set(enabled ${NOLT_UNITY})
    set(size ${NOLT_UNITY_BATCH})
  elseif(kind STREQUAL "TESTS")
    set(enabled ${NOLT_TEST_UNITY})
    set(size ${NOLT_TEST_UNITY_BATCH})
  else()
    message(FATAL_ERROR "nolt_unity_files(${target} ${kind}): the kind is SOURCES or TESTS")
  endif()
  if(NOT enabled)
    return()
  endif()
  if(kind STREQUAL "SOURCES" AND NOT NOLT_SHARED_PRODUCT AND NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY NOLT_UNITY_FILES ${ARGN})
  set_property(TARGET ${target} PROPERTY NOLT_UNITY_BATCH ${size})
  get_property(targets DIRECTORY PROPERTY NOLT_UNITY_TARGETS)
  if(NOT targets)
    cmake_language(DEFER CALL nolt_unity_apply)
  endif()
  set_property(DIRECTORY APPEND PROPERTY NOLT_UNITY_TARGETS ${target})
endfunction()

# Batches every marked file of the directory's targets (deferred to the directory's end).
function(nolt_unity_apply)
  get_property(targets DIRECTORY PROPERTY NOLT_UNITY_TARGETS)
  list(REMOVE_DUPLICATES targets)
  set(unity_dir ${CMAKE_CURRENT_BINARY_DIR}/unity)
  foreach(target IN LISTS targets)
    get_target_property(files ${target} NOLT_UNITY_FILES)
    get_target_property(size ${target} NOLT_UNITY_BATCH)
    list(SORT files)
    # Files of the same own definitions and options form one group.
    set(groups "")
    foreach(file IN LISTS files)
      get_source_file_property(definitions ${file} COMPILE_DEFINITIONS)
      get_source_file_property(options ${file} COMPILE_OPTIONS)
      if(NOT definitions)
        set(definitions "")
      endif()
      if(NOT options)
        set(options "")
      endif()
      string(MD5 group "${definitions}|${options}")
      if(NOT group IN_LIST groups)
        list(APPEND groups ${group})
        set(definitions_${group} "${definitions}")
        set(options_${group} "${options}")
        set(files_${group} "")
      endif()
      list(APPEND files_${group} ${file})
    endforeach()
    get_target_property(sources ${target} SOURCES)
    get_target_property(automoc ${target} AUTOMOC)
    set(batch 0)
    foreach(group IN LISTS groups)
      set(batched ${files_${group}})
      list(LENGTH batched count)
      if(count LESS 2)
        continue()
      endif()
      if(automoc)
        # AUTOMOC makes a file's own moc output (its "<name>.moc" include) only for the
        # target's listed sources, so the batched files stay listed, as headers.
        set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
      else()
        # Removed rather than marked: another target of the directory may compile the file.
        list(REMOVE_ITEM sources ${batched})
      endif()
      while(batched)
        set(content "")
        foreach(i RANGE 1 ${size})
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
        set(options ${options_${group}})
        # GCC takes the included files for headers, and warns of a type there that uses their
        # anonymous namespace; each batch is one translation unit, so no other sees it.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
          list(APPEND options -Wno-subobject-linkage)
        endif()
        if(options)
          set_source_files_properties(${unity_file} PROPERTIES COMPILE_OPTIONS "${options}")
        endif()
        if(definitions_${group})
          set_source_files_properties(${unity_file} PROPERTIES COMPILE_DEFINITIONS "${definitions_${group}}")
        endif()
        list(APPEND sources ${unity_file})
        math(EXPR batch "${batch} + 1")
      endwhile()
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${sources})
  endforeach()
endfunction()
