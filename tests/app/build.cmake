# The entry's test starts the built program twice, as two processes.
add_dependencies(${_target} dravo)
target_compile_definitions(${_target} PRIVATE DRAVO_PROGRAM="$<TARGET_FILE:dravo>")
