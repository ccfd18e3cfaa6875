# The test program's form, from its own small library.
target_link_libraries(${_target} PRIVATE pellam_form)
