# The layering check of the logic library (see check_layering.cmake): runs
# before esc_logic compiles, so a widget include in a logic file stops the
# normal build with the file and line. Needs ESC_SUBSYSTEMS and
# ESC_LOGIC_SOURCES; sets ESC_LAYERING_CHECK, the command the tests run too.

# Every header Qt Widgets ships, except the forwarding headers it shares with
# the modules logic may use (qaction.h and friends moved to Gui).
set(qt_widgets_dir)
foreach(dir IN LISTS Qt6Widgets_INCLUDE_DIRS)
  get_filename_component(leaf "${dir}" NAME)
  if(leaf STREQUAL "QtWidgets")
    set(qt_widgets_dir "${dir}")
  endif()
endforeach()
if(NOT qt_widgets_dir)
  message(FATAL_ERROR "No QtWidgets folder among the Qt include folders: ${Qt6Widgets_INCLUDE_DIRS}")
endif()
file(GLOB widget_headers LIST_DIRECTORIES false RELATIVE "${qt_widgets_dir}" "${qt_widgets_dir}/*")
foreach(module Core Gui Network Xml Concurrent)
  foreach(dir IN LISTS Qt6${module}_INCLUDE_DIRS)
    get_filename_component(leaf "${dir}" NAME)
    if(leaf STREQUAL "Qt${module}")
      file(GLOB shared LIST_DIRECTORIES false RELATIVE "${dir}" "${dir}/*")
      list(REMOVE_ITEM widget_headers ${shared})
    endif()
  endforeach()
endforeach()
list(JOIN widget_headers "\n" widget_header_lines)
set(widget_header_file "${CMAKE_BINARY_DIR}/layering/qt_widgets_headers.txt")
file(CONFIGURE OUTPUT "${widget_header_file}" CONTENT "${widget_header_lines}\n")

list(JOIN ESC_SUBSYSTEMS "," subsystems)
set(layering_script "${CMAKE_CURRENT_LIST_DIR}/check_layering.cmake")
set(layering_defines
  -DESC_SOURCE_DIR=${PROJECT_SOURCE_DIR}
  -DESC_SUBSYSTEMS=${subsystems}
  -DESC_WIDGET_HEADERS=${widget_header_file})
set(ESC_LAYERING_CHECK ${CMAKE_COMMAND} ${layering_defines} -P ${layering_script})

set(stamp "${CMAKE_BINARY_DIR}/layering/checked.stamp")
add_custom_command(OUTPUT "${stamp}"
  COMMAND ${CMAKE_COMMAND} ${layering_defines} -DESC_STAMP=${stamp} -P ${layering_script}
  DEPENDS ${ESC_LOGIC_SOURCES} "${widget_header_file}" "${layering_script}"
  COMMENT "Checking that logic includes no widgets"
  VERBATIM)
add_custom_target(esc_layering DEPENDS "${stamp}")
add_dependencies(esc_logic esc_layering)
