# The texts of the message table live in messages.tsv, one row per slot with
# its three languages side by side. A small tool, built first, checks the file
# and turns it into the C++ array MessageRows that the fillers read.
add_executable(dravo_make_message_rows ${CMAKE_SOURCE_DIR}/texts/generator/MakeMessageRows.cpp
  ${CMAKE_SOURCE_DIR}/texts/generator/MessageTable.cpp)
target_include_directories(dravo_make_message_rows PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(dravo_make_message_rows PRIVATE dravo_warnings)
set_target_properties(dravo_make_message_rows PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/buildtools)

set(_dravo_message_rows ${CMAKE_BINARY_DIR}/generated/texts/MessageRows.cpp)
add_custom_command(
  OUTPUT ${_dravo_message_rows}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/texts
  COMMAND dravo_make_message_rows ${CMAKE_SOURCE_DIR}/texts/messages.tsv ${_dravo_message_rows}
  DEPENDS dravo_make_message_rows ${CMAKE_SOURCE_DIR}/texts/messages.tsv
  COMMENT "Generating the message table from texts/messages.tsv"
  VERBATIM)
target_sources(${target} PRIVATE ${_dravo_message_rows})
