# The password digests derive their keys with Qt Network's PBKDF2
# (QPasswordDigestor). The shipped passwords are a data file that the
# password checks read from the program folder, so it is copied beside the
# programs of the build and installed beside the program, readable by its
# owner only (the program only reads it).
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(${target} PUBLIC Qt6::Network)
configure_file(${CMAKE_SOURCE_DIR}/commands/passwords/DravoPSWD.ini ${CMAKE_BINARY_DIR}/bin/DravoPSWD.ini COPYONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
install(FILES ${CMAKE_SOURCE_DIR}/commands/passwords/DravoPSWD.ini DESTINATION bin PERMISSIONS OWNER_READ OWNER_WRITE)
