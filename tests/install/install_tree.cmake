# Installs the build into a fresh prefix and compares what arrived with the
# files a desktop installation needs, no more and no fewer.
#   cmake -DBUILD_DIR=… -DPREFIX=… -DLIBDIR=<CMAKE_INSTALL_LIBDIR> -P install_tree.cmake
set(app se.norrlyse.Saldovyn)
set(expected
    bin/saldovyn
    ${LIBDIR}/saldovyn/libsaldovyn_charts.so
    ${LIBDIR}/saldovyn/libsaldovyn_workbooks.so
    ${LIBDIR}/saldovyn/libsaldovyn_crypto.so
    share/applications/${app}.desktop
    share/metainfo/${app}.metainfo.xml
    share/icons/hicolor/scalable/apps/${app}.svg)
foreach(size 16 22 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${app}.png)
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT found)
list(SORT expected)
set(missing ${expected})
list(REMOVE_ITEM missing ${found})
set(extra ${found})
list(REMOVE_ITEM extra ${expected})
if(missing OR extra)
  message(FATAL_ERROR "installed tree differs\n  missing: ${missing}\n  unexpected: ${extra}")
endif()
execute_process(COMMAND ${PREFIX}/bin/saldovyn --version RESULT_VARIABLE status OUTPUT_VARIABLE version)
if(NOT status EQUAL 0 OR NOT version MATCHES "^Saldovyn ")
  message(FATAL_ERROR "the installed saldovyn does not run: ${status} ${version}")
endif()
