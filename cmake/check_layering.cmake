# Keeps the logic of every subsystem free of widgets. A logic file is a .h or
# .cpp directly in src/<subsystem>/; it goes into esc_logic, a static library,
# so a widget include there would compile (Qt's include root is on the path)
# and never reach a link step that could refuse it. This script refuses it.
#
#   cmake -DESC_SOURCE_DIR=<tree> -DESC_SUBSYSTEMS=<a,b,..>
#         -DESC_WIDGET_HEADERS=<file listing the Qt Widgets header names>
#         [-DESC_STAMP=<file touched on success>] -P check_layering.cmake
#
# Rules for a logic file:
#   - no Qt Widgets header, in any spelling: <QWidget>, <qwidget.h>,
#     <QtWidgets/QWidget>, <QtWidgets>;
#   - no header of a ui folder ("<subsystem>/ui/...") and none of our own
#     widgets ("widgets/...");
#   - in core: no header of another subsystem, since they all build on it;
#   - in pages, firmware and tools: no header of app, whose shell logic sits
#     above them.

cmake_minimum_required(VERSION 3.25)

foreach(var ESC_SOURCE_DIR ESC_SUBSYSTEMS ESC_WIDGET_HEADERS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_layering.cmake needs -D${var}=...")
  endif()
endforeach()

file(REAL_PATH "${ESC_SOURCE_DIR}" ESC_SOURCE_DIR)
string(REPLACE "," ";" ESC_SUBSYSTEMS "${ESC_SUBSYSTEMS}")
file(STRINGS "${ESC_WIDGET_HEADERS}" widget_headers)

set(subsystems_above_app pages firmware tools)
set(violations)

# Appends "file:line: include <what>: <why>" for an include line of a file.
function(report file content include_line why)
  string(FIND "${content}" "${include_line}" at)
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX MATCHALL "\n" newlines "${before}")
  list(LENGTH newlines line)
  math(EXPR line "${line} + 1")
  file(RELATIVE_PATH shown "${ESC_SOURCE_DIR}" "${file}")
  string(STRIP "${include_line}" include_line)
  set(violations ${violations} "${shown}:${line}: ${include_line}: ${why}" PARENT_SCOPE)
endfunction()

foreach(sub IN LISTS ESC_SUBSYSTEMS)
  file(GLOB files "${ESC_SOURCE_DIR}/src/${sub}/*.h" "${ESC_SOURCE_DIR}/src/${sub}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    file(READ "${file}" content)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(include_line IN LISTS includes)
      if(NOT include_line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
        continue()
      endif()
      set(quote "${CMAKE_MATCH_1}")
      set(name "${CMAKE_MATCH_2}")
      # A quoted include found beside the file ("ui/x.h", "../app/x.h") is
      # judged by where it lands, as if written from the src/ root.
      get_filename_component(dir "${file}" DIRECTORY)
      if(quote STREQUAL "\"" AND EXISTS "${dir}/${name}")
        file(REAL_PATH "${dir}/${name}" beside)
        file(RELATIVE_PATH name "${ESC_SOURCE_DIR}/src" "${beside}")
      endif()
      if(quote STREQUAL "<" AND (name MATCHES "^QtWidgets(/|$)" OR name IN_LIST widget_headers))
        report("${file}" "${content}" "${include_line}"
               "a Qt Widgets header in logic (widget code belongs in src/${sub}/ui/)")
      elseif(name MATCHES "^([a-z_]+/)?ui/")
        report("${file}" "${content}" "${include_line}"
               "logic must not include a ui folder (move the shared part into logic)")
      elseif(name MATCHES "^widgets/")
        report("${file}" "${content}" "${include_line}"
               "logic must not include our widgets (widget code belongs in src/${sub}/ui/)")
      elseif(sub STREQUAL "core" AND name MATCHES "^([a-z_]+)/" AND CMAKE_MATCH_1 IN_LIST ESC_SUBSYSTEMS
             AND NOT CMAKE_MATCH_1 STREQUAL "core")
        report("${file}" "${content}" "${include_line}"
               "core logic must not include ${CMAKE_MATCH_1} (core is what everything else builds on)")
      elseif(name MATCHES "^app/" AND sub IN_LIST subsystems_above_app)
        report("${file}" "${content}" "${include_line}"
               "${sub} logic must not include app (move the shared part into core)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  # One line a violation, unwrapped, so an editor can jump to file:line.
  list(JOIN violations "\n" text)
  message("${text}")
  message(FATAL_ERROR "Layering rule broken: logic includes no Qt Widgets, no ui folder, "
    "no widgets/; core includes no other subsystem; pages, firmware and tools "
    "include no app/ (lines above).")
endif()
if(DEFINED ESC_STAMP)
  file(TOUCH "${ESC_STAMP}")
endif()
