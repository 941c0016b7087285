# Fails when code of the interface writes a colour itself instead of naming a
# row of the palette (widgets/Palette.h), which has a value for each look. Only
# the translucent black of shadows and of the dialog backdrop is written where
# it is used, as QColor(0, 0, 0, alpha). Style sheets are checked while
# compiling (widgets/StyleSheets.cpp).
#   cmake -DROOT=<interface folder> -P LiteralColours.cmake
set(names "white|black|red|darkRed|green|darkGreen|blue|darkBlue|cyan|darkCyan|magenta")
set(names "${names}|darkMagenta|yellow|darkYellow|gray|darkGray|lightGray|color0|color1")
set(pattern "Qt::(${names})([^A-Za-z0-9_]|$)|QColorConstants|QColor\\( *\"|QColor\\( *[0-9]")
set(hex "[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]")
set(pattern "${pattern}|#${hex}(${hex})?[;\", )]|rgba?\\( *[0-9]")
file(GLOB_RECURSE files ${ROOT}/*.cpp ${ROOT}/*.h)
set(report "")
list(FILTER files EXCLUDE REGEX "/widgets/Palette\\.h$")  # where colours are written
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "${pattern}")
  foreach(line IN LISTS lines)
    if(line MATCHES "QColor\\(0, 0, 0, [A-Za-z0-9_]+\\)")
      continue()
    endif()
    file(RELATIVE_PATH name ${ROOT} ${file})
    string(STRIP "${line}" line)
    string(APPEND report "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(report)
  message(FATAL_ERROR "colours written out instead of named from the palette:${report}")
endif()
