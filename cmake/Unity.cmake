# Unity builds: the files of one folder are compiled together as one
# translation unit (up to 32 files, which every folder of the project fits), so
# the Qt, JSON and GoogleTest headers that every file includes are read and
# instantiated once per folder instead of once per file. With clang, a folder of
# the interface took 46 % less processor time in one group than in groups of
# eight. Groups never cross a folder, so adding a file regroups only its own
# folder, and names that are private to a file (anonymous namespaces, static
# functions) need only be distinct within its folder.
option(SALDOVYN_UNITY "Compile the files of a folder in groups" ON)
set(SALDOVYN_UNITY_GROUP_SIZE 32 CACHE STRING "Most files in one unity group")

# saldovyn_unity(<target>): groups the target's C++ sources by folder.
function(saldovyn_unity target)
  if(NOT SALDOVYN_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(sorted "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
      list(APPEND sorted ${source})
    endif()
  endforeach()
  list(SORT sorted)
  # Count per folder first, so that a folder's files are spread evenly over
  # as few groups as the size limit allows.
  foreach(source IN LISTS sorted)
    cmake_path(GET source PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
      set(index_${key} 0)
    endif()
    math(EXPR count_${key} "${count_${key}} + 1")
  endforeach()
  foreach(source IN LISTS sorted)
    cmake_path(GET source PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    math(EXPR groups "(${count_${key}} + ${SALDOVYN_UNITY_GROUP_SIZE} - 1) / ${SALDOVYN_UNITY_GROUP_SIZE}")
    math(EXPR group "${index_${key}} * ${groups} / ${count_${key}}")
    math(EXPR index_${key} "${index_${key}} + 1")
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE name)
    string(MAKE_C_IDENTIFIER "${name}_${group}" name)
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${name})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
