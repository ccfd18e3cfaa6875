# Builds TARGET in BUILD_DIR and succeeds only when the build fails with an
# undefined reference to SYMBOL: the link check refuses a call into a folder
# the calling folder does not list.
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE _result
  OUTPUT_VARIABLE _output
  ERROR_VARIABLE _output)
if(_result EQUAL 0)
  message(FATAL_ERROR "${TARGET} linked, though it calls ${SYMBOL} of a folder it may not use")
endif()
string(FIND "${_output}" "undefined reference to `${SYMBOL}" _at)
if(_at EQUAL -1)
  message(FATAL_ERROR "${TARGET} failed, but not with an undefined reference to ${SYMBOL}:\n${_output}")
endif()
message(STATUS "${TARGET} failed to link with an undefined reference to ${SYMBOL}, as it should")
