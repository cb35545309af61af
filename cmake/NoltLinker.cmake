# Programs link with mold where it is installed (scripts/install-deps.sh installs it): the
# sanitized builds link about a hundred test programs, and GNU ld takes half a minute over each
# one that holds the Qt app, mold a second or two.
find_program(NOLT_MOLD mold)
if(NOLT_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# A sanitized test program that holds the Qt app is about a gigabyte, and a tree holds about a
# hundred of them. In the debug builds (never the shipped release) a program is linked without
# PIE, which drops its quarter-gigabyte of relative relocations, with its debug sections
# compressed; static libraries are thin archives that name their objects instead of copying them.
# Sanitizer reports and gdb read both forms.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>
                   -Wl,--compress-debug-sections=zlib)
  foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcTs <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qTs <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_FINISH "")
  endforeach()
endif()

# The product's libraries are static by default. With NOLT_SHARED_PRODUCT (the debug preset's)
# each is a shared library in the build tree's lib/, so each sanitized product object exists once
# on disk instead of once in every program that links it: GCC's AddressSanitizer keeps the data of
# every object a program takes, half a gigabyte in each program that holds the app. Every product
# object lives in exactly one of them, which AddressSanitizer's check of globals defined twice
# needs; the programs find them by the build tree's run path, so they run only from there.
option(NOLT_SHARED_PRODUCT "Build the product's libraries as shared libraries" OFF)
if(NOLT_SHARED_PRODUCT)
  set(NOLT_PRODUCT_LIBRARY_TYPE SHARED)
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
else()
  set(NOLT_PRODUCT_LIBRARY_TYPE STATIC)
endif()
