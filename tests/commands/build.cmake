# The shipped password digests, copied into each test's program folder.
target_compile_definitions(${_target} PRIVATE DRAVO_SHIPPED_PASSWORDS="${CMAKE_SOURCE_DIR}/commands/passwords/DravoPSWD.ini")
# The README's command that makes a password digest is run as written there.
target_compile_definitions(${_target} PRIVATE DRAVO_README="${CMAKE_SOURCE_DIR}/README.md")
