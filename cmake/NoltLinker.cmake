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
