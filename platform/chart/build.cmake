# The chart components are drawn by Qt Charts.
find_package(Qt6 REQUIRED COMPONENTS Charts)
target_link_libraries(${target} PRIVATE Qt6::Charts)
