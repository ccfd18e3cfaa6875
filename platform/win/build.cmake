# Beeps sound through Qt Multimedia where a sound device exists.
find_package(Qt6 REQUIRED COMPONENTS Multimedia)
target_link_libraries(${target} PRIVATE Qt6::Multimedia)
# The single instance answers the next start on a local socket.
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(${target} PRIVATE Qt6::Network)
