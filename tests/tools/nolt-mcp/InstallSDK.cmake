# Installs the pinned MCP TypeScript SDK client into the build tree with `npm ci` (the lock
# file pins every package by version and integrity hash), once per lock file; npm's download
# cache lives in $NOLT_CACHE/npm when NOLT_CACHE is set.
#   cmake -DSOURCE=<tests/tools/nolt-mcp> -DTARGET=<build>/nolt-mcp-sdk -P InstallSDK.cmake
file(MAKE_DIRECTORY ${TARGET})
foreach(name package.json package-lock.json)
  configure_file(${SOURCE}/sdk/${name} ${TARGET}/${name} COPYONLY)
endforeach()
configure_file(${SOURCE}/client.mjs ${TARGET}/client.mjs COPYONLY)
set(stamp ${TARGET}/node_modules/.nolt-lock)
if(EXISTS ${stamp})
  file(SHA256 ${stamp} installed)
  file(SHA256 ${TARGET}/package-lock.json wanted)
  if(installed STREQUAL wanted)
    return()
  endif()
endif()
set(cache_arguments)
if(DEFINED ENV{NOLT_CACHE} AND NOT "$ENV{NOLT_CACHE}" STREQUAL "")
  set(cache_arguments --cache $ENV{NOLT_CACHE}/npm)
endif()
execute_process(COMMAND npm ci --ignore-scripts --no-audit --no-fund ${cache_arguments}
  WORKING_DIRECTORY ${TARGET} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "npm ci of the MCP SDK failed (${status})")
endif()
configure_file(${TARGET}/package-lock.json ${stamp} COPYONLY)
