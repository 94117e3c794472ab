# Writes "version_control.xml" (cmake -P). Arguments: LANG_INI, the data
# file whose "software_version" names the program version; DATABASE_VERSION,
# year-month-day; OUTPUT, the file to write. The codes let the update checks
# compare by number: the program's is major * 10000 + minor * 100 + patch,
# the database's its date as one number.
file(STRINGS "${LANG_INI}" version_line REGEX "^software_version=" LIMIT_COUNT 1)
string(REGEX REPLACE "^software_version=" "" program_version "${version_line}")
string(STRIP "${program_version}" program_version)
if(NOT program_version MATCHES "^V?([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "${LANG_INI}: \"software_version\" is no version such as V1.0.0: \"${program_version}\"")
endif()
math(EXPR program_code "${CMAKE_MATCH_1} * 10000 + ${CMAKE_MATCH_2} * 100 + ${CMAKE_MATCH_3}")
if(NOT DATABASE_VERSION MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "The database version is no date year-month-day: \"${DATABASE_VERSION}\"")
endif()
string(REPLACE "-" "" database_code "${DATABASE_VERSION}")
file(WRITE "${OUTPUT}" "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<VersionControl>
  <Software>
    <VersionCode>${program_code}</VersionCode>
    <Version>${program_version}</Version>
  </Software>
  <Database>
    <VersionCode>${database_code}</VersionCode>
    <Version>${DATABASE_VERSION}</Version>
  </Database>
</VersionControl>
")
