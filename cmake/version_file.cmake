# "version_control.xml" beside the programs: the installed program and model
# database versions, which the window title shows and the update checks
# compare with the server's copy (a database update replaces the file).
# The program version is the "software_version" of data/lang.ini, so the
# title and the file never disagree; the database version is that of the
# sample databases tools/make_sample_databases writes, year-month-day as the
# title reads it (their newest "dbversion" is 2024.06.10). Written at build
# time by cmake/write_version_file.cmake; needs ESC_DATA_DIR.
set(ESC_SAMPLE_DATABASE_VERSION 2024-06-10)

set(version_file ${CMAKE_BINARY_DIR}/version_control.xml)
add_custom_command(OUTPUT ${version_file}
  COMMAND ${CMAKE_COMMAND} -DLANG_INI=${ESC_DATA_DIR}/lang.ini
          -DDATABASE_VERSION=${ESC_SAMPLE_DATABASE_VERSION} -DOUTPUT=${version_file}
          -P ${CMAKE_CURRENT_LIST_DIR}/write_version_file.cmake
  DEPENDS ${ESC_DATA_DIR}/lang.ini ${CMAKE_CURRENT_LIST_DIR}/write_version_file.cmake
  COMMENT "Writing version_control.xml beside the program")
add_custom_target(esc_version_file ALL DEPENDS ${version_file})
add_dependencies(esc-workbench esc_version_file)
