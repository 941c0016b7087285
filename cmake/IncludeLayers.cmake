# Fails when a source file includes a folder above its own. The folders below
# src/ and ui/ are layers, listed from the bottom up; a file may include its own
# folder and those before it, and every ui/ folder stands above every src/ one.
# A folder missing from the list is an error too, so a new folder has to be
# given its place. An include names its folder only ("transactions/…"), and
# both halves have a folder of that name, so the file it names decides which.
#   cmake -DROOT=<source dir> -P IncludeLayers.cmake
set(SRC_LAYERS
    # the backend's own services
    base config logging crypto migrations profiles storage
    # the domain core
    text finance transactions statements merge
    # on top of both
    demo app)
# charts is the chart plugin, loaded at run time: nothing includes it.
set(UI_LAYERS client widgets networth transactions shell charts)

list(LENGTH SRC_LAYERS src_count)

# The rank of a folder of a half in the whole order, or -1.
function(layer_rank half folder out)
  if(half STREQUAL "src")
    list(FIND SRC_LAYERS ${folder} rank)
  else()
    list(FIND UI_LAYERS ${folder} rank)
    if(NOT rank EQUAL -1)
      math(EXPR rank "${rank} + ${src_count}")
    endif()
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp
     ${ROOT}/ui/*.h ${ROOT}/ui/*.cpp)
set(failures "")
foreach(source IN LISTS sources)
  if(NOT source MATCHES "^(src|ui)/([^/]+)/")
    continue()
  endif()
  set(half ${CMAKE_MATCH_1})
  set(own ${CMAKE_MATCH_2})
  layer_rank(${half} ${own} own_rank)
  if(own_rank EQUAL -1)
    string(APPEND failures "${source}: folder ${own} has no place in the layers\n")
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" path "${line}")
    string(REGEX REPLACE "/.*" "" target "${path}")
    # The half that holds the named file; the including file's own half when
    # neither does.
    if(EXISTS ${ROOT}/src/${path})
      set(target_half src)
    elseif(EXISTS ${ROOT}/ui/${path})
      set(target_half ui)
    else()
      set(target_half ${half})
    endif()
    layer_rank(${target_half} ${target} target_rank)
    if(target_rank GREATER own_rank OR target_rank EQUAL -1)
      string(APPEND failures "${source} includes ${target}/, which is not below ${own}/\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Includes that run upward:\n${failures}")
endif()
message(STATUS "Includes follow the layers (src: ${SRC_LAYERS}; ui: ${UI_LAYERS})")
