# The chart components are drawn by Qt Charts (public: tests look at the view).
find_package(Qt6 REQUIRED COMPONENTS Charts)
target_link_libraries(${target} PUBLIC Qt6::Charts)
