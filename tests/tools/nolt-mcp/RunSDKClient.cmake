# The real-client test of nolt-mcp: installs the SDK, writes a fixture library with the core's
# writers and runs the SDK client script against nolt-mcp over stdio.
#   cmake -DSOURCE=... -DTARGET=... -DPROGRAMS=<build>/bin -P RunSDKClient.cmake
include(${SOURCE}/InstallSDK.cmake)
set(library ${TARGET}/library)
file(REMOVE_RECURSE ${library})
execute_process(COMMAND ${PROGRAMS}/nolt-mcp-fixture-library ${library}
  OUTPUT_VARIABLE ids OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the fixture library could not be written (${status})")
endif()
execute_process(COMMAND node ${TARGET}/client.mjs ${PROGRAMS}/nolt-mcp ${library} ${ids}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the MCP SDK client test failed (${status})")
endif()
