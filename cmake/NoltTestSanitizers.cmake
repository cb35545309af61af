# The sanitized builds instrument every product file. With -DNOLT_TEST_FILES_SANITIZED=OFF they
# compile the test programs' own files (and the test-only libraries and peers) without the
# sanitizers: instrumenting GoogleTest's and Qt Test's macros and all they pull in is about half
# a test file's compile. The programs still link the sanitizer runtime, so an uninstrumented
# test calling into the product reports what the product's instrumented code finds.
#
#   nolt_test_files_unsanitized(CHECKED <programs>...)
#                            called in tests/: with the option off, applies it at that
#                            directory's end to every target there and below whose files all
#                            lie in tests/ or the build tree (a target that compiles a product or
#                            fuzz file keeps the sanitizers on all its files), and the CHECKED
#                            programs write their link maps for the test product_copies
#
# An inline function or template of a product header is emitted in every object that uses it,
# and the linker keeps one copy. mold keeps the copy of the input that comes first on its
# command line, archive members included, so each test program names the product archives it
# links before its own objects: where a product object also emits the function, its instrumented
# copy is the one the program runs (tests/scripts/product_copies_test.py checks that on linked
# programs). GNU ld keeps the first copy it loads, the test's, so without mold the test files
# stay sanitized; so they do over shared product libraries (NOLT_SHARED_PRODUCT), since a program
# runs its own copy of a function ahead of a library's. What no product object of the program
# emits, though (a product template instantiated for a test's own type, an inline function that only the test calls, as
# KnownKeys::size() in test_core_json), runs uninstrumented: a heap overflow there goes unseen,
# about a thousand such functions in an app test program. GCC has no way to instrument only a
# file's functions from src/, so the option stays on by default.
option(NOLT_TEST_FILES_SANITIZED "Compile the test programs' own files with the sanitizers too" ON)

function(nolt_test_files_unsanitized)
  cmake_parse_arguments(ARG "" "" "CHECKED" ${ARGN})
  set(programs "")
  if(NOT NOLT_TEST_FILES_SANITIZED AND CMAKE_CXX_FLAGS MATCHES "-fsanitize=" AND NOT NOLT_MOLD)
    message(STATUS "Test files stay sanitized: the product's copy of inline code needs mold")
  elseif(NOT NOLT_TEST_FILES_SANITIZED AND CMAKE_CXX_FLAGS MATCHES "-fsanitize=" AND NOLT_SHARED_PRODUCT)
    # A program's own copy of an inline function is the one it runs, ahead of a shared library's.
    message(STATUS "Test files stay sanitized: the product's copy of inline code needs static libraries")
  elseif(NOT NOLT_TEST_FILES_SANITIZED AND CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    # Deferred to the directory's end, after the batches and Qt's own deferred targets.
    cmake_language(DEFER CALL nolt_test_files_apply)
    foreach(program IN LISTS ARG_CHECKED)
      target_link_options(${program} PRIVATE -Wl,-Map=$<TARGET_FILE:${program}>.map)
      list(APPEND programs $<TARGET_FILE:${program}>)
    endforeach()
  endif()
  add_test(NAME product_copies COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/scripts/product_copies_test.py
    ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${programs})
  set_tests_properties(product_copies PROPERTIES LABELS scripts)
endfunction()

# Whether every file of `target` is a test's or generated.
function(nolt_test_files_only target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(file IN LISTS sources)
    if(file MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(path ${file} ABSOLUTE BASE_DIR ${source_dir})
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE generated)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${path} NORMALIZE in_tree)
    set(tests_dir ${CMAKE_SOURCE_DIR}/tests)
    cmake_path(IS_PREFIX tests_dir ${path} NORMALIZE in_tests)
    if(NOT generated AND in_tree AND NOT in_tests)
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# The product's static libraries that `target` links, directly or through other libraries.
function(nolt_product_archives target out)
  set(seen "")
  set(archives "")
  set(pending ${target})
  set(src_dir ${CMAKE_SOURCE_DIR}/src)
  while(pending)
    list(POP_FRONT pending current)
    set(links "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(values ${current} ${property})
      if(values)
        list(APPEND links ${values})
      endif()
    endforeach()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT TARGET "${link}" OR link IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${link})
      get_target_property(aliased ${link} ALIASED_TARGET)
      if(aliased)
        set(link ${aliased})
      endif()
      get_target_property(imported ${link} IMPORTED)
      if(imported)
        continue()
      endif()
      list(APPEND pending ${link})
      get_target_property(type ${link} TYPE)
      get_target_property(source_dir ${link} SOURCE_DIR)
      cmake_path(IS_PREFIX src_dir ${source_dir} NORMALIZE in_src)
      if(type STREQUAL "STATIC_LIBRARY" AND in_src)
        list(APPEND archives ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES archives)
  set(${out} ${archives} PARENT_SCOPE)
endfunction()

function(nolt_test_files_apply)
  set(directories ${CMAKE_CURRENT_SOURCE_DIR})
  set(targets "")
  while(directories)
    list(POP_FRONT directories current)
    get_property(below DIRECTORY ${current} PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${below})
    get_property(here DIRECTORY ${current} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND targets ${here})
  endwhile()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY|SHARED_LIBRARY)$")
      continue()
    endif()
    nolt_test_files_only(${target} only_tests)
    if(NOT only_tests)
      continue()
    endif()
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    if(type STREQUAL "EXECUTABLE")
      nolt_product_archives(${target} archives)
      set(files "")
      foreach(archive IN LISTS archives)
        list(APPEND files $<TARGET_FILE:${archive}>)
      endforeach()
      # Link options come before the program's objects on the command line.
      target_link_options(${target} BEFORE PRIVATE ${files})
    endif()
  endforeach()
endfunction()
