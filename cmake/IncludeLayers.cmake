# Fails when a source file includes a folder above its own. The folders below
# src/ and ui/ are layers, listed from the bottom up; a file may include its own
# folder and those before it. A folder missing from the list is an error too, so
# a new folder has to be given its place.
#   cmake -DROOT=<source dir> -P IncludeLayers.cmake
set(LAYERS
    # backend, no Qt
    base config logging crypto migrations profiles storage text demo app
    # user interface
    client widgets networth transactions shell)

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp
     ${ROOT}/ui/*.h ${ROOT}/ui/*.cpp)
set(failures "")
foreach(source IN LISTS sources)
  if(NOT source MATCHES "^(src|ui)/([^/]+)/")
    continue()
  endif()
  set(own ${CMAKE_MATCH_2})
  list(FIND LAYERS ${own} own_rank)
  if(own_rank EQUAL -1)
    string(APPEND failures "${source}: folder ${own} has no place in the layers\n")
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"/]+)/.*" "\\1" target "${line}")
    list(FIND LAYERS ${target} target_rank)
    if(target_rank GREATER own_rank OR target_rank EQUAL -1)
      string(APPEND failures "${source} includes ${target}/, which is not below ${own}/\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Includes that run upward:\n${failures}")
endif()
message(STATUS "Includes follow the layers (${LAYERS})")
