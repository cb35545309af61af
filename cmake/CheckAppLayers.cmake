# Fails when an app area includes an area that it does not stand on in the layer table, directly
# or through the areas it stands on. An area's plain code includes only its own plain code and
# the plain code of the areas below it; its qt/ face may also include the qt/ faces of those.
# Includes of the core, the platform and the other libraries are not this check's business (the
# libraries' links keep those one way).
# A facade header included by its bare name (Qt's type registration needs them on the include
# path) counts as an include of the face that holds it.
# Run as: cmake -DSOURCE_DIR=<repository> -DLAYERS=<area:below,below|...>
#               -DUPWARD=<area>area|...> -P CheckAppLayers.cmake
# UPWARD lists includes that are still being moved; an entry that no include needs fails too,
# so the list only shrinks.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/LayerVerdict.cmake)
string(REPLACE "|" ";" table "${LAYERS}")
string(REPLACE "|" ";" upward "${UPWARD}")
set(app ${SOURCE_DIR}/src/app)

set(offenders "")
nolt_layer_reach(table)

# Where each facade header lies, for the includes by bare name.
file(GLOB_RECURSE faces RELATIVE ${app} ${app}/*/qt/*.h)
foreach(face IN LISTS faces)
  get_filename_component(name ${face} NAME)
  string(REGEX MATCH "^[^/]+" area ${face})
  set(face_area_${name} ${area})
endforeach()

set(used "")
file(GLOB entries LIST_DIRECTORIES true ${app}/*)
foreach(dir IN LISTS entries)
  if(NOT IS_DIRECTORY ${dir})
    continue()
  endif()
  get_filename_component(area ${dir} NAME)
  if(NOT area IN_LIST layers)
    string(APPEND offenders "\n  src/app/${area}/ has no place in the layer table (src/app/CMakeLists.txt)")
    continue()
  endif()
  file(GLOB_RECURSE files ${dir}/*.h ${dir}/*.cpp)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    if(shown MATCHES "/(qt|qml)/")
      set(face qt)
    else()
      set(face plain)
    endif()
    get_filename_component(folder ${file} DIRECTORY)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(line MATCHES "include[ \t]*\"app/([^\"/]+)/([^\"]+)\"")
        set(target ${CMAKE_MATCH_1})
        set(rest ${CMAKE_MATCH_2})
      elseif(line MATCHES "include[ \t]*\"([^\"/]+)\"")
        # A header beside the file is its own; a generated one (moc) is nobody's face.
        set(name ${CMAKE_MATCH_1})
        if(EXISTS ${folder}/${name} OR NOT DEFINED face_area_${name})
          continue()
        endif()
        set(target ${face_area_${name}})
        set(rest qt/${name})
      else()
        continue()
      endif()
      if(rest MATCHES "(^|/)(qt|qml)/" AND face STREQUAL "plain")
        string(APPEND offenders "\n  ${shown}: ${line} (plain code includes no qt/ face)")
      elseif(target STREQUAL area)
        continue()
      elseif(target IN_LIST reach_${area})
        continue()
      elseif("${area}>${target}" IN_LIST upward)
        list(APPEND used "${area}>${target}")
      else()
        string(APPEND offenders "\n  ${shown}: ${line} (${target}/ is not below ${area}/)")
      endif()
    endforeach()
  endforeach()
endforeach()

nolt_layer_verdict("The app's areas" "${offenders}" "${upward}" "${used}")
