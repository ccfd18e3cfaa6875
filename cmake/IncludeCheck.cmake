# The include check: a file of a program folder may include a header of
# another program folder only where its row of the folder table (the top of
# CMakeLists.txt) names that folder under USES or HEADERS. The link check sees
# calls only; a header taken for a type or an inline member is an arrow too.
#
# Included by CMakeLists.txt, it writes the table where the check reads it and
# adds the target dravo_include_check to the default build, so a finding
# fails the build. Run as a script, it checks the tree:
#   cmake -DTABLE=<table.cmake> -DSOURCE_DIR=<tree> [-DEXTRA=<folder>:<file>] -P IncludeCheck.cmake
# EXTRA checks one more file as if it stood in <folder> (the check's own test).

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  include(${TABLE})
  set(_findings "")
  set(_files "")
  foreach(_folder ${DRAVO_FOLDERS})
    file(GLOB_RECURSE _found ${SOURCE_DIR}/${_folder}/*.cpp ${SOURCE_DIR}/${_folder}/*.h)
    foreach(_f ${_found})
      list(APPEND _files "${_folder}:${_f}")
    endforeach()
  endforeach()
  if(EXTRA)
    list(APPEND _files "${EXTRA}")
  endif()
  foreach(_entry ${_files})
    string(FIND "${_entry}" ":" _colon)
    string(SUBSTRING "${_entry}" 0 ${_colon} _folder)
    math(EXPR _colon "${_colon} + 1")
    string(SUBSTRING "${_entry}" ${_colon} -1 _file)
    set(_may ${_folder} ${DRAVO_USES_${_folder}} ${DRAVO_HEADERS_${_folder}})
    file(STRINGS ${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z]+/")
    foreach(_line ${_includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"(([A-Za-z]+)/[^\"]*)\".*" "\\2;\\1" _parts "${_line}")
      list(GET _parts 0 _to)
      list(GET _parts 1 _header)
      if(_to IN_LIST DRAVO_FOLDERS AND NOT _to IN_LIST _may)
        file(RELATIVE_PATH _shown ${SOURCE_DIR} ${_file})
        list(APPEND _findings "${_shown} includes ${_header}: ${_folder} names ${_to} neither in USES nor in HEADERS")
      endif()
    endforeach()
  endforeach()
  if(_findings)
    list(LENGTH _findings _count)
    list(JOIN _findings "\n  " _shown)
    message(FATAL_ERROR "${_count} include(s) of a folder the table does not name:\n  ${_shown}")
  endif()
  return()
endif()

# The table as the check reads it, rewritten only when it changes.
set(_dravo_include_table "set(DRAVO_FOLDERS ${DRAVO_FOLDERS})\n")
foreach(dir ${DRAVO_FOLDERS})
  string(APPEND _dravo_include_table "set(DRAVO_USES_${dir} ${DRAVO_USES_${dir}})\n"
    "set(DRAVO_HEADERS_${dir} ${DRAVO_HEADERS_${dir}})\n")
endforeach()
set(DRAVO_INCLUDE_TABLE ${CMAKE_BINARY_DIR}/includecheck/table.cmake)
file(CONFIGURE OUTPUT ${DRAVO_INCLUDE_TABLE} CONTENT "${_dravo_include_table}" @ONLY)

set(_dravo_include_sources "")
foreach(dir ${DRAVO_FOLDERS})
  file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(APPEND _dravo_include_sources ${_found})
endforeach()
set(_dravo_include_stamp ${CMAKE_BINARY_DIR}/includecheck/checked)
add_custom_command(OUTPUT ${_dravo_include_stamp}
  COMMAND ${CMAKE_COMMAND} -DTABLE=${DRAVO_INCLUDE_TABLE} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -P ${CMAKE_CURRENT_LIST_FILE}
  COMMAND ${CMAKE_COMMAND} -E touch ${_dravo_include_stamp}
  DEPENDS ${_dravo_include_sources} ${DRAVO_INCLUDE_TABLE} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Checking that each folder includes only the folders it may use"
  VERBATIM)
add_custom_target(dravo_include_check ALL DEPENDS ${_dravo_include_stamp})
