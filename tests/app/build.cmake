# The entry's test starts the built program twice, as two processes.
add_dependencies(${_target} dravo)
target_compile_definitions(${_target} PRIVATE DRAVO_PROGRAM="$<TARGET_FILE:dravo>")
# The settings file that scripts/run gives a first run on the simulated machine.
target_compile_definitions(${_target} PRIVATE DRAVO_FIRST_START_SETTINGS="${CMAKE_SOURCE_DIR}/scripts/first-start.INI")
# The machine parameter file that scripts/run gives a first run.
target_compile_definitions(${_target} PRIVATE DRAVO_FIRST_START_PARAMETERS="${CMAKE_SOURCE_DIR}/scripts/first-start-DravoPAR.ini")
# The shipped password digests, copied into a session's program folder.
target_compile_definitions(${_target} PRIVATE DRAVO_SHIPPED_PASSWORDS="${CMAKE_SOURCE_DIR}/commands/passwords/DravoPSWD.ini")
# The copy beside the built program.
target_compile_definitions(${_target} PRIVATE DRAVO_BUILT_PASSWORDS="${CMAKE_BINARY_DIR}/bin/DravoPSWD.ini")
# The companion program's window and the DDE link are local sockets: the
# tests reach them with Qt Network, and the end-to-end session starts the
# companion's stand-in as a program of its own.
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(${_target} PRIVATE Qt6::Network)
add_executable(fake_cardew ${CMAKE_SOURCE_DIR}/tests/support/FakeCardewMain.cpp)
target_link_libraries(fake_cardew PRIVATE Qt6::Core Qt6::Network dravo_warnings)
add_dependencies(${_target} fake_cardew)
target_compile_definitions(${_target} PRIVATE DRAVO_FAKE_CARDEW="$<TARGET_FILE:fake_cardew>")
