# The end of a layer check (CheckCoreLayers.cmake, CheckAppLayers.cmake): fails the build with
# the offences found, and with each allowed upward include that no include needs any more, so
# that the list of allowances only shrinks.
function(nolt_layer_verdict subject offenders upward used)
  foreach(edge IN LISTS upward)
    if(NOT edge IN_LIST used)
      string(APPEND offenders "\n  ${edge} is allowed but no longer included: remove it from the list")
    endif()
  endforeach()
  if(offenders)
    message(FATAL_ERROR "${subject} must run one way:${offenders}")
  endif()
endfunction()
