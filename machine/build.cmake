# The counter cards call the scale counter libraries Korrin and Tessal, which
# the program links at load time.
if(EXISTS ${CMAKE_SOURCE_DIR}/drivers/korrin/CMakeLists.txt AND EXISTS ${CMAKE_SOURCE_DIR}/drivers/tessal/CMakeLists.txt)
  target_link_libraries(${target} PUBLIC korrin tessal)
endif()
