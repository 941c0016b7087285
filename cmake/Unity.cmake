# Unity builds: the files of one folder are compiled a few at a time as one
# translation unit, so the Qt, JSON and GoogleTest headers that every file
# includes are read and instantiated once per group instead of once per file.
# Groups never cross a folder, so adding a file regroups only its own folder,
# and names that are private to a file (anonymous namespaces, static functions)
# need only be distinct within its folder's group.
option(SALDOVYN_UNITY "Compile the files of a folder in groups" ON)
set(SALDOVYN_UNITY_GROUP_SIZE 8 CACHE STRING "Most files in one unity group")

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
