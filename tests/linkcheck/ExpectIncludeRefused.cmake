# Runs the include check CHECK over SOURCE_DIR with the file EXTRA added and
# succeeds only when the check fails naming that file's include INCLUDE, and
# that include alone: the tree itself passes, and the added file's include of
# its own folder is allowed.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DTABLE=${TABLE} -DSOURCE_DIR=${SOURCE_DIR} -DEXTRA=${EXTRA} -P ${CHECK}
  RESULT_VARIABLE _result
  OUTPUT_VARIABLE _output
  ERROR_VARIABLE _output)
if(_result EQUAL 0)
  message(FATAL_ERROR "the include check passed, though ${EXTRA} includes ${INCLUDE}")
endif()
string(FIND "${_output}" "includes ${INCLUDE}:" _at)
if(_at EQUAL -1)
  message(FATAL_ERROR "the include check failed, but not on ${INCLUDE}:\n${_output}")
endif()
string(FIND "${_output}" "1 include(s) of a folder" _one)
if(_one EQUAL -1)
  message(FATAL_ERROR "the include check found more than the one include of ${INCLUDE}:\n${_output}")
endif()
message(STATUS "the include check refused ${INCLUDE}, as it should")
