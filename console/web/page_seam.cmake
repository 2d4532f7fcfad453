# Writes the values at the seam between the machine and the page's script,
# from their one table, as a C++ header and a JavaScript module:
#   cmake -DTABLE=page_seam.txt -DHEADER=page_seam.h -DSCRIPT=page_seam.js -P page_seam.cmake
file(STRINGS ${TABLE} lines)
set(header "// Made by the build from console/web/page_seam.txt: change the table, not this.\n")
string(APPEND header "#pragma once\n\nnamespace web::seam {\n")
set(script "// Made by the build from console/web/page_seam.txt: change the table, not this.\n")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^(k[A-Za-z]+) +([0-9]+) +(.+)$")
    message(FATAL_ERROR "${TABLE}: not a row of a name, a value and its meaning: ${line}")
  endif()
  string(APPEND header "\n// ${CMAKE_MATCH_3}\ninline constexpr int ${CMAKE_MATCH_1} = ${CMAKE_MATCH_2};\n")
  string(APPEND script "\n// ${CMAKE_MATCH_3}\nexport const ${CMAKE_MATCH_1} = ${CMAKE_MATCH_2};\n")
endforeach()
string(APPEND header "\n}  // namespace web::seam\n")
# Written only when they change, so that an unchanged table rebuilds nothing.
file(CONFIGURE OUTPUT ${HEADER} CONTENT "${header}" @ONLY)
file(CONFIGURE OUTPUT ${SCRIPT} CONTENT "${script}" @ONLY)
