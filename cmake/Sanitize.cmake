# Sanitizer and fuzzing builds, switched on by DRAVO_SANITIZE: a comma-separated
# list as -fsanitize= takes it ("address,undefined"; "fuzzer,address" with
# clang). Everything, our libraries and programs, is instrumented; every
# program gets the run-time defaults of SanitizerDefaults.cpp (leak detection
# on, the suppressions of lsan.supp and tsan.supp, stop at the first fault).
string(REPLACE "," ";" _dravo_sanitizers "${DRAVO_SANITIZE}")
set(DRAVO_FUZZ OFF)
if("fuzzer" IN_LIST _dravo_sanitizers)
  set(DRAVO_FUZZ ON)
  list(REMOVE_ITEM _dravo_sanitizers fuzzer)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "DRAVO_SANITIZE=${DRAVO_SANITIZE} needs clang (CC=clang CXX=clang++) in a fresh build folder")
  endif()
endif()
list(JOIN _dravo_sanitizers "," _dravo_runtime)

if(_dravo_runtime)
  add_compile_options(-fsanitize=${_dravo_runtime} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${_dravo_runtime})
endif()
# Code that picks its machine code at load time (target_clones) is built
# without that choice: its resolvers run before a sanitizer's run time.
add_compile_definitions(DRAVO_SANITIZED=1)
if(DRAVO_FUZZ)
  # Coverage for the fuzzer in every object; the fuzz targets link libFuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Adds the run-time defaults to every program defined so far in the tree.
function(dravo_add_sanitizer_defaults dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      target_sources(${_t} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp)
      set_property(SOURCE ${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp TARGET_DIRECTORY ${_t}
        APPEND PROPERTY COMPILE_DEFINITIONS DRAVO_LSAN_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/cmake/lsan.supp"
        DRAVO_TSAN_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/cmake/tsan.supp")
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d ${_subdirs})
    dravo_add_sanitizer_defaults(${_d})
  endforeach()
endfunction()
