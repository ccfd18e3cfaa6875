# Adds every .cpp of a source folder (not its main.cpp) to a target.
# Folders glob their sources so that adding a file never needs an edit here.
function(dravo_add_folder_sources target dir)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER _srcs EXCLUDE REGEX "/main\\.cpp$")
  if(_srcs)
    target_sources(${target} PRIVATE ${_srcs})
  endif()
  # A folder that needs more (generated sources, extra libraries) says so here.
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/build.cmake)
    include(${CMAKE_SOURCE_DIR}/${dir}/build.cmake)
  endif()
endfunction()

function(dravo_add_platform_sources target dir)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/${dir}/*.cpp)
  if(_srcs)
    target_sources(${target} PRIVATE ${_srcs})
  endif()
  if(EXISTS ${CMAKE_SOURCE_DIR}/platform/${dir}/build.cmake)
    include(${CMAKE_SOURCE_DIR}/platform/${dir}/build.cmake)
  endif()
endfunction()
