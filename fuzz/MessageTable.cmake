# The message-table tool's converter is not part of the program's libraries.
target_sources(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/texts/generator/MessageTable.cpp)
