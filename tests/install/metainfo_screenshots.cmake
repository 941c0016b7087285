# Every screenshot the AppStream metadata names is one the screenshots program
# writes, so a renamed screen cannot leave the metadata pointing at nothing.
#   cmake -DMETAINFO=… -DSCREENSHOTS_SOURCE=… -P metainfo_screenshots.cmake
file(READ ${METAINFO} metainfo)
file(READ ${SCREENSHOTS_SOURCE} program)
string(REGEX MATCHALL "<image>[^<]*/([^/<]+)</image>" images "${metainfo}")
if(NOT images)
  message(FATAL_ERROR "no screenshots in ${METAINFO}")
endif()
foreach(image IN LISTS images)
  string(REGEX REPLACE "<image>[^<]*/([^/<]+)</image>" "\\1" name "${image}")
  string(FIND "${program}" "\"${name}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name} is not written by ${SCREENSHOTS_SOURCE}")
  endif()
endforeach()
