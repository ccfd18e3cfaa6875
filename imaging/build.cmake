# The pixel loops are built with the vectoriser's full cost model (the
# default one at -O2 refuses loops that need a runtime check or a tail), and
# the vectoriser's report can be asked for with DRAVO_VECTOR_REPORT=ON. Their
# loops start on 32-byte boundaries: a short loop whose body straddles one is
# fetched in two pieces on every turn, and where that happens moves with
# every change to the file.
option(DRAVO_VECTOR_REPORT "Print the compiler's vectorisation report for the pixel loops" OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(_kernel_options -ftree-vectorize)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND _kernel_options -fvect-cost-model=dynamic -falign-loops=32)
    if(DRAVO_VECTOR_REPORT)
      list(APPEND _kernel_options -fopt-info-vec-all)
    endif()
    # The circle search's short per-caliper loops, for the same reason.
    set_source_files_properties(${CMAKE_SOURCE_DIR}/imaging/MLCircleMeasure.cpp PROPERTIES COMPILE_OPTIONS -falign-loops=32)
  endif()
  set_source_files_properties(${CMAKE_SOURCE_DIR}/imaging/PixelKernels.cpp PROPERTIES COMPILE_OPTIONS "${_kernel_options}")
endif()
