# The DXF exchange lives in reports/dxf; its five templates are data files
# that the writer reads from the program folder, so they are copied beside
# the programs of the build and installed beside the program.
file(GLOB _dxf_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/reports/dxf/*.cpp)
target_sources(${target} PRIVATE ${_dxf_srcs})
set(_dxf_templates Header Header1 Header1I Header2 End)
foreach(_t ${_dxf_templates})
  configure_file(${CMAKE_SOURCE_DIR}/reports/dxf/templates/${_t} ${CMAKE_BINARY_DIR}/bin/${_t} COPYONLY)
  list(APPEND _dxf_template_files ${CMAKE_SOURCE_DIR}/reports/dxf/templates/${_t})
endforeach()
install(FILES ${_dxf_template_files} DESTINATION bin)
