# The message-table tool is run by its test on copies of messages.tsv.
add_dependencies(${_target} dravo_make_message_rows)
target_compile_definitions(${_target} PRIVATE
  DRAVO_MESSAGE_TOOL="$<TARGET_FILE:dravo_make_message_rows>"
  DRAVO_MESSAGE_FILE="${CMAKE_SOURCE_DIR}/texts/messages.tsv")
