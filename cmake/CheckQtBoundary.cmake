# Fails when Qt reaches code outside the folders named qt/ and qml/ and src/app/main.cpp: the
# core, the platform interfaces and the app's plain rules must build and test without Qt.
# Run as: cmake -DSOURCE_DIR=<src> -P CheckQtBoundary.cmake
file(GLOB_RECURSE files ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(FILTER files EXCLUDE REGEX "/(qt|qml)/")
list(REMOVE_ITEM files ${SOURCE_DIR}/app/main.cpp)
set(offenders "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt6/|q[a-z]+\\.h)|Q_OBJECT|Q_GADGET|Q_PROPERTY")
  # libqrencode's header has the shape of Qt's lower-case headers but is not Qt.
  list(FILTER lines EXCLUDE REGEX "include[ \t]*[<\"]qrencode\\.h[>\"]")
  if(lines)
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    list(GET lines 0 first)
    string(STRIP "${first}" first)
    string(APPEND offenders "\n  src/${shown}: ${first}")
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "Qt is used outside a qt/ or qml/ folder (move the code into one):${offenders}")
endif()
