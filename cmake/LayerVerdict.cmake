# What the layer checks (CheckCoreLayers.cmake, CheckAppLayers.cmake) share: reading a table of
# "layer:below,below" entries, bottom first, into what each layer may include, and the verdict.

# Sets, in the caller's scope, `layers` to the layers in table order and `reach_<layer>` to every
# layer it stands on, directly or through others. A layer listed twice, or standing on one not
# listed before it (which would let two layers include each other), is an offence, appended to
# the caller's `offenders`.
macro(nolt_layer_reach table)
  set(layers "")
  foreach(_entry IN LISTS ${table})
    string(REGEX MATCH "^([^:]+):(.*)$" _ "${_entry}")
    set(_layer ${CMAKE_MATCH_1})
    string(REPLACE "," ";" _below "${CMAKE_MATCH_2}")
    if(_layer IN_LIST layers)
      string(APPEND offenders "\n  ${_layer}/ is listed twice in the layer table")
    endif()
    foreach(_under IN LISTS _below)
      if(NOT _under IN_LIST layers)
        string(APPEND offenders "\n  ${_layer}/ stands on ${_under}/, which is not listed before it")
      endif()
    endforeach()
    list(APPEND layers ${_layer})
    set(below_${_layer} ${_below})
  endforeach()
  foreach(_layer IN LISTS layers)
    set(_reach "")
    set(_pending ${below_${_layer}})
    while(_pending)
      list(POP_FRONT _pending _next)
      if(NOT _next IN_LIST _reach)
        list(APPEND _reach ${_next})
        list(APPEND _pending ${below_${_next}})
      endif()
    endwhile()
    set(reach_${_layer} ${_reach})
  endforeach()
endmacro()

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
