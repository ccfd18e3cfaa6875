# The entry's test starts the built program twice, as two processes.
add_dependencies(${_target} dravo)
target_compile_definitions(${_target} PRIVATE DRAVO_PROGRAM="$<TARGET_FILE:dravo>")
# The settings file that scripts/run gives a first run on the simulated machine.
target_compile_definitions(${_target} PRIVATE DRAVO_FIRST_START_SETTINGS="${CMAKE_SOURCE_DIR}/scripts/first-start.INI")
# The shipped password digests, copied into a session's program folder.
target_compile_definitions(${_target} PRIVATE DRAVO_SHIPPED_PASSWORDS="${CMAKE_SOURCE_DIR}/commands/passwords/DravoPSWD.ini")
