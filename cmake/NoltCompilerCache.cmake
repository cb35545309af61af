# Compiler output is cached outside the clone (ccache in $NOLT_CACHE/ccache, default
# /var/cache/nolt/ccache), so a fresh clone rebuilds only what changed. Paths are hashed relative
# to the source folder, so two clones share one cache.
find_program(NOLT_CCACHE ccache)
if(NOLT_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  if(DEFINED ENV{NOLT_CACHE} AND NOT "$ENV{NOLT_CACHE}" STREQUAL "")
    set(nolt_ccache_dir "$ENV{NOLT_CACHE}/ccache")
  else()
    set(nolt_ccache_dir "/var/cache/nolt/ccache")
  endif()
  set(nolt_launcher ${CMAKE_COMMAND} -E env CCACHE_DIR=${nolt_ccache_dir}
    CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=20G
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${NOLT_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${nolt_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${nolt_launcher})
endif()
