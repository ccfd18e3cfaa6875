# The counter and motion cards call the scale counter libraries Korrin and
# Tessal and the motion card library Vandrel, which the program links at load
# time.
if(EXISTS ${CMAKE_SOURCE_DIR}/drivers/korrin/CMakeLists.txt AND EXISTS ${CMAKE_SOURCE_DIR}/drivers/tessal/CMakeLists.txt)
  target_link_libraries(${target} PUBLIC korrin tessal)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/drivers/vandrel/CMakeLists.txt)
  target_link_libraries(${target} PUBLIC vandrel)
endif()
