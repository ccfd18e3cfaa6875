# The link check: each folder library must link on its own against the
# folders it may use (DRAVO_USES_<folder>), the platform, Qt and the driver
# libraries, and nothing else. For each folder a shared object
# dravo_linkcheck_<folder> is linked from the folder's whole archive with
# --no-undefined, so a call into a folder it does not list fails the default
# build with "undefined reference".
#
# The used folders are offered as dravo_exports_<folder>: a shared object of
# that folder's archive alone, its own calls left open. The linker takes from
# a shared object only what it defines itself, not what the objects it
# depends on define, so only the listed folders resolve a call, and folders
# that call each other need no order among the checks. Neither kind of
# object is loaded by any program; they are built without debug information.

set(_dravo_linkcheck_dir ${CMAKE_BINARY_DIR}/linkcheck)
set(_dravo_linkcheck_empty ${_dravo_linkcheck_dir}/Empty.cpp)
if(NOT EXISTS ${_dravo_linkcheck_empty})
  file(WRITE ${_dravo_linkcheck_empty} "// The link checks are made of folder archives only.\n")
endif()

# The archive of folder dir, every member of it, without what it links.
function(_dravo_whole_archive target dir)
  add_dependencies(${target} dravo_${dir})
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive $<TARGET_FILE:dravo_${dir}> -Wl,--no-whole-archive)
endfunction()

foreach(dir ${DRAVO_FOLDERS})
  add_library(dravo_exports_${dir} SHARED ${_dravo_linkcheck_empty})
  _dravo_whole_archive(dravo_exports_${dir} ${dir})
  target_link_options(dravo_exports_${dir} PRIVATE -Wl,--strip-debug)
  set_target_properties(dravo_exports_${dir} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${_dravo_linkcheck_dir})
endforeach()

# A shared object linked as folder dir's check is: sources of its own (none
# for the check itself), the folder's archive, and the folders it may use.
function(dravo_add_link_check target dir)
  add_library(${target} SHARED ${ARGN} ${_dravo_linkcheck_empty})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  _dravo_whole_archive(${target} ${dir})
  foreach(used ${DRAVO_USES_${dir}})
    target_link_libraries(${target} PRIVATE dravo_exports_${used})
  endforeach()
  target_link_libraries(${target} PRIVATE dravo_platform Qt6::Core Qt6::Gui Qt6::Widgets Threads::Threads)
  # The password digests of commands/ use Qt Network.
  if(TARGET Qt6::Network)
    target_link_libraries(${target} PRIVATE Qt6::Network)
  endif()
  foreach(driver korrin tessal vandrel)
    if(TARGET ${driver})
      target_link_libraries(${target} PRIVATE ${driver})
    endif()
  endforeach()
  target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,--strip-debug)
  # A used folder that changes does not relink the check: a new call is made
  # in the calling folder, whose archive the check does depend on.
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${_dravo_linkcheck_dir}
    LINK_DEPENDS_NO_SHARED ON)
endfunction()

foreach(dir ${DRAVO_FOLDERS})
  dravo_add_link_check(dravo_linkcheck_${dir} ${dir})
endforeach()
