# Precompiled headers: the library and framework headers that most files of a
# kind include, parsed once per target instead of once per file. Only headers
# from outside the project belong here, so that a change to our own headers
# never rebuilds a precompiled header. The test executables of one kind share
# one precompiled header (the first of them builds it).
option(SALDOVYN_PCH "Precompile the common library headers" ON)

set(SALDOVYN_PCH_STD
    <algorithm> <array> <chrono> <filesystem> <functional> <map> <memory> <optional>
    <string> <string_view> <unordered_map> <utility> <vector>)
set(SALDOVYN_PCH_backend ${SALDOVYN_PCH_STD} <nlohmann/json.hpp>)
set(SALDOVYN_PCH_ui
    ${SALDOVYN_PCH_STD}
    <QApplication> <QComboBox> <QFrame> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel>
    <QLineEdit> <QPainter> <QPointer> <QPushButton> <QScrollArea> <QString> <QStringList>
    <QTableView> <QVBoxLayout> <QWidget>)
set(SALDOVYN_PCH_backend_test ${SALDOVYN_PCH_backend} <gtest/gtest.h>)
set(SALDOVYN_PCH_ui_test ${SALDOVYN_PCH_ui} <gtest/gtest.h> <QTest>)

# saldovyn_precompile(<target> <kind>): kind is backend, ui, backend_test or ui_test.
function(saldovyn_precompile target kind)
  if(NOT SALDOVYN_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY SALDOVYN_PCH_OWNER_${kind})
  if(owner AND kind MATCHES "_test$")
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${SALDOVYN_PCH_${kind}})
    set_property(GLOBAL PROPERTY SALDOVYN_PCH_OWNER_${kind} ${target})
  endif()
endfunction()

# ccache caches a compile that reads a precompiled header only when told that
# the header's time stamps and its macro definitions may be trusted.
if(SALDOVYN_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
