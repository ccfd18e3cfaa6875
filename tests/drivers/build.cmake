# The driver libraries under test, and the device interface opener that is
# compiled into the card libraries, tested here on its own.
target_link_libraries(${_target} PRIVATE korrin tessal vandrel)
target_sources(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/drivers/common/DeviceInterface.cpp)
