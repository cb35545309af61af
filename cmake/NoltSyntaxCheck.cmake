# nolt_syntax_check(<library>) adds the object library <library>-syntax, which puts every source
# of <library> (its batches, when its files compile in batches: NoltUnity.cmake) through the
# compiler's front end with the library's own include folders,
# definitions, warnings (errors included) and usage requirements, and generates no code
# (-fsyntax-only). A build that links nothing of <library> still rejects whatever its compiler
# rejects there, at a fraction of a full compile. Each checked source leaves an empty object
# behind (cmake/syntax-only.sh), so it is checked again only when it or one of its headers
# changes.
function(nolt_syntax_check library)
  get_target_property(sources ${library} SOURCES)
  get_target_property(folder ${library} SOURCE_DIR)
  set(absolute)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
    list(APPEND absolute ${source})
  endforeach()
  set(check ${library}-syntax)
  add_library(${check} OBJECT EXCLUDE_FROM_ALL ${absolute})
  # The library's own settings; what it links brings the rest, system folders as such.
  foreach(property IN ITEMS INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES)
    get_target_property(value ${library} ${property})
    if(value)
      set_property(TARGET ${check} APPEND PROPERTY ${property} ${value})
    endif()
  endforeach()
  target_compile_options(${check} PRIVATE -fsyntax-only)
  set_target_properties(${check} PROPERTIES
    CXX_COMPILER_LAUNCHER "sh;${CMAKE_SOURCE_DIR}/cmake/syntax-only.sh;${CMAKE_CXX_COMPILER_LAUNCHER}")
  # What the library waits for before it compiles (the layer check) comes first here too.
  get_target_property(before ${library} MANUALLY_ADDED_DEPENDENCIES)
  if(before)
    add_dependencies(${check} ${before})
  endif()
endfunction()
